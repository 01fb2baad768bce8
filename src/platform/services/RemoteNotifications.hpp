#pragma once

#include <string>

#include "platform/core/Table.hpp"

namespace platform {

class Runtime;

// Remote (push) notifications. The platform reports them on the global dispatcher as
// {name = "notification", type = "remoteRegistration", token} when the device has registered
// with the push service, and {name = "notification", type = "remote", alert, applicationState}
// when one arrives ("active" while the game is in front, "inactive" when the player opened it).
// A desktop has no push service, so nothing reports there; tests deliver events themselves.
class RemoteNotifications {
public:
    explicit RemoteNotifications(Runtime& runtime) : runtime_(runtime) {}

    void deliverRegistration(const std::string& token);
    void deliverNotification(const std::string& alert, const std::string& applicationState);

    // The notification that launched the application, if any.
    const gv::TablePtr& launchNotification() const { return launch_; }
    void setLaunchNotification(gv::TablePtr notification) { launch_ = std::move(notification); }

private:
    Runtime& runtime_;
    gv::TablePtr launch_;
};

}  // namespace platform
