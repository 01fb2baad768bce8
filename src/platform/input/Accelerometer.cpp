/*
 * Polls an accelerometer source once a frame and dispatches its readings and orientation changes
 * as events. The source runs only while "accelerometer" has listeners; each step starts or stops
 * it to match. Readings that are due pass through a low-pass filter that splits them into gravity
 * and the rest.
 */
#include "platform/input/Accelerometer.hpp"

#include "platform/core/EventListener.hpp"
#include "platform/input/DesktopAccelerometer.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {
// Frame times and reading times are sums of fractions of a millisecond.
constexpr double kTimeSlackMs = 1e-6;
}  // namespace

std::shared_ptr<Accelerometer> Accelerometer::createDefault(Runtime& runtime) {
    return std::make_shared<Accelerometer>(runtime,
                                           std::make_unique<DesktopAccelerometer>(runtime));
}

Accelerometer::Accelerometer(Runtime& runtime, std::unique_ptr<AccelerometerSource> source)
    : runtime_(runtime), source_(std::move(source)), orientation_(source_->orientation()) {
    // The step captures this, so the destructor has to remove it before the object goes.
    stepId_ = runtime_.addFrameStep(FramePhase::Input, [this] { step(); });
}

Accelerometer::~Accelerometer() {
    runtime_.removeFrameStep(stepId_);
    stopSource();
}

void Accelerometer::setRate(double readingsPerSecond) {
    // Written as a negation so that NaN is refused too.
    if (!(readingsPerSecond > 0)) return;
    rate_ = readingsPerSecond;
    // The next reading comes one new interval after the last one.
    if (lastReadingMs_) nextReadingMs_ = *lastReadingMs_ + 1000.0 / rate_;
}

void Accelerometer::handleSdlEvent(const SDL_Event& event) {
    source_->handleSdlEvent(event);
}

void Accelerometer::stopSource() {
    if (!started_) return;
    source_->stop();
    started_ = false;
    // Forgetting the last reading makes the next start seed the gravity filter afresh.
    lastReadingMs_.reset();
}

void Accelerometer::step() {
    // Comes before the listener check, so orientation changes are announced even when nobody wants
    // readings.
    announceOrientation();
    if (runtime_.events().listeners("accelerometer").empty()) {
        stopSource();
        return;
    }
    const double now = runtime_.getTimer();
    if (!started_) {
        source_->start();
        started_ = true;
        nextReadingMs_ = now;
    }
    // The source hears every frame (a stand-in ramps its tilt by the frame's time).
    const auto raw = source_->read(now);
    if (!raw || now + kTimeSlackMs < nextReadingMs_) return;
    deliverReading(*raw, now);
    const double interval = 1000.0 / rate_;
    // Counts from the due time and not from now, so late frames do not lower the rate: due at 100
    // but read at 110, the next is due at 200. If that has passed too, it restarts from now.
    nextReadingMs_ += interval;
    if (nextReadingMs_ <= now + kTimeSlackMs) nextReadingMs_ = now + interval;  // fell behind
}

void Accelerometer::announceOrientation() {
    auto orientation = source_->orientation();
    if (orientation == orientation_) return;
    // Stored before the dispatch, so a listener asking for orientation() gets the new one.
    orientation_ = std::move(orientation);
    auto event = gv::makeEvent("orientation");
    event->set("type", orientation_);
    runtime_.events().dispatchEvent(event);
}

void Accelerometer::deliverReading(const Acceleration& raw, double nowMs) {
    // The first reading has no predecessor and reports one nominal interval, 100 ms at rate 10.
    const double elapsed = lastReadingMs_ ? nowMs - *lastReadingMs_ : 1000.0 / rate_;
    if (!lastReadingMs_) {
        gravity_ = raw;  // the first reading after a start is taken as it is
    } else {
        // The weight grows with the time passed and stays below 1: after 100 ms it is 100 / 250 =
        // 0.4, so a jump from 0 to 1 gives gravity 0.4 and instant 0.6.
        const double k = elapsed / (kGravityTimeConstantMs + elapsed);
        gravity_.x += k * (raw.x - gravity_.x);
        gravity_.y += k * (raw.y - gravity_.y);
        gravity_.z += k * (raw.z - gravity_.z);
    }
    lastReadingMs_ = nowMs;

    auto event = gv::makeEvent("accelerometer");
    event->set("xGravity", gravity_.x);
    event->set("yGravity", gravity_.y);
    event->set("zGravity", gravity_.z);
    event->set("xInstant", raw.x - gravity_.x);
    event->set("yInstant", raw.y - gravity_.y);
    event->set("zInstant", raw.z - gravity_.z);
    event->set("xRaw", raw.x);
    event->set("yRaw", raw.y);
    event->set("zRaw", raw.z);
    event->set("deltaTime", elapsed / 1000.0);
    runtime_.events().dispatchEvent(event);
}

}  // namespace platform
