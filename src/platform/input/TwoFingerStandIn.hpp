#pragma once

#include "platform/display/Geometry.hpp"

namespace platform {

class TouchInput;

// The mouse as touch 1, with stand-ins for a second finger while multi-touch is on (a desktop has
// one pointer; real fingers arrive as touches of their own):
// - Ctrl + left drag adds a second touch mirrored about the window's centre: a pinch;
// - Ctrl + Shift + left drag adds a second touch that moves along with the pointer: a pan;
// - a wheel notch is one short pinch about the pointer: two touches spread (away from the user)
//   or close (towards the user) by kWheelStep and lift again, all at the moment of the notch.
// The kind of a drag is chosen when the button goes down. Without multi-touch every drag is one
// touch.
class TwoFingerStandIn {
public:
    static constexpr int kMouseTouch = 1;
    // Beyond the ids of real fingers (2 to 1,000,001).
    static constexpr int kSecondTouch = 1000002;
    static constexpr int kWheelTouchA = 1000003;
    static constexpr int kWheelTouchB = 1000004;
    // Distance in content units between the wheel's two touches, and its change per notch.
    static constexpr double kWheelSpread = 40;
    static constexpr double kWheelStep = 1.1;

    struct Modifiers {
        bool ctrl = false;
        bool shift = false;
    };

    // `centre` is the window's centre in content coordinates.
    void pressed(TouchInput& touches, Point at, Modifiers modifiers, Point centre, double timeMs);
    void moved(TouchInput& touches, Point at, double timeMs);
    void released(TouchInput& touches, Point at, double timeMs);
    // Positive notches spread the fingers, negative ones close them.
    void wheel(TouchInput& touches, Point at, int notches, double timeMs);

    bool isPressed() const { return mode_ != Mode::Up; }

private:
    enum class Mode { Up, OneFinger, Pinch, Pan };

    Point secondTouchFor(Point pointer) const;

    Mode mode_ = Mode::Up;
    Point centre_;
    Point pressedAt_;
    Point secondAt_;
};

}  // namespace platform
