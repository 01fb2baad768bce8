#pragma once

#include <string>

#include "platform/core/Function.hpp"

namespace zorvane {

// One listener on one event of the runtime's dispatcher, switched on and off as a scene comes
// and goes. Switching it to the state it is in does nothing; it stops listening when it is
// destroyed, so a listener that reaches into its owner never outlives it.
class EventSubscription {
public:
    EventSubscription(std::string event, gv::FunctionPtr listener);
    ~EventSubscription();
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    void listen(bool on);
    bool isListening() const { return listening_; }

private:
    std::string event_;
    gv::FunctionPtr listener_;
    bool listening_ = false;
};

}  // namespace zorvane
