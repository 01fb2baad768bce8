/*
 * Decides which values can listen to events and delivers an event to them by kind: function, table
 * or C++ handler. A value that cannot handle the event yields nil rather than an error.
 */
#include "platform/core/EventListener.hpp"

#include "platform/core/Function.hpp"

namespace gv {

bool isListener(const Value& listener) {
    // Any table is accepted, even one without a matching handler, because the handler is looked up
    // only at delivery.
    if (listener.isFunction() || listener.isTable()) return true;
    if (listener.isObject())
        return dynamic_cast<EventHandler*>(listener.asObject().get()) != nullptr;
    return false;
}

bool isFunctionListener(const Value& listener) {
    return listener.isFunction();
}

Value callListener(const Value& listener, const TablePtr& event) {
    if (listener.isFunction()) return listener.call({Value(event)});
    if (listener.isTable()) {
        // Looked up on each call, so a handler replaced in the table takes effect at the next
        // event.
        const Value handler = listener.asTable()->get(eventName(event));
        if (!handler.isFunction()) return {};
        return handler.call({listener, Value(event)});
    }
    if (listener.isObject()) {
        if (auto* handler = dynamic_cast<EventHandler*>(listener.asObject().get())) {
            return handler->handleEvent(event);
        }
    }
    return {};
}

std::string eventName(const TablePtr& event) {
    if (!event) return {};
    return event->stringOr("name", "");
}

TablePtr makeEvent(const std::string& name) {
    return Table::of({{"name", name}});
}

}  // namespace gv
