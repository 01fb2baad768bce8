/*
 * Moves a marker along a straight track by chained tweens: each finished leg starts the next one
 * the other way, until the counter of that start runs out or meets its stop count. Values turn
 * into positions by linear interpolation, and the current value is computed back from where the
 * marker stands, so no value is stored. The tweens run through one set of transition controls, so
 * pausing, resuming and stopping act on whichever leg is under way.
 */
#include "gvkit/PowerBar.hpp"

#include <algorithm>
#include <cmath>

#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

// The state of one start: the sweeps left, and where to stop.
struct PowerBar::Sweeps {
    double left = 0;
    std::optional<double> stopCount;
    std::optional<double> value;
};

PowerBar::PowerBar(Private, Parts parts)
    : background_(std::move(parts.background)),
      marker_(std::move(parts.marker)),
      track_(parts.track),
      speed_(parts.speed),
      animationTimes_(parts.animationTimes),
      tweens_(std::move(parts.tweens)) {}

std::shared_ptr<PowerBar> PowerBar::create(Parts parts) {
    auto bar = std::make_shared<PowerBar>(Private{}, std::move(parts));
    bar->insert(bar->background_);
    bar->insert(bar->marker_);
    bar->reset();
    return bar;
}

platform::Point PowerBar::getMarkerPositionForValue(double value) const {
    return {track_.initialX + (track_.finalX - track_.initialX) * value / 100,
            track_.initialY + (track_.finalY - track_.initialY) * value / 100};
}

void PowerBar::setValue(double value) {
    const auto [x, y] = getMarkerPositionForValue(value);
    marker_->setPosition(x, y);
}

// Measured from the far end: on a track 200 long, a marker 140 away from that end gives (200 -
// 140) / 200, so 30. The early return keeps a track of no length from dividing by zero.
double PowerBar::getValue() const {
    const double length =
        distanceBetween(track_.initialX, track_.initialY, track_.finalX, track_.finalY);
    if (length == 0) return 0;
    const double toFarEnd = distanceBetween(marker_->x(), marker_->y(), track_.finalX, track_.finalY);
    return 100 * std::min(1.0, std::abs(length - toFarEnd) / length);
}

// The duration follows from the distance, so a partial leg moves as fast as a full one: 100 units
// at speed 0.25 take 400 ms.
void PowerBar::animateMarker(double x, double y, std::function<void()> onComplete) {
    TweenParams params;
    params.x = x;
    params.y = y;
    params.time = distanceBetween(marker_->x(), marker_->y(), x, y) / speed_;
    params.onComplete = std::move(onComplete);
    transitions_->startTransition(tweens_->to(marker_, params));
}

void PowerBar::sweep(const std::shared_ptr<Sweeps>& sweeps, bool towardsFarEnd) {
    const std::weak_ptr<PowerBar> weak = std::static_pointer_cast<PowerBar>(shared_from_this());
    // Tested before the sweeps run out, so a stop count of 0 still leads to the value. The
    // comparison is exact: a stop count the countdown never lands on has no effect, and the bar
    // stops after its last sweep.
    if (sweeps->stopCount && sweeps->left == *sweeps->stopCount) {
        if (!sweeps->value) {
            stop();
            return;
        }
        const auto [x, y] = getMarkerPositionForValue(*sweeps->value);
        animateMarker(x, y, [weak] {
            if (const auto self = weak.lock()) self->stop();
        });
        return;
    }
    if (sweeps->left <= 0) {
        stop();
        return;
    }
    sweeps->left -= 1;
    const double x = towardsFarEnd ? track_.finalX : track_.initialX;
    const double y = towardsFarEnd ? track_.finalY : track_.initialY;
    // The callback holds the bar weakly, since the bar owns the controls that run the tween, but
    // shares the counter so that it lives on between legs.
    animateMarker(x, y, [weak, sweeps, towardsFarEnd] {
        if (const auto self = weak.lock()) self->sweep(sweeps, !towardsFarEnd);
    });
}

void PowerBar::start(std::optional<double> stopCount, std::optional<double> value) {
    // A start replaces sweeps still under way rather than running beside them.
    transitions_->cancelAllTransitions();
    auto sweeps = std::make_shared<Sweeps>();
    sweeps->left = animationTimes_;
    sweeps->stopCount = stopCount;
    sweeps->value = value;
    sweep(sweeps, true);
    announce("start");
}

// The stop count is in sweeps left, not sweeps done: with 10 animation times and 3 sweeps it is 7,
// reached after the third leg.
void PowerBar::startWithValue(double value, double sweeps) {
    start(animationTimes_ - sweeps, value);
}

void PowerBar::stop() {
    transitions_->cancelAllTransitions();
    announce("stop");
}

void PowerBar::pause() {
    transitions_->pauseAllTransitions();
    announce("pause");
}

void PowerBar::resume() {
    transitions_->resumeAllTransitions();
    announce("resume");
}

void PowerBar::reset() {
    marker_->setPosition(track_.initialX, track_.initialY);
}

void PowerBar::announce(const char* phase) {
    auto event = makeEvent(kEventName);
    event->set("target", Value(shared_from_this()));
    event->set("phase", phase);
    event->set("value", getValue());
    platform::Runtime::current().events().dispatchEvent(event);
}

Value PowerBar::get(std::string_view name) const {
    if (name == "speed") return speed_;
    if (name == "animationTimes") return animationTimes_;
    if (name == "initialX") return track_.initialX;
    if (name == "initialY") return track_.initialY;
    if (name == "finalX") return track_.finalX;
    if (name == "finalY") return track_.finalY;
    return Group::get(name);
}

}  // namespace gv
