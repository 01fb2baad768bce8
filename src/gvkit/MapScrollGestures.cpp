// MapScrollBase: the touches the hit area counts, the pinch step, the fling and the focus move.
#include "gvkit/MapScrollBase.hpp"

#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

// --- Touches ---

TablePtr MapScrollBase::touches() const {
    const auto area = hitArea();
    return area ? area->property("touches").toTable() : nullptr;
}

// Writes the count onto the hit area itself; without a hit area the call does nothing.
void MapScrollBase::setNumTouches(double count) {
    if (const auto area = hitArea()) area->properties()->set("numTouches", count);
}

bool MapScrollBase::isStored(const TablePtr& event) const {
    const auto stored = touches();
    return stored && stored->has(event->get("id"));
}

void MapScrollBase::storeTouch(const TablePtr& event) {
    const auto stored = touches();
    if (!stored) return;
    stored->set(event->get("id"), Value(storedTouch(event)));
}

void MapScrollBase::forgetTouch(const TablePtr& event) {
    if (const auto stored = touches()) stored->set(event->get("id"), Value());
}

// Makes the newest finger the base for what follows: dragDelta measures from its position and
// startFling from its press time. The focus ties this touch to the hit area until releaseFocus
// clears it for the same id.
void MapScrollBase::beginTouch(const TablePtr& event) {
    lastX_ = event->numberOr("x", 0);
    lastY_ = event->numberOr("y", 0);
    touchInput().setFocus(hitArea(), touchId(event));
    pressTime_ = event->numberOr("time", 0);
    const double count = numTouches() + 1;
    setNumTouches(count);
    // A new pinch measures from its own fingers.
    if (count == 2) pinchReference_.reset();
    storeTouch(event);
}

void MapScrollBase::releaseFocus(const TablePtr& event) {
    touchInput().setFocus(nullptr, touchId(event));
}

// Returns the movement since the previous call or press and makes this event the new base. From a
// last position of (100, 50), an event at (104, 47) gives (4, -3). A move that arrives without a
// stored press seeds the base from itself and so gives (0, 0).
std::pair<double, double> MapScrollBase::dragDelta(const TablePtr& event) {
    const double x = event->numberOr("x", 0);
    const double y = event->numberOr("y", 0);
    if (!lastX_) lastX_ = x;
    if (!lastY_) lastY_ = y;
    if (!pressTime_) pressTime_ = event->numberOr("time", 0);
    const std::pair<double, double> delta{x - *lastX_, y - *lastY_};
    lastX_ = x;
    lastY_ = y;
    return delta;
}

// Zooms when the distance between the first two stored touches has changed enough since the
// reference. Distances stay squared, so kPinchThreshold applies to the squares: fingers 30 and 40
// apart on the axes count as 2500. The reference moves only when a zoom fires, so a slow pinch
// adds up over many events.
void MapScrollBase::pinchStep() {
    const auto stored = touches();
    if (!stored) return;
    const auto entries = stored->entries();
    if (entries.size() < 2) return;
    const auto a = entries[0].second.toTable();
    const auto b = entries[1].second.toTable();
    if (!a || !b) return;
    const double dx = a->numberOr("x", 0) - b->numberOr("x", 0);
    const double dy = a->numberOr("y", 0) - b->numberOr("y", 0);
    const double squared = dx * dx + dy * dy;
    if (!pinchReference_) {
        pinchReference_ = squared;
    } else if (*pinchReference_ * kPinchThreshold < squared) {
        zoom(kZoomIn);
        pinchReference_ = squared;
    } else if (squared * kPinchThreshold < *pinchReference_) {
        zoom(kZoomOut);
        pinchReference_ = squared;
    }
}

// --- Fling ---

std::weak_ptr<const void> MapScrollBase::flingOwner() const {
    return std::weak_ptr<const void>(weak_from_this());
}

// The speed is the average over the whole press, not the speed at release: 120 units from xStart
// in 200 ms give 0.6 units per millisecond.
void MapScrollBase::startFling(const TablePtr& event) {
    const double time = event->numberOr("time", 0);
    // An event no later than the press would divide by zero or turn the direction round, so no
    // fling starts.
    if (!pressTime_ || !(time > *pressTime_)) return;
    const double duration = time - *pressTime_;
    const double vx = (event->numberOr("x", 0) - event->numberOr("xStart", 0)) / duration;
    const double vy = (event->numberOr("y", 0) - event->numberOr("yStart", 0)) / duration;
    MapScrollFling::Steps steps;
    // Both steps hold the view weakly. Once it has gone, the move step returns false, which makes
    // the fling end itself.
    steps.move = [weak = weakSelf()](double dx, double dy) {
        const auto self = weak.lock();
        return self && self->scroll(dx, dy);
    };
    steps.slowed = [weak = weakSelf()] {
        if (const auto self = weak.lock()) self->flingSlowed();
    };
    if (const auto module = module_.lock()) {
        module->fling->start(flingOwner(), vx, vy, std::move(steps));
    }
}

void MapScrollBase::stopFling() {
    if (const auto module = module_.lock()) module->fling->stop();
}

// Passing a slowed step switches off the fling's own ending at low speed, so this has to stop it;
// otherwise it would be called again on each slow frame.
void MapScrollBase::flingSlowed() {
    stopFling();
}

bool MapScrollBase::zoomSwitch() const {
    const auto module = module_.lock();
    return module && module->zoomOn;
}

// --- Focus move ---

void MapScrollBase::startFocusMove(platform::Point content, platform::Point early,
                                   Value onFocusEnd) {
    if (!isLive()) return;
    const auto centre = borders().centre();
    // A running move has to end before the control fields are read below. It has switched both
    // controls off, and stopping it turns them back on, so the new move records the state from
    // before either move.
    if (focus_) stopFocusMove(true);
    auto run = std::make_shared<FocusRun>();
    // The distance to the window's centre is split into kFocusFrames equal steps, so the speed is
    // constant.
    run->step = {(centre.x - content.x) / kFocusFrames, (centre.y - content.y) / kFocusFrames};
    run->early = early;
    run->hadBarControl = field("barControl").truthy();
    run->hadMapControl = field("mapControl").truthy();
    run->onFocusEnd = std::move(onFocusEnd);
    run->listener = makeProcedure([weak = weakSelf()](const Args&) {
        if (const auto self = weak.lock()) self->focusFrame();
    });
    focus_ = run;
    setField("focusMove", Value(run->listener));
    // Only an argument of exactly true marks the move as cancelled; other values end it as if it
    // had arrived.
    setOperation("stopFocusMove", [](MapScrollBase& v, const Args& a) {
        v.stopFocusMove(arg(a, 0) == Value(true));
        return Value();
    });
    platform::Runtime::current().events().addEventListener("enterFrame", run->listener);
}

void MapScrollBase::focusFrame() {
    // The local handle keeps the run alive while scroll calls out, and lets the check after it
    // notice that the move was ended or replaced.
    const auto run = focus_;
    if (!run) return;
    if (!isLive()) return;
    // Repeated on every live frame, so a control switched on between two frames is off again
    // before the scroll.
    disableMapControl();
    disableBarControl();
    scroll(run->step.x, run->step.y);
    if (focus_ != run) return;  // the move's callbacks ended it
    --run->framesLeft;
    const auto map = map_.lock();
    // The map's position is compared exactly with the early point; reaching it ends the move
    // before the frames run out.
    const bool arrived = map && map->x() == run->early.x && map->y() == run->early.y;
    if (run->framesLeft <= 0 || arrived) stopFocusMove(false);
}

void MapScrollBase::stopFocusMove(bool cancelled) {
    if (!focus_) return;
    // Taking the run out of focus_ first makes a nested call return at once, so the end callback
    // runs once per move.
    const auto run = std::move(focus_);
    focus_.reset();
    removeFrameListener(run->listener);
    if (run->hadBarControl) enableBarControl();
    if (run->hadMapControl) enableMapControl();
    // The fields go before the callback, which may start the next focus move.
    setField("stopFocusMove", Value());
    setField("focusMove", Value());
    if (const auto onEnd = run->onFocusEnd.toFunction()) {
        auto event = Table::make();
        if (cancelled) event->set("cancelled", true);
        (*onEnd)({Value(event)});
    }
}

// Ends the move silently: unlike stopFocusMove it restores no controls, clears no fields and calls
// no callback.
void MapScrollBase::dropFocusListener() {
    if (!focus_) return;
    removeFrameListener(focus_->listener);
    focus_.reset();
}

}  // namespace gv
