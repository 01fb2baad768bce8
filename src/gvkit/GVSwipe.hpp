#pragma once

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"

namespace gv {

// Swipe detection on display objects. A stroke on the object counts as a swipe left, right, up
// or down as soon as it has moved beyond `xLimit` (`yLimit`) from where it began, or, when the
// finger lifts, if it was at least `speedSensitivity` units a second fast along that axis. Each
// swipe is dispatched on the object itself as a copy of the touch event with name "swipe" and
// `direction`; one event can give two swipes, the horizontal one first. After a swipe the rest
// of that touch is ignored until a touch begins on the object again. The detector's listener
// lets every touch go on to the objects beneath.
class GVSwipe : public Module {
public:
    static constexpr const char* kEventName = "swipe";
    // The field of the object that holds its detector's touch listener.
    static constexpr const char* kListenerField = "swipeEventListener";

    // Options (completed in place, optional as a whole): speedSensitivity 100, xLimit and yLimit
    // infinite. An object that already has a detector keeps it and its first options.
    static void addSwipeEventListener(const platform::DisplayObjectPtr& object,
                                      const TablePtr& options = nullptr);
    static void removeSwipeEventListener(const platform::DisplayObjectPtr& object);
};

}  // namespace gv
