#pragma once

#include <functional>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace zorvane {

// A scene's own handling of the back key on the platform's key events: while it listens, the
// release of the back key runs the handler and counts as handled; the key being pressed down and
// every other key are left alone. It stops listening when it is destroyed.
class BackKeyHandler {
public:
    explicit BackKeyHandler(std::function<void()> onRelease);
    ~BackKeyHandler();
    BackKeyHandler(const BackKeyHandler&) = delete;
    BackKeyHandler& operator=(const BackKeyHandler&) = delete;

    void listen(bool on);
    bool isListening() const { return listening_; }
    // What a key event does: true when it was the back key's release.
    bool handle(const gv::TablePtr& event);

private:
    std::function<void()> onRelease_;
    gv::FunctionPtr listener_;
    bool listening_ = false;
};

}  // namespace zorvane
