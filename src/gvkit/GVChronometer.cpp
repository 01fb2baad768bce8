/*
 * Builds chronometers from option tables. newChronometer fills the gaps from defaults(),
 * settingsFrom turns the completed table into typed settings, and Chronometer::create takes these
 * together with the module's timers. Both defaults() and settingsFrom read a default-constructed
 * Settings, so a default value is changed in that one place.
 */
#include "gvkit/GVChronometer.hpp"

#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {
TablePtr defaults() {
    const Chronometer::Settings settings;
    return Table::of({{"tick", settings.tick},
                      {"countdown", settings.countdown},
                      {"initialTime", settings.initialTime},
                      {"minTime", settings.minTime},
                      {"maxTime", settings.maxTime}});
}
}  // namespace

GVChronometer::GVChronometer(std::shared_ptr<GVTimer> timers) : timers_(std::move(timers)) {
    // Tests the member, as the parameter has already been moved from.
    check(timers_ != nullptr, "GVChronometer", "load", "GVTimer is not available");
}

std::shared_ptr<GVChronometer> GVChronometer::load(std::shared_ptr<GVTimer> timers) {
    // The constructor checks the timers first, so the global is published only for a usable
    // module.
    auto module = std::make_shared<GVChronometer>(std::move(timers));
    setGlobal("kChronometerEvent", Chronometer::kEventName);
    return module;
}

Chronometer::Settings GVChronometer::settingsFrom(const TablePtr& completed) {
    const Chronometer::Settings fallback;
    Chronometer::Settings settings;
    settings.tick = completed->numberOr("tick", fallback.tick);
    // Read by truthiness, so the field need not hold a boolean.
    settings.countdown = completed->truthy("countdown");
    settings.initialTime = completed->numberOr("initialTime", fallback.initialTime);
    settings.minTime = completed->numberOr("minTime", fallback.minTime);
    settings.maxTime = completed->numberOr("maxTime", fallback.maxTime);
    return settings;
}

ChronometerPtr GVChronometer::newChronometer(const TablePtr& options) {
    const auto completed = GVTable::insertDefaultKeys(options, defaults());
    return Chronometer::create(timers_, settingsFrom(completed));
}

}  // namespace gv
