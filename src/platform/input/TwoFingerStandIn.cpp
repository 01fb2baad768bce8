/*
 * Turns mouse presses, moves, releases and wheel notches into touch events for
 * TouchInput::deliver. A press picks the mode and stores the points that secondTouchFor() reads
 * later; moves and the release follow that mode, and the release sets it back to Up. Moves and
 * releases without a press are dropped. The wheel neither reads nor changes this state.
 */
#include "platform/input/TwoFingerStandIn.hpp"

#include <cstdlib>

#include "platform/input/TouchInput.hpp"

namespace platform {

// With the centre at (100, 100) and a press at (120, 100), the second touch starts at (80, 100).
// When the pointer reaches (130, 110), a pan puts it at (90, 110) and a pinch at (70, 90).
Point TwoFingerStandIn::secondTouchFor(Point pointer) const {
    if (mode_ == Mode::Pan) {
        return Point{secondAt_.x + pointer.x - pressedAt_.x,
                     secondAt_.y + pointer.y - pressedAt_.y};
    }
    return Point{2 * centre_.x - pointer.x, 2 * centre_.y - pointer.y};
}

void TwoFingerStandIn::pressed(TouchInput& touches, Point at, Modifiers modifiers, Point centre,
                               double timeMs) {
    // A press during a press ends the old touches first, while mode_ and the stored points still
    // describe them.
    if (isPressed()) released(touches, at, timeMs);
    centre_ = centre;
    pressedAt_ = at;
    mode_ = Mode::OneFinger;
    if (touches.multitouch() && modifiers.ctrl) mode_ = modifiers.shift ? Mode::Pan : Mode::Pinch;
    touches.deliver(kMouseTouch, "began", at.x, at.y, timeMs);
    if (mode_ == Mode::OneFinger) return;
    // Both kinds start from the mirrored point; a pan then keeps its distance to the pointer.
    secondAt_ = Point{2 * centre_.x - at.x, 2 * centre_.y - at.y};
    touches.deliver(kSecondTouch, "began", secondAt_.x, secondAt_.y, timeMs);
}

void TwoFingerStandIn::moved(TouchInput& touches, Point at, double timeMs) {
    if (!isPressed()) return;
    touches.deliver(kMouseTouch, "moved", at.x, at.y, timeMs);
    if (mode_ == Mode::OneFinger) return;
    const Point second = secondTouchFor(at);
    touches.deliver(kSecondTouch, "moved", second.x, second.y, timeMs);
}

void TwoFingerStandIn::released(TouchInput& touches, Point at, double timeMs) {
    if (!isPressed()) return;
    const Mode mode = mode_;
    // Worked out before mode_ becomes Up, since secondTouchFor() chooses by mode_.
    const Point second = secondTouchFor(at);
    mode_ = Mode::Up;
    touches.deliver(kMouseTouch, "ended", at.x, at.y, timeMs);
    if (mode != Mode::OneFinger) touches.deliver(kSecondTouch, "ended", second.x, second.y, timeMs);
}

void TwoFingerStandIn::wheel(TouchInput& touches, Point at, int notches, double timeMs) {
    if (!touches.multitouch()) return;
    const double half = kWheelSpread / 2;
    // Half the distance goes from 20 to 22 for a positive notch and to about 18.18 for a negative
    // one. Each notch starts again from 20, and zero notches send nothing.
    const double end = notches > 0 ? half * kWheelStep : half / kWheelStep;
    for (int i = 0; i < std::abs(notches); ++i) {
        touches.deliver(kWheelTouchA, "began", at.x - half, at.y, timeMs);
        touches.deliver(kWheelTouchB, "began", at.x + half, at.y, timeMs);
        // A first move where the fingers stand, then one finger and the other to the new spread,
        // so that the pinch ends centred on the pointer.
        touches.deliver(kWheelTouchA, "moved", at.x - half, at.y, timeMs);
        touches.deliver(kWheelTouchA, "moved", at.x - end, at.y, timeMs);
        touches.deliver(kWheelTouchB, "moved", at.x + end, at.y, timeMs);
        touches.deliver(kWheelTouchA, "ended", at.x - end, at.y, timeMs);
        touches.deliver(kWheelTouchB, "ended", at.x + end, at.y, timeMs);
    }
}

}  // namespace platform
