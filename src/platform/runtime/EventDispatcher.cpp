/*
 * Keeps one list of shared registrations per event name and sends events through a copy of that
 * list. Adding appends a registration stamped with a growing serial; removing marks it before
 * erasing it, so a dispatch already under way sees the mark through its copy. Both forms of
 * dispatch end in the same loop, where the serial bound decides which registrations are old enough
 * to hear the event.
 */
#include "platform/runtime/EventDispatcher.hpp"

#include <algorithm>
#include <limits>

#include "platform/runtime/CallbackGuard.hpp"

namespace platform {

bool EventDispatcher::addEventListener(const std::string& name, const gv::Value& listener) {
    if (!gv::isListener(listener)) return false;
    // A repeated registration also answers true, so true means the listener is registered, not
    // that it was added now. It keeps its old place and serial.
    if (hasEventListener(name, listener)) return true;
    auto [it, inserted] = byName_.try_emplace(name);
    // Removal leaves the map entry in place even when its list is empty, so a name enters this
    // order once and keeps its position when listeners return.
    if (inserted) nameOrder_.push_back(name);
    it->second.push_back(std::make_shared<Registration>(Registration{listener, serial_++}));
    return true;
}

void EventDispatcher::removeEventListener(const std::string& name, const gv::Value& listener) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    auto& list = it->second;
    for (auto& r : list) {
        // Erasing alone would not reach a running dispatch, whose snapshot still holds this
        // registration; the flag makes it skip the listener.
        if (r->listener == listener) r->removed = true;
    }
    std::erase_if(list, [](const auto& r) { return r->removed; });
}

bool EventDispatcher::hasEventListener(const std::string& name, const gv::Value& listener) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& r) { return r->listener == listener; });
}

bool EventDispatcher::dispatchEvent(const gv::TablePtr& event, Mode mode) {
    // The largest possible bound lets the registrations pass whatever their serial.
    return dispatchEventRegisteredBefore(event, std::numeric_limits<std::uint64_t>::max(), mode);
}

bool EventDispatcher::dispatchEventRegisteredBefore(const gv::TablePtr& event, std::uint64_t serial,
                                                    Mode mode) {
    auto it = byName_.find(gv::eventName(event));
    if (it == byName_.end()) return false;
    // Copies the pointers, not the registrations: listeners added by a callback miss this event,
    // and changes to the live list do not disturb the loop.
    const Registrations snapshot = it->second;
    bool handled = false;
    for (const auto& r : snapshot) {
        if (r->removed || r->serial >= serial) continue;
        // Copy the listener: the call may remove it and so release the registration's hold.
        const gv::Value listener = r->listener;
        // Stays false when the listener throws, so a failed listener does not count as handling
        // the event and the loop goes on.
        bool answered = false;
        runCallback("a listener", it->first,
                    [&] { answered = gv::callListener(listener, event).truthy(); });
        if (answered) {
            handled = true;
            if (mode == Mode::UntilHandled) break;
        }
    }
    return handled;
}

std::vector<gv::Value> EventDispatcher::listeners(const std::string& name) const {
    std::vector<gv::Value> out;
    auto it = byName_.find(name);
    if (it == byName_.end()) return out;
    for (const auto& r : it->second) out.push_back(r->listener);
    return out;
}

std::vector<std::string> EventDispatcher::eventNames() const {
    std::vector<std::string> out;
    for (const auto& name : nameOrder_) {
        auto it = byName_.find(name);
        if (it != byName_.end() && !it->second.empty()) out.push_back(name);
    }
    return out;
}

}  // namespace platform
