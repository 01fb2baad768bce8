#pragma once

#include <string>

#include "platform/core/Table.hpp"

namespace gv {

// An object listener implemented in C++: it hears every event it is registered for.
class EventHandler {
public:
    virtual ~EventHandler() = default;
    virtual Value handleEvent(const TablePtr& event) = 0;
};

// A listener is a Value: a function (called with the event), a table (its field named after the
// event is called with the table and the event) or an object implementing EventHandler.
bool isListener(const Value& listener);
bool isFunctionListener(const Value& listener);

// Calls the listener with the event and returns its result (nil when it has no handler for it).
Value callListener(const Value& listener, const TablePtr& event);

// The event's `name` field, empty when it has none.
std::string eventName(const TablePtr& event);

// An event record {name = name}.
TablePtr makeEvent(const std::string& name);

}  // namespace gv
