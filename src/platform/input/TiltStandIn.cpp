/*
 * Turns held arrow keys or a stick position into a gravity reading that changes gradually. Key
 * events and setStick() only record what is held; read() then moves the tilt towards that goal by
 * a step that grows with the time since the previous read. stop() clears keys, stick and tilt, so
 * a restart begins level.
 */
#include "platform/input/TiltStandIn.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// The min and max stop the value at the target, so a large step cannot overshoot it.
double moveTowards(double value, double target, double maxStep) {
    if (value < target) return std::min(target, value + maxStep);
    return std::max(target, value - maxStep);
}

// A stick axis past the dead zone, scaled so that the zone's edge is 0 and full travel 1.
double stickAxis(double value) {
    const double magnitude = std::abs(value);
    if (magnitude <= TiltStandIn::kStickDeadZone) return 0;
    // With a dead zone of 0.2, a stick at -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, then takes back its
    // sign: -0.5. Travel beyond 1 counts as 1.
    const double scaled = (std::min(magnitude, 1.0) - TiltStandIn::kStickDeadZone) /
                          (1 - TiltStandIn::kStickDeadZone);
    return std::copysign(scaled, value);
}

}  // namespace

TiltStandIn::TiltStandIn(Runtime& runtime) : runtime_(runtime) {
    keyListener_ = gv::makeProcedure([this](const gv::Args& args) {
        if (const auto event = gv::arg(args, 0).toTable()) onKey(event);
    });
}

TiltStandIn::~TiltStandIn() {
    stop();
}

void TiltStandIn::start() {
    if (started_) return;
    started_ = true;
    // The first read after a start has no earlier time to measure from, so it must not ramp.
    hasRead_ = false;
    runtime_.events().addEventListener("key", gv::Value(keyListener_));
}

void TiltStandIn::stop() {
    if (!started_) return;
    started_ = false;
    runtime_.events().removeEventListener("key", gv::Value(keyListener_));
    // No release is heard once the listener is gone, so a key still held here would otherwise stay
    // down after a restart.
    left_ = right_ = up_ = down_ = false;
    stickX_ = stickY_ = tiltX_ = tiltY_ = 0;
}

void TiltStandIn::setStick(double x, double y) {
    stickX_ = stickAxis(x);
    stickY_ = stickAxis(y);
}

void TiltStandIn::onKey(const gv::TablePtr& event) {
    const auto phase = event->stringOr("phase", "");
    if (phase != "down" && phase != "up") return;
    const bool down = phase == "down";
    const auto key = event->stringOr("keyName", "");
    if (key == "left") left_ = down;
    if (key == "right") right_ = down;
    if (key == "up") up_ = down;
    if (key == "down") down_ = down;
}

TiltStandIn::Target TiltStandIn::target() const {
    // Held keys decide; without any, the stick does.
    if (left_ || right_ || up_ || down_) {
        // Opposite keys cancel out: left and right together give 0 on x, and the stick stays
        // ignored.
        return {kMaxTilt * ((right_ ? 1 : 0) - (left_ ? 1 : 0)),
                kMaxTilt * ((up_ ? 1 : 0) - (down_ ? 1 : 0))};
    }
    return {kMaxTilt * stickX_, -kMaxTilt * stickY_};
}

Acceleration TiltStandIn::read(double nowMs) {
    // A clock that steps back counts as no time passed.
    const double elapsed = hasRead_ ? std::max(0.0, nowMs - lastReadMs_) : 0;
    lastReadMs_ = nowMs;
    hasRead_ = true;
    const double maxStep = kRampPerSecond * elapsed / 1000.0;
    const Target goal = target();
    tiltX_ = moveTowards(tiltX_, goal.x, maxStep);
    tiltY_ = moveTowards(tiltY_, goal.y, maxStep);
    // Gravity keeps its full g: what the tilt takes from the plane comes out of z.
    const double z = -std::sqrt(std::max(0.0, 1 - tiltX_ * tiltX_ - tiltY_ * tiltY_));
    return Acceleration{tiltX_, tiltY_, z};
}

}  // namespace platform
