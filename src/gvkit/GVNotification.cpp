/*
 * Keeps, for each name, a shared list of places that hold weak listener entries, and delivers a
 * notification by walking that list. Registering appends a place and deregistering empties places
 * in the list. A delivery first records the indexes to visit, then calls the listeners one by one,
 * so a listener may register, deregister or notify again while it runs. The module object forwards
 * to one shared bus and passes itself as the sender in place of that bus.
 */
#include "gvkit/GVNotification.hpp"

#include <utility>

#include "platform/core/Globals.hpp"

namespace gv {

namespace {
// For a payload of (5, 6) the result is (target, sender, 5, 6) with a target and (sender, 5, 6)
// without one, hence the two extra slots reserved.
Args listenerArgs(const std::optional<Value>& target, const Value& sender, const Args& payload) {
    Args args;
    args.reserve(payload.size() + 2);
    if (target) args.push_back(*target);
    args.push_back(sender);
    args.insert(args.end(), payload.begin(), payload.end());
    return args;
}
}  // namespace

// The marker is an object of this bus alone. Storing it as the target of an entry registered
// without one keeps that case apart from a target that has since died.
NotificationBus::NotificationBus() : marker_(std::make_shared<Object>()) {}

void NotificationBus::Places::dropEmptied() {
    // Running walks hold indexes into entries, and erasing a place would shift the later ones.
    if (walkers > 0) return;
    std::erase_if(entries, [](const std::optional<Entry>& place) { return !place; });
}

bool NotificationBus::hasNoTarget(const Entry& entry) const {
    // The bus owns the marker for its whole life, so this comparison does not start to fail as it
    // would for a target that expires.
    return entry.target.lock() == Value(marker_);
}

void NotificationBus::registerListener(const Value& name, const Value& target,
                                       const FunctionPtr& listener) {
    PlacesPtr& places = registry_[name];
    if (!places) places = std::make_shared<Places>();
    places->entries.push_back(Entry{listener, WeakValue(target.isNil() ? Value(marker_) : target)});
}

void NotificationBus::deregister(const Value& name, const Value& target,
                                 const FunctionPtr& listener) {
    const auto it = registry_.find(name);
    if (it == registry_.end()) return;
    // Only the registry's share of the list goes. A notify that is already walking it holds its
    // own share, and its remaining listeners are still called.
    if (target.isNil() && !listener) {
        registry_.erase(it);
        return;
    }
    Places& places = *it->second;
    for (auto& place : places.entries) {
        if (!place) continue;
        // An argument that was not given matches everything: with a listener and a nil target, the
        // listener's entries go whatever their targets are.
        const bool listenerMatches = !listener || place->listener.lock() == listener;
        const bool targetMatches = target.isNil() || place->target.lock() == target;
        if (listenerMatches && targetMatches) place.reset();
    }
    // The name keeps its list even when no entry is left, so a later notify returns empty results,
    // not an absent value.
    places.dropEmptied();
}

std::optional<NotificationBus::Results> NotificationBus::notify(const Value& name,
                                                                const Args& payload) {
    // The bus must already be owned by a shared_ptr here, as shared_from_this throws otherwise.
    return notifyFrom(Value(shared_from_this()), name, payload);
}

std::optional<NotificationBus::Results> NotificationBus::notifyFrom(const Value& sender,
                                                                    const Value& name,
                                                                    const Args& payload) {
    const auto it = registry_.find(name);
    if (it == registry_.end()) return std::nullopt;
    // A listener may drop the last reference to a private bus while it runs.
    const auto keepAlive = weak_from_this().lock();
    // The list stays ours even when a listener drops it from the registry.
    const PlacesPtr places = it->second;

    // Indexes are recorded because a listener that registers another may make the vector
    // reallocate. The new entry lies beyond the recorded places, so it is first called by the next
    // notify.
    std::vector<std::size_t> recorded;
    for (std::size_t i = 0; i < places->entries.size(); ++i) {
        if (places->entries[i]) recorded.push_back(i);
    }

    // Counts this delivery for as long as it lasts, also when a listener throws. In a nested
    // notify on the same name the count goes from 2 to 1 at the inner end, so only the outer end
    // drops the emptied places.
    struct Walk {
        Places& places;
        explicit Walk(Places& p) : places(p) { ++places.walkers; }
        ~Walk() {
            --places.walkers;
            places.dropEmptied();
        }
    } walk(*places);

    Results results;
    for (const std::size_t i : recorded) {
        auto& place = places->entries[i];
        if (!place) continue;  // deregistered by an earlier listener
        // The strong reference keeps the function alive through its own call, even if its owner
        // lets go of it meanwhile. The place is not read after the call, since the vector may have
        // moved by then.
        const FunctionPtr listener = place->listener.lock();
        if (hasNoTarget(*place)) {
            if (listener) {
                results.push_back((*listener)(listenerArgs(std::nullopt, sender, payload)));
            } else {
                // The listener is gone for good, so its place is emptied now and erased when the
                // last walk ends.
                place.reset();
            }
            continue;
        }
        // Locked before the call so that the target cannot die between the test and its use as an
        // argument.
        const Value target = place->target.lock();
        if (listener && !target.isNil()) {
            results.push_back((*listener)(listenerArgs(target, sender, payload)));
        }
    }
    return results;
}

std::shared_ptr<GVNotification> GVNotification::load() {
    auto module = std::make_shared<GVNotification>();
    setGlobal("GVNotification", module);
    return module;
}

GVNotification::GVNotification() : shared_(create()) {}

std::shared_ptr<NotificationBus> GVNotification::create() {
    return std::make_shared<NotificationBus>();
}

GVNotification::Signal GVNotification::signal(const Value& bus, NotifyFunction notify,
                                              const Value& name) {
    // The function owns its copies of the bus value, the name and the callable, so it can be
    // called after signal has returned.
    return [bus, notify = std::move(notify), name](const Args& payload) {
        return notify(bus, name, payload);
    };
}

void GVNotification::registerListener(const Value& name, const Value& target,
                                      const FunctionPtr& listener) {
    shared_->registerListener(name, target, listener);
}

void GVNotification::deregister(const Value& name, const Value& target,
                                const FunctionPtr& listener) {
    shared_->deregister(name, target, listener);
}

std::optional<NotificationBus::Results> GVNotification::notify(const Value& name,
                                                               const Args& payload) {
    // Uses notifyFrom because the inner bus's own notify would name that bus as the sender.
    return shared_->notifyFrom(Value(shared_from_this()), name, payload);
}

}  // namespace gv
