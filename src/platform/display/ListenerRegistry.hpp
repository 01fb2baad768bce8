#pragma once

#include <string>
#include <vector>

#include "platform/runtime/EventDispatcher.hpp"

namespace platform {

// The listeners of one display object or scene, by event name. Function listeners and object
// listeners (tables and EventHandler objects) are listed apart; all hear an event in the order
// they were added, and the event counts as handled when any of them returned true.
class ListenerRegistry {
public:
    bool add(const std::string& name, const gv::Value& listener) {
        return dispatcher_.addEventListener(name, listener);
    }
    void remove(const std::string& name, const gv::Value& listener) {
        dispatcher_.removeEventListener(name, listener);
    }
    bool has(const std::string& name) const { return !dispatcher_.listeners(name).empty(); }
    bool contains(const std::string& name, const gv::Value& listener) const {
        return dispatcher_.hasEventListener(name, listener);
    }
    std::vector<gv::Value> functionListeners(const std::string& name) const;
    std::vector<gv::Value> objectListeners(const std::string& name) const;
    std::vector<std::string> eventNames() const { return dispatcher_.eventNames(); }

    bool dispatch(const gv::TablePtr& event) { return dispatcher_.dispatchEvent(event); }

private:
    EventDispatcher dispatcher_;
};

}  // namespace platform
