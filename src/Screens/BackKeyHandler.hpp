#pragma once

#include <functional>

#include "Screens/EventSubscription.hpp"
#include "platform/core/Table.hpp"

namespace zorvane {

// A scene's own handling of the back key on the platform's key events: while it listens, the
// release of the back key runs the handler; the key being pressed down and every other key are
// left alone. The release counts as handled unless the handler is made to pass it on. It stops
// listening when it is destroyed.
class BackKeyHandler {
public:
    enum class Release { Handled, PassedOn };

    explicit BackKeyHandler(std::function<void()> onRelease, Release release = Release::Handled);

    void listen(bool on) { subscription_.listen(on); }
    bool isListening() const { return subscription_.isListening(); }
    // Listens while the scene is shown: from its "show" "did" until it is hidden or destroyed.
    void followScene(const gv::TablePtr& sceneEvent);
    // What a key event does: true when it was the back key's release.
    bool handle(const gv::TablePtr& event);

private:
    std::function<void()> onRelease_;
    Release release_;
    EventSubscription subscription_;
};

}  // namespace zorvane
