#pragma once

#include "gvkit/GestureRecognizer.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes gesture recognisers. Loading it publishes the gesture names: kGestureEvent ("gesture"),
// kGestureTap ("kTap") and kGestureSwipeLeft, kGestureSwipeUpperLeft, kGestureSwipeUpperRight,
// kGestureSwipeBottomLeft, kGestureSwipeBottomRight, kGestureSwipeRight, kGestureSwipeDown and
// kGestureSwipeUp ("kSwipeLeft" and so on).
class GVGestureRecognizer : public Module {
public:
    GVGestureRecognizer();

    // The operation `new`: options {group, parentGroup, callback}. The recogniser is inactive
    // until `start`.
    static GestureRecognizerPtr newGestureRecognizer(const TablePtr& options);
};

}  // namespace gv
