/*
 * Publishes the gesture names as globals when the module is constructed and hands out recognisers
 * through a static factory that keeps no state here.
 */
#include "gvkit/GVGestureRecognizer.hpp"

#include "platform/core/Globals.hpp"

namespace gv {

GVGestureRecognizer::GVGestureRecognizer() {
    static constexpr const char* kConstants[][2] = {
        {"kGestureEvent", "gesture"},
        {"kGestureTap", "kTap"},
        {"kGestureSwipeLeft", "kSwipeLeft"},
        {"kGestureSwipeUpperLeft", "kSwipeUpperLeft"},
        {"kGestureSwipeUpperRight", "kSwipeUpperRight"},
        {"kGestureSwipeBottomLeft", "kSwipeBottomLeft"},
        {"kGestureSwipeBottomRight", "kSwipeBottomRight"},
        {"kGestureSwipeRight", "kSwipeRight"},
        {"kGestureSwipeDown", "kSwipeDown"},
        {"kGestureSwipeUp", "kSwipeUp"},
    };
    // Each pair is global name, then value: after this, kGestureTap reads "kTap". Code that
    // compares gestures by these globals needs the module constructed first.
    for (const auto& [name, value] : kConstants) setGlobal(name, value);
}

GestureRecognizerPtr GVGestureRecognizer::newGestureRecognizer(const TablePtr& options) {
    return GestureRecognizer::create(options);
}

}  // namespace gv
