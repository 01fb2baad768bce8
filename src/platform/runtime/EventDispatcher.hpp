#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EventListener.hpp"

namespace platform {

// Named events to registered listeners (functions, tables or EventHandler objects).
// Listeners are held strongly. A dispatch calls the listeners registered when it began, in
// registration order, skipping those removed meanwhile.
class EventDispatcher {
public:
    enum class Mode {
        AllListeners,  // every listener hears the event; handled when any returned true
        UntilHandled,  // the first listener that returns true stops the dispatch
    };

    // Adds a listener for the name; adding one already registered for that name does nothing.
    // Returns false for a value that cannot listen.
    bool addEventListener(const std::string& name, const gv::Value& listener);
    void removeEventListener(const std::string& name, const gv::Value& listener);
    bool hasEventListener(const std::string& name, const gv::Value& listener) const;

    // Dispatches the event to the listeners of its `name`. Returns whether it was handled.
    bool dispatchEvent(const gv::TablePtr& event, Mode mode = Mode::AllListeners);
    // As dispatchEvent, but only listeners registered before the given serial hear it.
    bool dispatchEventRegisteredBefore(const gv::TablePtr& event, std::uint64_t serial,
                                       Mode mode = Mode::AllListeners);

    // The listeners of a name in registration order.
    std::vector<gv::Value> listeners(const std::string& name) const;
    std::vector<std::string> eventNames() const;

    // Serial of the next registration; registrations made later carry a larger serial.
    std::uint64_t nextSerial() const { return serial_; }

private:
    struct Registration {
        gv::Value listener;
        std::uint64_t serial;
        bool removed = false;
    };
    using Registrations = std::vector<std::shared_ptr<Registration>>;

    std::unordered_map<std::string, Registrations> byName_;
    std::vector<std::string> nameOrder_;
    std::uint64_t serial_ = 0;
};

}  // namespace platform
