#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/services/ServiceSettings.hpp"

namespace platform {

class NativeExtensions;
class Runtime;

// Which ad plugins and whether the ad client package the desktop stands in for, and how its
// stand-ins answer. Read from the service settings:
//   adStandIns        plugin names separated by commas ("GVNMMedia,GVNVungle"), "client" for the
//                     client package, or "all" for every one of them; empty by default;
//   adStandInDelayMs  how long a stand-in takes to answer a request (500);
//   adStandInFill     the chance that it has an ad, from 0 to 1 (1).
struct AdStandIns {
    static constexpr SettingDefinition kNames{"adStandIns", ""};
    static constexpr SettingDefinition kDelayMs{"adStandInDelayMs", "500"};
    static constexpr SettingDefinition kFill{"adStandInFill", "1"};
    static constexpr const char* kClientPackage = "client";

    // Reads the settings; names and values it cannot use are reported and left out.
    static AdStandIns read(const ServiceSettings& settings);

    bool names(std::string_view name) const { return all || named.count(std::string(name)) > 0; }

    bool all = false;
    std::set<std::string> named;
    double delayMs = 500;
    double fill = 1;
};

// Registers a stand-in plugin under every plugin name the settings list.
void addAdStandIns(Runtime& runtime, NativeExtensions& extensions);

}  // namespace platform
