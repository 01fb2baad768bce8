#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Module.hpp"

namespace gv {

// The host of the script ad adapters, published by the banner rotation as the global `Quorvex`:
// the platform code, the device's user agent and the viewport tag of ad pages.
class Quorvex : public Module {
public:
    static constexpr int PLATFORM_IOS = 0;
    static constexpr int PLATFORM_ANDROID = 1;

    // Makes the host and publishes it.
    static std::shared_ptr<Quorvex> publish(std::string userAgent);
    explicit Quorvex(std::string userAgent) : userAgent_(std::move(userAgent)) {}

    // Nothing in the system sets it.
    const std::string& clientIPAddress() const { return clientIPAddress_; }
    // `PLATFORM_ANDROID` on Android, else `PLATFORM_IOS`; absent until the banner rotation
    // registers its first script adapter.
    std::optional<int> getPlatform() const { return platform_; }
    // Settles the platform code from the device flags.
    void choosePlatform();
    const std::string& getUserAgentString() const { return userAgent_; }
    // <meta name="viewport" content="..."/> for the device: a fixed width of 320 on Android and
    // elsewhere, and on an iPad a scale that undoes the display's content scale.
    static std::string viewportMetaTagForPlatform();

private:
    std::string clientIPAddress_;
    std::string userAgent_;
    std::optional<int> platform_;
};

}  // namespace gv
