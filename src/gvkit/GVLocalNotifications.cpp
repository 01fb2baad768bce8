/*
 * Schedules local notifications from configured texts and keeps the player's on/off switch.
 * Delayed and UTC-dated requests both look up their entry with optionsOf, turn their time into
 * absolute epoch seconds and end in schedule, which hands them to the platform service. The switch
 * is cached in isEnabled: it is read from the settings on load or first use, and
 * setEnableLocalNotifications writes it back. Of the scheduling methods, registerIfEnabled alone
 * consults it.
 */
#include "gvkit/GVLocalNotifications.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/WholeNumber.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVLocalNotifications";

platform::Runtime& runtime() {
    return platform::Runtime::current();
}

}  // namespace

std::shared_ptr<GVLocalNotifications> GVLocalNotifications::load() {
    auto module = std::make_shared<GVLocalNotifications>(
        platform::requireAs<GVSettingsFile>("gvkit.GVSettingsFile"),
        globalTable("configGVLocalNotifications"));
    setGlobal("GVLocalNotifications", module);
    module->initEnableLocalNotifications();
    return module;
}

GVLocalNotifications::GVLocalNotifications(std::shared_ptr<GVSettingsFile> settings,
                                           TablePtr config)
    : settings_(std::move(settings)), config_(std::move(config)) {}

TablePtr GVLocalNotifications::optionsOf(const Value& name) const {
    // A nil name, an absent configuration and an unknown name all lead to the same failed check.
    const auto entry = config_ && !name.isNil() ? config_->table(name) : nullptr;
    check(entry != nullptr, kModule, "getOptionsOfNotif",
          "Local Notification not found for title '" + name.describe() + "'!");
    return entry;
}

void GVLocalNotifications::schedule(const Value& name, const TablePtr& options,
                                    std::int64_t fireTime) {
    runtime().service<platform::LocalNotifications>().schedule(
        {name.describe(), fireTime, options->get("alert"), options->get("badge"),
         options->get("sound")});
}

void GVLocalNotifications::registerNotification(const Value& name, double seconds,
                                                std::optional<double> repeatCount,
                                                std::optional<double> interval) {
    const auto options = optionsOf(name);
    // Read once, so that the first notification and its repeats count from the same moment.
    const auto now = runtime().epochSeconds();
    // Delays are kept within a thousand years, so the sum cannot overflow.
    auto at = [now](double delay) {
        return now + clampedWhole<std::int64_t>(std::round(std::clamp(delay, -3.2e10, 3.2e10)));
    };
    schedule(name, options, at(seconds));
    if (!repeatCount || !interval) return;
    // With seconds 60, interval 30 and repeatCount 2, this adds now + 90 and now + 120 to the
    // first one at now + 60. A repeatCount below 1 adds none.
    for (double i = 1; i <= *repeatCount; ++i) schedule(name, options, at(seconds + *interval * i));
}

void GVLocalNotifications::registerIfEnabled(const Value& name, double seconds,
                                             std::optional<double> repeatCount,
                                             std::optional<double> interval) {
    if (getEnableLocalNotifications()) registerNotification(name, seconds, repeatCount, interval);
}

void GVLocalNotifications::registerUTC(const Value& name, const TablePtr& date) {
    const auto options = optionsOf(name);
    std::tm when{};
    // Fields far out of their range would overflow the calendar: they stop at a million.
    auto field = [&](const char* key, double fallback) {
        return clampedWhole<int>(std::clamp(date->numberOr(key, fallback), -1e6, 1e6));
    };
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    when.tm_year = field("year", 1970) - 1900;
    when.tm_mon = field("month", 1) - 1;
    when.tm_mday = field("day", 1);
    when.tm_hour = field("hour", 0);
    when.tm_min = field("min", 0);
    when.tm_sec = field("sec", 0);
    // timegm reads the fields as UTC and carries any surplus over, so day 32 of January becomes 1
    // February. An empty record gives 1970-01-01 00:00:00, which is 0.
    schedule(name, options, static_cast<std::int64_t>(timegm(&when)));
}

void GVLocalNotifications::unregisterAll() {
    runtime().service<platform::LocalNotifications>().cancelAll();
}

TablePtr GVLocalNotifications::formatUTCDate(std::int64_t time) {
    const auto seconds = static_cast<std::time_t>(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Undoes the offsets of std::tm and makes weekday and day of the year count from 1: time 0
    // gives 1970, 1, 1 with wday 5 (a Thursday, Sunday being 1) and yday 1.
    return Table::of({{"year", utc.tm_year + 1900},
                      {"month", utc.tm_mon + 1},
                      {"day", utc.tm_mday},
                      {"hour", utc.tm_hour},
                      {"min", utc.tm_min},
                      {"sec", utc.tm_sec},
                      {"wday", utc.tm_wday + 1},
                      {"yday", utc.tm_yday + 1},
                      {"isdst", false}});
}

TablePtr GVLocalNotifications::getUTCDate() const {
    return formatUTCDate(runtime().epochSeconds());
}

void GVLocalNotifications::clearBadge() {
    runtime().service<platform::SystemServices>().setBadge(0);
}

bool GVLocalNotifications::initEnableLocalNotifications() {
    const Value stored = settings_ ? settings_->read(kSettingsKey) : Value();
    // Without a settings module or a stored value the switch is on; a stored value that is not
    // truthy turns it off.
    isEnabled = stored.isNil() || stored.truthy();
    return *isEnabled;
}

bool GVLocalNotifications::getEnableLocalNotifications() {
    return isEnabled ? *isEnabled : initEnableLocalNotifications();
}

void GVLocalNotifications::setEnableLocalNotifications(bool enabled, bool force) {
    // An empty isEnabled equals neither true nor false, so a call made before the switch was read
    // goes through.
    if (isEnabled == enabled && !force) return;
    isEnabled = enabled;
    if (settings_) settings_->write(kSettingsKey, enabled);
    // Switching back on later does not reschedule what was cancelled here.
    if (!enabled) unregisterAll();
}

}  // namespace gv
