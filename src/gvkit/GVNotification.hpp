#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// A bus of named notifications. Listeners are held weakly (the listener function and its target),
// so registering never keeps anything alive: owners keep their listener FunctionPtr. A listener
// registered with a target is called with (target, sender, payload...), one without target with
// (sender, payload...).
class NotificationBus : public Object {
public:
    // The listeners' results in call order; a listener that returned nothing leaves nil.
    using Results = std::vector<Value>;

    NotificationBus();

    // Appends an entry for name; a nil target means none. Equal entries are not merged.
    void registerListener(const Value& name, const Value& target, const FunctionPtr& listener);
    // With neither target nor listener drops the name's whole list; otherwise removes every entry
    // that matches the given target and/or listener. An entry without target never matches a
    // given target.
    void deregister(const Value& name, const Value& target = {}, const FunctionPtr& listener = {});
    // Calls the listeners of name with this bus as sender; absent when the name has no list.
    std::optional<Results> notify(const Value& name, const Args& payload = {});
    // The same with another sender passed on to the listeners.
    std::optional<Results> notifyFrom(const Value& sender, const Value& name,
                                      const Args& payload = {});

private:
    struct Entry {
        std::weak_ptr<Function> listener;
        WeakValue target;  // the bus's marker when registered without target
    };
    // Places are emptied, never reused, so a notify that is running keeps its recorded places.
    // Emptied places are only dropped once no notify walks the list.
    struct Places {
        std::vector<std::optional<Entry>> entries;
        int walkers = 0;
        void dropEmptied();
    };
    using PlacesPtr = std::shared_ptr<Places>;

    bool hasNoTarget(const Entry& entry) const;

    std::unordered_map<Value, PlacesPtr, ValueHash> registry_;
    std::shared_ptr<Object> marker_;
};

// The library's notification bus: one shared bus for the whole run, published as the global
// `GVNotification` when the module loads, and private buses made by `create`. The operation
// `register` is `registerListener` here, as `register` is a C++ keyword.
class GVNotification : public Module {
public:
    using NotifyFunction = std::function<std::optional<NotificationBus::Results>(
        const Value& sender, const Value& name, const Args& payload)>;
    using Signal = std::function<std::optional<NotificationBus::Results>(const Args& payload)>;

    // Makes the module and publishes it as the global `GVNotification`.
    static std::shared_ptr<GVNotification> load();

    GVNotification();

    // A new private bus with its own registry and marker.
    static std::shared_ptr<NotificationBus> create();
    // A function that calls notify with (bus, name, its own arguments) and returns the result.
    static Signal signal(const Value& bus, NotifyFunction notify, const Value& name);

    // The shared bus; notifications are sent with this module as sender.
    void registerListener(const Value& name, const Value& target, const FunctionPtr& listener);
    void deregister(const Value& name, const Value& target = {}, const FunctionPtr& listener = {});
    std::optional<NotificationBus::Results> notify(const Value& name, const Args& payload = {});

private:
    std::shared_ptr<NotificationBus> shared_;
};

}  // namespace gv
