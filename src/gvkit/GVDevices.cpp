/*
 * Derives the device flags from the device profile on construction and publishes them as one
 * global record, which has() looks up afresh on each call.
 */
#include "gvkit/GVDevices.hpp"

#include <cmath>

#include "platform/core/Globals.hpp"
#include "platform/core/TextCase.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

struct PlatformFlag {
    const char* name;
    const char* flag;
};

// The names are compared with the lower-cased platform name, so they must be lower case here; a
// platform not listed gets no flag.
constexpr PlatformFlag kFlags[] = {
    {"android", "android"},
    {"iphone os", "ios"},
    {"win", "win"},
    {"mac os x", "mac"},
};

}  // namespace

GVDevices::GVDevices() {
    const auto& profile = platform::Runtime::current().service<platform::DeviceInfo>().profile();
    const std::string name = platform::lowerCase(profile.platformName);

    auto record = Table::make();
    for (const auto& f : kFlags) {
        if (name == f.name) record->set(f.flag, true);
    }
    record->set("name", name);
    const bool iPad = profile.model == "iPad" || profile.model == "iPad Simulator";
    record->set("iPad", iPad);
    bool tablet = iPad;
    if (name == "android") {
        // A missing size counts as 1 inch, so a device reporting neither has a diagonal of 1.41
        // and is no tablet; 4 by 6 inches gives 7.21 and is one.
        const double w = profile.displayWidthInches.value_or(1);
        const double h = profile.displayHeightInches.value_or(1);
        tablet = std::sqrt(w * w + h * h) >= kTabletInches;
    }
    record->set("tablet", tablet);
    setGlobal("platform", record);
}

bool GVDevices::has(const char* flag) {
    const auto devices = globalTable("platform");
    return devices && devices->truthy(flag);
}

}  // namespace gv
