/*
 * Answers listener queries in two steps: listenersOf turns a source into one list of functions and
 * one of objects, and the queries then read just those lists. The published globals go through the
 * overload for a plain value, which yields empty lists for anything but a display object. The
 * lists are built anew for each query, and the module keeps no state.
 */
#include "gvkit/GVObjectListeners.hpp"

#include <algorithm>

#include "platform/core/EventListener.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/runtime/EventDispatcher.hpp"

namespace gv {

namespace {

bool holds(const std::vector<Value>& list, const Value& listener) {
    return std::find(list.begin(), list.end(), listener) != list.end();
}

// A name without a string form becomes an empty one, so the query still gives an answer instead of
// failing.
std::string eventNameArg(const Args& args) {
    return arg(args, 1).toString().value_or("");
}

void publish(const char* name, Function::Body body) {
    setGlobal(name, makeFunction(std::move(body)));
}

}  // namespace

// The published functions capture nothing, so they do not depend on how long the returned module
// lives.
std::shared_ptr<GVObjectListeners> GVObjectListeners::load() {
    publish("hasListenerForEvent",
            [](const Args& a) { return Value(hasListenerForEvent(arg(a, 0), eventNameArg(a))); });
    publish("isListenerOnObject", [](const Args& a) {
        return Value(isListenerOnObject(arg(a, 0), eventNameArg(a), arg(a, 2)));
    });
    publish("getListenersForEvent", [](const Args& a) {
        // Callers of the global get a table, filled in the order of the C++ result.
        auto list = Table::make();
        for (const Value& listener : getListenersForEvent(arg(a, 0), eventNameArg(a))) {
            list->append(listener);
        }
        return Value(list);
    });
    return std::make_shared<GVObjectListeners>();
}

GVObjectListeners::Listeners GVObjectListeners::listenersOf(
    const platform::EventDispatcher& dispatcher, const std::string& eventName) {
    // The dispatcher hands out one mixed list. Splitting it in a single pass keeps the
    // registration order within each kind.
    Listeners out;
    for (const Value& listener : dispatcher.listeners(eventName)) {
        (isFunctionListener(listener) ? out.functions : out.objects).push_back(listener);
    }
    return out;
}

GVObjectListeners::Listeners GVObjectListeners::listenersOf(const platform::DisplayObject& object,
                                                            const std::string& eventName) {
    return {object.functionListeners(eventName), object.objectListeners(eventName)};
}

GVObjectListeners::Listeners GVObjectListeners::listenersOf(const Value& object,
                                                            const std::string& eventName) {
    if (const auto display = object.toObject<platform::DisplayObject>()) {
        return listenersOf(*display, eventName);
    }
    return {};
}

bool GVObjectListeners::hasListenerForEvent(const Listeners& listeners) {
    return !listeners.functions.empty() || !listeners.objects.empty();
}

bool GVObjectListeners::isListenerOnObject(const Listeners& listeners, const Value& listener) {
    // The kind of the value picks the one list to search; a nil, number or string is answered
    // without a search.
    if (listener.isFunction()) return holds(listeners.functions, listener);
    if (listener.isTable() || listener.isObject()) return holds(listeners.objects, listener);
    return false;
}

// With functions f1 and f2 and object t1 the result is f1, f2, t1, even if t1 was registered
// first: the order between the two kinds is not kept.
std::vector<Value> GVObjectListeners::getListenersForEvent(const Listeners& listeners) {
    std::vector<Value> out = listeners.functions;
    out.insert(out.end(), listeners.objects.begin(), listeners.objects.end());
    return out;
}

}  // namespace gv
