// The desktop's schedule of local notifications, read back at a start from its file: any bytes
// give a schedule (empty when they are no list), every fire time a whole number however large the
// stored one, and the schedule can be stored again afterwards.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "support/TestApp.hpp"

namespace {

testing_support::TestApp& app() {
    static testing_support::TestApp instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = app().documentsDirectory() / "local-notifications.json";
    if (platform::Files::writeText(file, std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }
    platform::DesktopLocalNotifications schedule(file);
    const auto read = schedule.scheduled().size();
    schedule.schedule({"BasicLocalNotification", 1'800'604'800, "Come back!", 0, "default"});
    if (schedule.scheduled().size() != read + 1) std::abort();

    // The stored schedule is a list again, with the new notification last.
    const auto text = platform::Files::readText(file);
    const auto stored = text ? gv::json::decode(*text) : std::nullopt;
    const auto list = stored ? stored->toTable() : nullptr;
    if (!list || list->length() != read + 1) std::abort();
    const auto last = list->at(read + 1).toTable();
    if (!last || last->number("fireTime") != 1'800'604'800) std::abort();
    return 0;
}
