/*
 * Keeps a listener registered with the runtime's dispatcher exactly while listening_ is true, so
 * additions and removals come in pairs.
 */
#include "Screens/EventSubscription.hpp"

#include <utility>

#include "platform/runtime/Runtime.hpp"

namespace zorvane {

EventSubscription::EventSubscription(std::string event, gv::FunctionPtr listener)
    : event_(std::move(event)), listener_(std::move(listener)) {}

EventSubscription::~EventSubscription() {
    // During shutdown the runtime can be gone first, and listen needs its dispatcher.
    if (platform::Runtime::currentOrNull()) listen(false);
}

void EventSubscription::listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    auto& events = platform::Runtime::current().events();
    if (on) {
        events.addEventListener(event_, gv::Value(listener_));
    } else {
        events.removeEventListener(event_, gv::Value(listener_));
    }
}

}  // namespace zorvane
