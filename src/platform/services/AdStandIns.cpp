#include "platform/services/AdStandIns.hpp"

#include <cmath>
#include <memory>
#include <sstream>

#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/AdPlugin.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "platform/services/StandInAdPlugin.hpp"

namespace platform {

namespace {

constexpr std::string_view kModule = "AdStandIns";

// Strips spaces and tabs at both ends and keeps those inside: for " a b " first is 1 and the last
// kept position 3, so three characters from 1 remain.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isKnownName(const std::string& name) {
    if (name == AdStandIns::kClientPackage) return true;
    for (const auto& known : AdPlugin::names()) {
        if (known.plugin == name) return true;
    }
    return false;
}

// A number setting within its range, else the default with a warning.
double numberSetting(const ServiceSettings& settings, const SettingDefinition& definition,
                     double low, double high) {
    const std::string text = settings.value(definition);
    // Parsed outside the try block, so a definition used here must have a numeric default;
    // otherwise the exception reaches the caller.
    const double fallback = std::stod(std::string(definition.fallback));
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        // stod stops at the first character it cannot use, so the whole text must have been
        // consumed: "500ms" uses 3 of 5 characters and is refused. Both ends of the range are
        // allowed.
        if (used == text.size() && std::isfinite(value) && value >= low && value <= high) {
            return value;
        }
    } catch (const std::exception&) {
    }
    gv::warn(kModule, "read",
             std::string(definition.name) + " is not a number from " + gv::formatNumber(low) +
                 " to " + gv::formatNumber(high) + "; using " + gv::formatNumber(fallback));
    return fallback;
}

}  // namespace

AdStandIns AdStandIns::read(const ServiceSettings& settings) {
    AdStandIns standIns;
    std::stringstream list(settings.value(kNames));
    std::string item;
    while (std::getline(list, item, ',')) {
        const std::string name = trimmed(item);
        if (name.empty()) continue;
        if (name == "all") {
            // The loop goes on after "all", so a later unknown name is still reported.
            standIns.all = true;
        } else if (isKnownName(name)) {
            standIns.named.insert(name);
        } else {
            gv::warn(kModule, "read", "adStandIns names no ad plugin \"" + name + "\"");
        }
    }
    standIns.delayMs = numberSetting(settings, kDelayMs, 0, 60000);
    standIns.fill = numberSetting(settings, kFill, 0, 1);
    return standIns;
}

void addAdStandIns(Runtime& runtime, NativeExtensions& extensions) {
    const auto standIns = AdStandIns::read(runtime.service<ServiceSettings>());
    for (const auto& name : AdPlugin::names()) {
        if (!standIns.names(name.plugin)) continue;
        extensions.add(std::string(name.plugin),
                       gv::Value(std::make_shared<StandInAdPlugin>(
                           runtime, std::string(name.network), standIns.delayMs, standIns.fill)));
    }
}

}  // namespace platform
