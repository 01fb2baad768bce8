/*
 * Keeps the desktop's notification schedule in memory and mirrors it to a JSON file. The
 * constructor loads the file, and from then on every change rewrites it whole from the list in
 * memory. A file that exists but cannot be read turns writing off for the life of the object,
 * while scheduling goes on in memory.
 */
#include "platform/services/LocalNotifications.hpp"

#include "platform/core/Console.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/WholeNumber.hpp"
#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

std::shared_ptr<LocalNotifications> LocalNotifications::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopLocalNotifications>(Files::pathIn(
        runtime.service<Folders>(), "local-notifications.json", Folders::Base::Documents));
}

DesktopLocalNotifications::DesktopLocalNotifications(std::filesystem::path file)
    : file_(std::move(file)) {
    // A schedule is a short list: a megabyte is far more than any holds.
    const auto contents = Files::read(file_, 1024 * 1024);
    // No file yet is the normal first run: the schedule starts empty and the first change creates
    // the file.
    if (contents.status == Files::Contents::Status::Missing) return;
    if (contents.status == Files::Contents::Status::Unreadable) {
        mayWrite_ = false;
        print("Local notifications: " + file_.string() + " cannot be read (" + contents.reason +
              "); it is left as it is and the schedule is kept in memory.");
        return;
    }
    const auto decoded = contents.read() ? gv::json::decode(contents.text) : std::nullopt;
    const auto list = decoded ? decoded->toTable() : nullptr;
    if (!list) {
        // Writing stays enabled here, unlike after a failed read, so the next change replaces this
        // file.
        print("Local notifications: " + file_.string() + " is not a list; starting empty.");
        return;
    }
    // Table positions count from 1. An entry that is not a table is skipped, and so is gone from
    // the file after the next store.
    for (std::size_t i = 1; i <= list->length(); ++i) {
        const auto record = list->at(i).toTable();
        if (!record) continue;
        scheduled_.push_back(
            LocalNotification{record->stringOr("name", ""),
                              gv::clampedWhole<std::int64_t>(record->numberOr("fireTime", 0)),
                              record->get("alert"), record->get("badge"), record->get("sound")});
    }
}

void DesktopLocalNotifications::schedule(const LocalNotification& notification) {
    scheduled_.push_back(notification);
    store();
}

void DesktopLocalNotifications::cancelAll() {
    scheduled_.clear();
    store();
}

// Writes the complete list, not just the change. A failed write is only printed: the schedule in
// memory stays as it is, and the next change tries again with everything.
void DesktopLocalNotifications::store() const {
    if (!mayWrite_) return;
    auto list = gv::Table::make();
    for (const auto& n : scheduled_) {
        list->append(gv::Table::of({{"name", n.name},
                                    {"fireTime", static_cast<double>(n.fireTime)},
                                    {"alert", n.alert},
                                    {"badge", n.badge},
                                    {"sound", n.sound}}));
    }
    // An empty schedule is written as an empty list, not as the empty object.
    const std::string text = list->length() == 0 ? "[]" : gv::json::encode(list);
    if (auto failure = Files::writeText(file_, text)) {
        print("Local notifications: the schedule could not be stored: " + *failure);
    }
}

}  // namespace platform
