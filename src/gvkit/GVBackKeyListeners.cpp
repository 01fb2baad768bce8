/*
 * Builds listeners for the back key and adds them to or removes them from the runtime's "key"
 * events. The blocker and the quit listener are made once in the constructor, while the handler
 * slot is filled and emptied on demand. Each function object is kept as a member, because removal
 * has to name the same object that was added.
 */
#include "gvkit/GVBackKeyListeners.hpp"

#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {
platform::EventDispatcher& events() {
    return platform::Runtime::current().events();
}
}  // namespace

bool GVBackKeyListeners::isBackKey(const TablePtr& event) {
    return event && event->get("keyName") == Value("back");
}

bool GVBackKeyListeners::isBackKeyRelease(const TablePtr& event) {
    return isBackKey(event) && event->get("phase") == Value("up");
}

GVBackKeyListeners::GVBackKeyListeners() {
    blocker_ = makeFunction(
        [](const Args& args) { return isBackKey(arg(args, 0).toTable()) ? Value(true) : Value(); });
    quit_ = makeFunction([](const Args& args) {
        // Only the release quits; the press returns nothing and so is not reported as handled.
        if (!isBackKeyRelease(arg(args, 0).toTable())) return Value();
        auto& runtime = platform::Runtime::current();
        // The exit event has to be raised before quit, while its listeners can still run.
        runtime.raiseSystemEvent("applicationExit");
        runtime.service<platform::SystemServices>().quit();
        return Value(true);
    });
}

void GVBackKeyListeners::addBackKeyListener(std::function<void()> handler) {
    // A second handler would overwrite slot_, and the first could then no longer be removed.
    checkMessage(slot_ == nullptr, "Already has a back button listener, remove old one first");
    slot_ = makeFunction([handler = std::move(handler)](const Args& args) {
        if (!isBackKeyRelease(arg(args, 0).toTable())) return Value();
        if (handler) handler();
        return Value(true);
    });
    events().addEventListener("key", slot_);
}

void GVBackKeyListeners::removeBackKeyListener() {
    if (slot_) events().removeEventListener("key", slot_);
    slot_.reset();
}

void GVBackKeyListeners::addBackKeyBlocker() {
    events().addEventListener("key", blocker_);
}
void GVBackKeyListeners::removeBackKeyBlocker() {
    events().removeEventListener("key", blocker_);
}
void GVBackKeyListeners::addQuitAppEvent() {
    events().addEventListener("key", quit_);
}
void GVBackKeyListeners::removeQuitAppEvent() {
    events().removeEventListener("key", quit_);
}

void GVBackKeyListeners::addHomeBackKeyListener() {
    removeBackKeyBlocker();
    addQuitAppEvent();
}

// Leaves the blocker installed, so the back key stays swallowed until removeBackKeyBlocker or
// addHomeBackKeyListener is called.
void GVBackKeyListeners::removeHomeBackKeyListener() {
    removeQuitAppEvent();
    addBackKeyBlocker();
}

}  // namespace gv
