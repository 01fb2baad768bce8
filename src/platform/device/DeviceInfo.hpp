#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

class Runtime;

// What the device tells about itself, in the platform's words: the platform name ("Android",
// "iPhone OS", "Win", "Mac OS X", "Linux"), the model ("iPad", "Kindle Fire" ...), the processor
// architecture and, where the device reports it, the display's size in inches.
struct DeviceProfile {
    std::string platformName;
    std::string model;
    std::string architecture;
    std::optional<double> displayWidthInches;
    std::optional<double> displayHeightInches;
};

// The device information service. The desktop describes itself; tests install a profile of the
// device they play.
class DeviceInfo {
public:
    explicit DeviceInfo(DeviceProfile profile) : profile_(std::move(profile)) {}
    static std::shared_ptr<DeviceInfo> createDefault(Runtime& runtime);

    const DeviceProfile& profile() const { return profile_; }
    void setProfile(DeviceProfile profile) { profile_ = std::move(profile); }

    // This machine: its operating system's platform name, model "Desktop", its architecture.
    static DeviceProfile desktop();

private:
    DeviceProfile profile_;
};

}  // namespace platform
