#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Local notifications whose texts come from `configGVLocalNotifications` (name to {alert, badge,
// sound}), the player's switch for them (the settings key "kGVLocalNotificationsEnabled", on when
// absent) and the app-icon badge. Published as `GVLocalNotifications`.
class GVLocalNotifications : public Module {
public:
    static constexpr const char* kSettingsKey = "kGVLocalNotificationsEnabled";

    // Makes the module, publishes it and reads the switch.
    static std::shared_ptr<GVLocalNotifications> load();

    GVLocalNotifications(std::shared_ptr<GVSettingsFile> settings, TablePtr config);

    // Schedules the notification `seconds` from now and, with both repeat values, again at
    // seconds + interval x i for i = 1 .. repeatCount. Ignores the switch.
    void registerNotification(const Value& name, double seconds,
                              std::optional<double> repeatCount = std::nullopt,
                              std::optional<double> interval = std::nullopt);
    // `register` only while the switch is on.
    void registerIfEnabled(const Value& name, double seconds,
                           std::optional<double> repeatCount = std::nullopt,
                           std::optional<double> interval = std::nullopt);
    // Schedules the notification at a UTC date record.
    void registerUTC(const Value& name, const TablePtr& date);
    void unregisterAll();
    // A time in seconds since the epoch as a UTC date record {year, month, day, hour, min, sec,
    // wday, yday, isdst}, and now as one.
    static TablePtr formatUTCDate(std::int64_t time);
    TablePtr getUTCDate() const;
    void clearBadge();

    bool initEnableLocalNotifications();
    bool getEnableLocalNotifications();
    void setEnableLocalNotifications(bool enabled, bool force = false);

    std::optional<bool> isEnabled;

private:
    TablePtr optionsOf(const Value& name) const;
    void schedule(const Value& name, const TablePtr& options, std::int64_t fireTime);

    std::shared_ptr<GVSettingsFile> settings_;
    TablePtr config_;
};

}  // namespace gv
