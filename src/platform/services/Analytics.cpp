/*
 * Passes events on only once init has run, and writes them for the desktop as lines of JSON. The
 * public methods of Analytics keep the started flag and call the hooks started and logged, which a
 * subclass fills in.
 */
#include "platform/services/Analytics.hpp"

#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

std::shared_ptr<Analytics> Analytics::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopAnalytics>(
        runtime,
        Files::pathIn(runtime.service<Folders>(), "analytics.log", Folders::Base::Documents));
}

void Analytics::init(const std::string& applicationKey) {
    started_ = true;
    started(applicationKey);
}

void Analytics::logEvent(const std::string& name, const gv::TablePtr& parameters) {
    if (!started_) return;
    logged(name, parameters);
}

void DesktopAnalytics::logged(const std::string& name, const gv::TablePtr& parameters) {
    auto record =
        gv::Table::of({{"event", name}, {"time", static_cast<double>(runtime_.epochSeconds())}});
    if (parameters) record->set("parameters", parameters);
    std::string line;
    try {
        // The encoder throws on a record it cannot express; that event is then dropped with a
        // printed message, so a bad parameter does not stop the caller.
        line = gv::json::encode(record);
    } catch (const gv::AssertionError& e) {
        print(std::string("Analytics: event ") + name + " not logged: " + e.what());
        return;
    }
    if (auto failure = Files::appendText(file_, line + "\n")) {
        print("Analytics: event " + name + " not logged: " + *failure);
    }
}

}  // namespace platform
