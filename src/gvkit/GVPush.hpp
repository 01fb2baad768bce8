#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace gv {

// Registers the device with the push service and handles the remote notifications it receives:
// in front, the message shows in the alert "Push Alert" whose "View" opens the message's link;
// when the player opened the notification, the link opens at once. Links open only in the
// system browser and only for http and https addresses. Needs `configGVPush` (`appKey`,
// `appSecret`; optional `linkBaseURL`, `linkRegex`); the key pair is never printed.
class GVPush : public Module {
public:
    // The push service's host and the short-link host that built links start with.
    static constexpr platform::SettingDefinition kPushHost{"pushHost", "push.zorvane.invalid"};
    static constexpr platform::SettingDefinition kLinkHost{"linkHost",
                                                           "https://links.zorvane.invalid"};
    // The word "try" in any case, one space and the run of non-punctuation after it.
    static constexpr const char* kDefaultLinkRegex = "([Tt][Rr][Yy] [^!-/:-@\\[-`{-~]+)";

    // Makes the module and runs `init`.
    static std::shared_ptr<GVPush> load();

    // Reads the key pair and listens to the platform's notification events.
    void init();
    // Handles one received notification ({alert, applicationState}).
    void receivedNotification(const TablePtr& notification);

    // The link a message text leads to: the first "http://" run, else the built one; nothing
    // when there is none.
    std::optional<std::string> linkOf(const std::string& text) const;

private:
    void registerDevice(const std::string& token) const;
    void openLink(const std::string& text) const;

    std::string appKey_;
    std::string appSecret_;
    FunctionPtr listener_;
};

}  // namespace gv
