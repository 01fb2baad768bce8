#include "Screens/BackKeyHandler.hpp"

#include "gvkit/GVBackKeyListeners.hpp"
#include "platform/runtime/Runtime.hpp"

namespace zorvane {

BackKeyHandler::BackKeyHandler(std::function<void()> onRelease) : onRelease_(std::move(onRelease)) {
    // Removed from the key events before this object goes, so `this` outlives every call.
    listener_ = gv::makeFunction([this](const gv::Args& args) {
        return handle(gv::arg(args, 0).toTable()) ? gv::Value(true) : gv::Value();
    });
}

BackKeyHandler::~BackKeyHandler() {
    if (platform::Runtime::currentOrNull()) listen(false);
}

void BackKeyHandler::listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    auto& events = platform::Runtime::current().events();
    if (on) {
        events.addEventListener("key", gv::Value(listener_));
    } else {
        events.removeEventListener("key", gv::Value(listener_));
    }
}

bool BackKeyHandler::handle(const gv::TablePtr& event) {
    if (!gv::GVBackKeyListeners::isBackKeyRelease(event)) return false;
    if (onRelease_) onRelease_();
    return true;
}

}  // namespace zorvane
