#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace platform {
class DisplayObject;
class EventDispatcher;
}  // namespace platform

namespace gv {

// Questions about the listeners registered on an object: the runtime's global dispatcher (or any
// dispatcher) and display objects. Function listeners and object listeners (tables and handler
// objects, which handle an event by a method of its name) are looked at apart. Loading the module
// publishes hasListenerForEvent, isListenerOnObject and getListenersForEvent as global functions
// taking (object, eventName[, listener]); there the object is a display object, and any other
// value has no listeners.
class GVObjectListeners : public Module {
public:
    static std::shared_ptr<GVObjectListeners> load();

    // The listeners one object keeps for one event name, each list in registration order.
    struct Listeners {
        std::vector<Value> functions;
        std::vector<Value> objects;
    };
    static Listeners listenersOf(const platform::EventDispatcher& dispatcher,
                                 const std::string& eventName);
    static Listeners listenersOf(const platform::DisplayObject& object,
                                 const std::string& eventName);
    // A display object's listeners; a value of another kind has none.
    static Listeners listenersOf(const Value& object, const std::string& eventName);

    // Whether there is at least one listener of either kind.
    static bool hasListenerForEvent(const Listeners& listeners);
    // A function is searched among the function listeners only, a table or object among the
    // object listeners only; anything else is never a listener.
    static bool isListenerOnObject(const Listeners& listeners, const Value& listener);
    // The function listeners, then the object listeners.
    static std::vector<Value> getListenersForEvent(const Listeners& listeners);

    template <class Source>
    static bool hasListenerForEvent(const Source& object, const std::string& eventName) {
        return hasListenerForEvent(listenersOf(object, eventName));
    }
    template <class Source>
    static bool isListenerOnObject(const Source& object, const std::string& eventName,
                                   const Value& listener) {
        return isListenerOnObject(listenersOf(object, eventName), listener);
    }
    template <class Source>
    static std::vector<Value> getListenersForEvent(const Source& object,
                                                   const std::string& eventName) {
        return getListenersForEvent(listenersOf(object, eventName));
    }
};

}  // namespace gv
