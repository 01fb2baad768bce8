/*
 * Turns push reports into `notification` event tables and dispatches them through the runtime's
 * events. Both kinds share the event name, so a listener tells them apart by `type`; the stored
 * launch notification is not dispatched from here.
 */
#include "platform/services/RemoteNotifications.hpp"

#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

void RemoteNotifications::deliverRegistration(const std::string& token) {
    auto event = gv::makeEvent("notification");
    event->set("type", "remoteRegistration");
    event->set("token", token);
    runtime_.events().dispatchEvent(event);
}

void RemoteNotifications::deliverNotification(const std::string& alert,
                                              const std::string& applicationState) {
    auto event = gv::makeEvent("notification");
    event->set("type", "remote");
    event->set("alert", alert);
    event->set("applicationState", applicationState);
    runtime_.events().dispatchEvent(event);
}

}  // namespace platform
