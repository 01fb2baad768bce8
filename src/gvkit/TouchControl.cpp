/*
 * Turns the touches on one display object into a single stream of events that follows the newest
 * finger. onTouch keeps the fingers in touchIds_ by order of arrival, and announce stores the
 * point and dispatches a renamed copy of the event. The first finger down takes the focus and the
 * last one up gives it back; a change of finger in between only moves the stored point.
 */
#include "gvkit/TouchControl.hpp"

#include <algorithm>

#include "gvkit/EventCopy.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {
int touchId(const TablePtr& event) {
    // An event without an id counts as finger 0.
    return static_cast<int>(event->numberOr("id", 0));
}
}  // namespace

TouchControlPtr TouchControl::create(const platform::DisplayObjectPtr& group) {
    auto control = std::make_shared<TouchControl>(Private{}, group);
    // The control owns listener_, so a strong reference in the closure would form a cycle and keep
    // both alive. The weak pointer needs an existing shared owner, which is why the listener is
    // made here and not in the constructor.
    const std::weak_ptr<TouchControl> weak = control;
    control->listener_ = makeFunction([weak](const Args& args) {
        const auto self = weak.lock();
        const auto event = arg(args, 0).toTable();
        return Value(self && event && self->onTouch(event));
    });
    control->initialize();
    control->calibrate();
    return control;
}

TouchControl::TouchControl(Private, const platform::DisplayObjectPtr& group) : group_(group) {}

TouchControl::~TouchControl() {
    if (const auto group = group_.lock()) group->removeEventListener("touch", Value(listener_));
}

void TouchControl::initialize() {
    x_.reset();
    y_.reset();
}

void TouchControl::activate() {
    const auto group = group_.lock();
    check(group != nullptr, "GVTouchControl", "activate", "the control has no group");
    group->addEventListener("touch", Value(listener_));
}

void TouchControl::deactivate() {
    if (const auto group = group_.lock()) group->removeEventListener("touch", Value(listener_));
    removeFocus();
    // The closing event is sent whether or not a finger is down; with no point set, its x and y
    // are nil.
    auto ended = Table::of({{"phase", "ended"}});
    ended->set("x", x_ ? Value(*x_) : Value());
    ended->set("y", y_ ? Value(*y_) : Value());
    announce(ended);
    touchIds_.clear();
    touches_.clear();
}

bool TouchControl::onTouch(const TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    const int id = touchId(event);
    // Read before the lists change, because the branch for a lifted finger must know whether it
    // was the newest.
    const std::optional<int> newest =
        touchIds_.empty() ? std::nullopt : std::optional<int>(touchIds_.back());
    if (phase == "began") {
        if (touchIds_.empty()) {
            setFocus();
            announce(event);
        }
        // A finger that touches while others are down takes over without an event.
        touchIds_.push_back(id);
        touches_[id] = event;
        x_ = event->number("x");
        y_ = event->number("y");
    } else if (phase == "ended" || phase == "cancelled") {
        // With fingers 1 and 2 down, lifting 2 puts the point back where 1 began, while lifting 1
        // changes nothing for 2. An event goes out only when no finger is left.
        std::erase(touchIds_, id);
        touches_.erase(id);
        if (touchIds_.empty()) {
            removeFocus();
            announce(event);
        } else if (newest == id) {
            // Back to where the finger that is now the newest began.
            const auto& began = touches_[touchIds_.back()];
            x_ = began ? began->number("x") : std::nullopt;
            y_ = began ? began->number("y") : std::nullopt;
        }
    } else if (newest == id) {
        announce(event);
    }
    return true;
}

void TouchControl::setFocus() {
    if (const auto group = group_.lock()) platform::display::stage().touches().setFocus(group);
}

void TouchControl::removeFocus() {
    platform::display::stage().touches().setFocus(nullptr);
}

void TouchControl::announce(const TablePtr& event) {
    // The point is stored before the dispatch, so listeners that ask the control see the position
    // of the event they receive.
    x_ = event->number("x");
    y_ = event->number("y");
    auto announced = copyEvent(event);
    announced->set("name", kEventName);
    platform::Runtime::current().events().dispatchEvent(announced);
}

}  // namespace gv
