/*
 * Turns the touch events of a display object into swipe events, judged by distance while the
 * finger moves and by speed when it lifts. Each object gets its own detector, which lives in the
 * closure of its touch listener; the listener is also kept in a field of the object so that it can
 * be found and removed later. Between events the detector remembers the stroke's start time and a
 * two-state machine. A swipe gives up the touch focus, dispatches a changed copy of the event and
 * marks the stroke spent until a new one begins.
 */
#include "gvkit/GVSwipe.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "gvkit/EventCopy.hpp"
#include "gvkit/GVStateMachine.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"

namespace gv {

namespace {

constexpr const char* kStateBegan = "kSwipeStateBegan";
constexpr const char* kStateEnded = "kSwipeStateEnded";
constexpr const char* kInputBegin = "kSwipeInputBegin";
constexpr const char* kInputEnd = "kSwipeInputEnd";

// One object's detector: its options, the start time of the stroke and the state machine that
// marks it spent after a swipe.
class SwipeDetector {
public:
    explicit SwipeDetector(const TablePtr& options)
        : speedSensitivity_(options->numberOr("speedSensitivity", 100)),
          xLimit_(options->numberOr("xLimit", std::numeric_limits<double>::infinity())),
          yLimit_(options->numberOr("yLimit", std::numeric_limits<double>::infinity())),
          machine_(Table::make()) {
        // The two states form a loop: the end input leads from began to ended, the begin input
        // back again. The machine starts in began, so a first stroke is judged even if its began
        // phase was never seen.
        const auto states = Table::of({
            {kStateBegan, Table::of({{"transitionTable", Table::of({{kInputEnd, kStateEnded}})}})},
            {kStateEnded,
             Table::of({{"transitionTable", Table::of({{kInputBegin, kStateBegan}})}})},
        });
        GVStateMachine::addStateMachine(
            machine_, Table::of({{"initialState", kStateBegan}, {"states", states}}));
    }

    void onTouch(platform::DisplayObject& object, const TablePtr& event);

private:
    void swipe(platform::DisplayObject& object, const TablePtr& event, const char* direction);
    bool fastEnough(double distance, double seconds) const;

    double speedSensitivity_;
    double xLimit_;
    double yLimit_;
    std::optional<double> startTime_;
    TablePtr machine_;
};

// Releases the focus of the event's touch.
void releaseFocus(const TablePtr& event) {
    if (const auto id = event->number("id")) {
        platform::display::stage().touches().setFocus(nullptr, static_cast<int>(*id));
    }
}

// Handles one touch event. The began phase is treated before the spent check, as it is the only
// way out of the ended state.
void SwipeDetector::onTouch(platform::DisplayObject& object, const TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    const double time = event->numberOr("time", 0);
    if (phase == "began") {
        if (const auto id = event->number("id")) {
            const auto self =
                std::static_pointer_cast<platform::DisplayObject>(object.shared_from_this());
            platform::display::stage().touches().setFocus(self, static_cast<int>(*id));
        }
        startTime_ = time;
        GVStateMachine::transitionWithInput(machine_, kInputBegin);
        return;
    }
    // After a swipe by distance the ended phase stops here as well, so lifting the finger can't
    // report the same stroke again by speed; swipe() has already released the focus.
    if (machine_->stringOr("state", "") == kStateEnded) return;
    const double dx = event->numberOr("x", 0) - event->numberOr("xStart", 0);
    const double dy = event->numberOr("y", 0) - event->numberOr("yStart", 0);
    if (phase == "moved") {
        // A finger that slides onto the object brings no began phase, so the clock starts at the
        // first move seen, while the distance still counts from xStart and yStart.
        if (!startTime_) startTime_ = time;
        // With the default infinite limits neither comparison can hold, which leaves only the
        // speed test on lifting.
        if (dx < -xLimit_) {
            swipe(object, event, "left");
        } else if (dx > xLimit_) {
            swipe(object, event, "right");
        }
        if (dy < -yLimit_) {
            swipe(object, event, "up");
        } else if (dy > yLimit_) {
            swipe(object, event, "down");
        }
    } else if (phase == "ended") {
        releaseFocus(event);
        // Without a start time the stroke's speed is unknown: no swipe by speed.
        if (startTime_) {
            // Event times are in milliseconds, the sensitivity in units a second. With the default
            // of 100, a stroke of dx = -30 and dy = 10 in 200 ms runs at 150 and 50, so it gives
            // "left" and nothing vertical.
            const double seconds = (time - *startTime_) / 1000;
            if (fastEnough(dx, seconds)) swipe(object, event, dx < 0 ? "left" : "right");
            if (fastEnough(dy, seconds)) swipe(object, event, dy < 0 ? "up" : "down");
        }
        startTime_.reset();
    }
}

// A stroke that ends in the millisecond in which it began is infinitely fast along each axis
// along which it moved.
bool SwipeDetector::fastEnough(double distance, double seconds) const {
    // Must come before the zero-time test, or a motionless tap within one millisecond would count
    // as a swipe.
    if (distance == 0) return false;
    if (seconds == 0) return true;
    return std::abs(distance) / seconds >= speedSensitivity_;
}

void SwipeDetector::swipe(platform::DisplayObject& object, const TablePtr& event,
                          const char* direction) {
    // The focus goes first, so the touch is already free when the object's listeners run.
    releaseFocus(event);
    auto swiped = copyEvent(event);
    swiped->set("name", GVSwipe::kEventName);
    swiped->set("direction", direction);
    object.dispatchEvent(swiped);
    GVStateMachine::transitionWithInput(machine_, kInputEnd);
}

}  // namespace

void GVSwipe::addSwipeEventListener(const platform::DisplayObjectPtr& object,
                                    const TablePtr& options) {
    if (!object || !object->property(kListenerField).isNil()) return;
    const auto completed = GVTable::insertDefaultKeys(
        options ? options : Table::make(),
        Table::of({{"speedSensitivity", 100},
                   {"xLimit", std::numeric_limits<double>::infinity()},
                   {"yLimit", std::numeric_limits<double>::infinity()}}));
    // The listener holds the object weakly: the object holds the listener.
    auto detector = std::make_shared<SwipeDetector>(completed);
    const std::weak_ptr<platform::DisplayObject> weak = object;
    const auto listener = makeFunction([detector, weak](const Args& args) {
        const auto target = weak.lock();
        const auto event = arg(args, 0).toTable();
        if (target && event && !target->isRemoved()) detector->onTouch(*target, event);
        return Value(false);
    });
    // Removal needs this same listener value, and its presence is what stops a second detector
    // from being added.
    object->properties()->set(kListenerField, Value(listener));
    object->addEventListener("touch", Value(listener));
}

void GVSwipe::removeSwipeEventListener(const platform::DisplayObjectPtr& object) {
    if (!object) return;
    const Value listener = object->property(kListenerField);
    if (listener.isNil()) return;
    object->removeEventListener("touch", listener);
    // Clearing the field lets a later add build a new detector with new options.
    object->properties()->set(kListenerField, Value());
}

}  // namespace gv
