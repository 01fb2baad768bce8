#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace platform {

// Reports an error that left a callback of the event loop: printed as "ERROR in <what>
// (<detail>): <message>" and handed to the runtime's error hook, if one is set.
void reportCallbackError(std::string_view what, std::string_view detail, std::string_view message);

// Runs one callback of the event loop (a listener, a timer, a tween callback, a network callback,
// a frame step). The runtime is the last catcher: an error that leaves the callback is reported
// with where it came from (`what`, and `detail` when not empty) and the caller goes on with the
// next callback, so the game never ends because one callback failed. False when it failed.
template <class Callback>
bool runCallback(std::string_view what, std::string_view detail, Callback&& callback) {
    try {
        std::forward<Callback>(callback)();
        return true;
    } catch (const std::exception& e) {
        reportCallbackError(what, detail, e.what());
    } catch (...) {
        reportCallbackError(what, detail, "an error that is no exception");
    }
    return false;
}

}  // namespace platform
