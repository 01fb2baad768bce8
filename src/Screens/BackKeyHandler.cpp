/*
 * Turns the stream of key events into one callback on the back key's release. The subscription's
 * listener hands each event to handle, and followScene switches the subscription along with the
 * scene. handle does not check whether it is listening, so a direct call runs the callback too.
 */
#include "Screens/BackKeyHandler.hpp"

#include <string>
#include <utility>

#include "gvkit/GVBackKeyListeners.hpp"

namespace zorvane {

BackKeyHandler::BackKeyHandler(std::function<void()> onRelease, Release release)
    : onRelease_(std::move(onRelease)),
      release_(release),
      // The subscription goes with this object, so `this` outlives every call.
      subscription_("key", gv::makeFunction([this](const gv::Args& args) {
                        const bool released = handle(gv::arg(args, 0).toTable());
                        // An empty value passes the key on although the callback has already run.
                        return released && release_ == Release::Handled ? gv::Value(true)
                                                                        : gv::Value();
                    })) {}

void BackKeyHandler::followScene(const gv::TablePtr& sceneEvent) {
    const std::string name = sceneEvent->stringOr("name", "");
    if (name == "show" && sceneEvent->stringOr("phase", "") == "did") {
        listen(true);
    } else if (name == "hide" || name == "destroy") {
        listen(false);
    }
}

bool BackKeyHandler::handle(const gv::TablePtr& event) {
    if (!gv::GVBackKeyListeners::isBackKeyRelease(event)) return false;
    if (onRelease_) onRelease_();
    return true;
}

}  // namespace zorvane
