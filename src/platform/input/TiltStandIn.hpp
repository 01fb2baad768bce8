#pragma once

#include "platform/core/Function.hpp"
#include "platform/input/AccelerometerSource.hpp"

namespace platform {

class Runtime;

// A tilted device for machines without an accelerometer. While started, the arrow keys (from the
// runtime's "key" events, which it leaves to other listeners too) or a controller's left stick
// tilt a device lying face up: the held direction's axis ramps towards half a g, and back to rest
// when let go. Readings are in the window's frame: x towards its right edge, y towards its top.
class TiltStandIn {
public:
    static constexpr double kMaxTilt = 0.5;        // g
    static constexpr double kRampPerSecond = 1.0;  // g a second: full tilt in half a second
    static constexpr double kStickDeadZone = 0.2;  // of the stick's travel

    explicit TiltStandIn(Runtime& runtime);
    ~TiltStandIn();
    TiltStandIn(const TiltStandIn&) = delete;
    TiltStandIn& operator=(const TiltStandIn&) = delete;

    void start();
    void stop();
    // The left stick, each axis from -1 to 1, y growing downwards.
    void setStick(double x, double y);
    // Ramps the tilt by the time since the last read and returns it.
    Acceleration read(double nowMs);

private:
    struct Target {
        double x = 0;
        double y = 0;
    };
    Target target() const;
    void onKey(const gv::TablePtr& event);

    Runtime& runtime_;
    gv::FunctionPtr keyListener_;
    bool started_ = false;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    double stickX_ = 0, stickY_ = 0;
    double tiltX_ = 0, tiltY_ = 0;
    double lastReadMs_ = 0;
    bool hasRead_ = false;
};

}  // namespace platform
