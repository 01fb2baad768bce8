/*
 * Builds the desktop's device profile from SDL's platform name and the system's uname call,
 * leaving the display size absent.
 */
#include "platform/device/DeviceInfo.hpp"

#include <SDL.h>
#include <sys/utsname.h>

namespace platform {

std::shared_ptr<DeviceInfo> DeviceInfo::createDefault(Runtime&) {
    return std::make_shared<DeviceInfo>(desktop());
}

DeviceProfile DeviceInfo::desktop() {
    DeviceProfile profile;
    const std::string system = SDL_GetPlatform();
    profile.platformName = system == "Windows" ? "Win" : system;
    profile.model = "Desktop";
    utsname names{};
    // If uname fails, the architecture stays empty.
    if (uname(&names) == 0) profile.architecture = names.machine;
    return profile;
}

}  // namespace platform
