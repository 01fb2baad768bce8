/*
 * Moves a group of items with the finger and settles it when the finger lifts. Touches arrive at
 * `touch` through an invisible surface over the content; past a threshold they become a drag,
 * which drops the focus. On release, friction mode starts a glide that slows frame by frame;
 * otherwise the closest item is found from the recorded positions and brought to the centre. Items
 * must stand before the header group among the children, since counting depends on it, and the
 * recorded positions must follow the same order.
 */
#include "gvkit/ScrollListContent.hpp"

#include <cmath>
#include <limits>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVTransition.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

void sendFocus(const platform::DisplayObjectPtr& item, const char* phase) {
    auto event = makeEvent("focus");
    event->set("phase", phase);
    event->set("target", Value(item));
    item->dispatchEvent(event);
}

platform::TouchInput& touches() {
    return platform::Runtime::current().service<platform::Stage>().touches();
}

}  // namespace

void setItemPlace(platform::DisplayObject& item, double index, double section) {
    item.properties()->set("index", index);
    item.properties()->set("section", section);
}

// A missing or non-numeric index reads as 0, which lies below the item numbers that start at 1.
double itemIndex(const platform::DisplayObject& item) {
    return item.property("index").toNumber().value_or(0);
}

// A missing section reads as 1, so items without sections go through the same code as a list with
// a single section.
double itemSection(const platform::DisplayObject& item) {
    return item.property("section").toNumber().value_or(1);
}

// The header group is made here but not inserted; until it is, `itemCount` takes every child for
// an item.
std::shared_ptr<ScrollListContent> ScrollListContent::create(Axis axis, double centerX,
                                                             double centerY, bool frictionMode,
                                                             Borders dragBorders,
                                                             Borders glideBorders) {
    auto content = std::shared_ptr<ScrollListContent>(new ScrollListContent());
    content->axis_ = axis;
    content->centerX_ = centerX;
    content->centerY_ = centerY;
    content->frictionMode_ = frictionMode;
    content->dragBorders_ = dragBorders;
    content->releaseBorders_ = glideBorders;
    content->headers_ = platform::Group::create();
    return content;
}

void ScrollListContent::setOffsets(double xOffset, double yOffset) {
    xOffset_ = xOffset;
    yOffset_ = yOffset;
}

// The axis picks the dimension: an object 100 by 40 has an extent of 100 for the axis (1, 0) and
// of 40 for (0, 1).
double ScrollListContent::extentOf(const platform::DisplayObject& object) const {
    return object.contentWidth() * axis_.x + object.contentHeight() * axis_.y;
}

// Child positions count from 1, so a header group in fourth place means three items. What stands
// behind it, such as the touch surface, is not counted.
std::size_t ScrollListContent::itemCount() const {
    const auto headers = indexOf(*headers_);
    return headers ? *headers - 1 : numChildren();
}

// Returns a copy, so a caller may insert or remove children while walking it.
std::vector<platform::DisplayObjectPtr> ScrollListContent::items() const {
    const auto count = itemCount();
    return {children().begin(), children().begin() + static_cast<std::ptrdiff_t>(count)};
}

void ScrollListContent::recordPosition(const platform::DisplayObject& item) {
    xPositions_.push_back(item.x());
    yPositions_.push_back(item.y());
}

void ScrollListContent::rebuildPositions() {
    xPositions_.clear();
    yPositions_.clear();
    for (const auto& item : items()) recordPosition(*item);
}

// Call this once the content is in place, since the surface takes its size and centre from the
// bounds at this moment.
void ScrollListContent::makeTouchSurface() {
    const auto box = localBounds();
    surface_ = platform::Rect::create(box.width(), box.height());
    surface_->setPosition(box.centre().x, box.centre().y);
    // Invisible, but it still receives touches.
    surface_->setVisible(false);
    surface_->setHitTestable(true);
    insert(surface_);
    // The group holds the surface and the surface holds its listener, so a strong reference here
    // would form a cycle and keep the content alive. The listener returns true only once the touch
    // has become a drag.
    surface_->addEventListener("touch",
                               Value(makeFunction([weak = std::weak_ptr<ScrollListContent>(
                                                       std::static_pointer_cast<ScrollListContent>(
                                                           shared_from_this()))](const Args& args) {
                                   auto self = weak.lock();
                                   const auto event = arg(args, 0).toTable();
                                   return Value(self && event && self->touch(event));
                               })));
}

// `xName` and `yName` name the properties that `x` and `y` are targets for, so the same call can
// move an object or, given the scale names, shrink it. When the library module yields no
// transition object, the platform's tween service does the work.
void ScrollListContent::tweenTo(const platform::DisplayObjectPtr& object, double x, double y,
                                double time, std::function<void()> onComplete, const char* xName,
                                const char* yName) {
    const auto transitions = requireLibraryModule("GVTransition").toObject<GVTransition>();
    platform::TweenParams params;
    params.properties = {{xName, x}, {yName, y}};
    params.time = time;
    params.onComplete = std::move(onComplete);
    if (transitions) {
        transitions->to(object, std::move(params), true);
    } else {
        platform::Runtime::current().service<platform::TweenService>().to(object,
                                                                          std::move(params));
    }
}

// --- Focus ---

void ScrollListContent::focusOnItem(std::size_t index, bool animated) {
    // Items count from 1. An index of 0 passes the check and does nothing, while one past the last
    // item fails it.
    checkMessage(index <= itemCount(), " Index out of bounds");
    if (index == 0) return;
    focusOnItem(child(index), animated);
}

// Focusing the item that already has the focus does nothing and does not move the group either. A
// drag therefore has to clear the focus, or the release could not bring the same item back to the
// centre.
void ScrollListContent::focusOnItem(const platform::DisplayObjectPtr& item, bool animated) {
    if (!item) return;
    const auto previous = focused_.lock();
    if (previous == item) return;
    if (previous) {
        sendFocus(previous, "lost");
        lastFocus_ = previous;
    }
    // The group moves so that the item lands on the centre: with the centre at 160 and the item at
    // 270 the group goes to -110, and 270 - 110 = 160.
    const double x = centerX_ - item->x();
    const double y = centerY_ - item->y();
    if (animated) {
        tweenTo(std::static_pointer_cast<DisplayObject>(shared_from_this()), x, y, kFocusMoveMs);
    } else {
        setPosition(x, y);
    }
    focused_ = item;
    // Sent when an animated move begins, not when it ends. `focused_` is already set, so a
    // listener that asks for the focused item gets this one.
    sendFocus(item, "got");
}

// Items are searched before headers, so an item wins where both cover the point. The result is
// null when neither does.
platform::DisplayObjectPtr ScrollListContent::getItemUnderEvent(const TablePtr& event) const {
    const platform::Point point{event->numberOr("x", 0), event->numberOr("y", 0)};
    for (const auto& item : items()) {
        if (item->contentBounds().contains(point)) return item;
    }
    for (const auto& header : headers_->children()) {
        if (header->contentBounds().contains(point)) return header;
    }
    return nullptr;
}

std::size_t ScrollListContent::lockOnClosestItem() {
    // The recorded positions and the children can differ in number; the smaller count keeps both
    // lookups in range.
    const std::size_t count = std::min(xPositions_.size(), itemCount());
    if (count == 0) return 0;
    // With the centre at 160 and the group at -90 the offset is -250, so items at 50, 160 and 270
    // are 200, 90 and 20 away and the third is chosen.
    const double offset = (x() - centerX_) * axis_.x + (y() - centerY_) * axis_.y;
    auto distance = [&](std::size_t i) {
        return std::abs(xPositions_[i] * axis_.x + yPositions_[i] * axis_.y + offset);
    };
    // The positions run in order along the axis, so the walk stops once it moves away.
    std::size_t best = 0;
    double bestDistance = distance(0);
    for (std::size_t i = 1; i < count; ++i) {
        const double d = distance(i);
        // An equal distance does not end the walk, so of two neighbours equally far from the
        // centre the later one wins.
        if (d > bestDistance) break;
        best = i;
        bestDistance = d;
    }
    focusOnItem(best + 1, true);
    return best + 1;
}

void ScrollListContent::lockOnNextItem(std::size_t index, bool forward) {
    if (forward && index < itemCount()) {
        focusOnItem(index + 1, true);
    } else if (!forward && index > 1) {
        focusOnItem(index - 1, true);
    }
}

// --- Touches ---

bool ScrollListContent::dragMoveAllowed(double move) const {
    if (!frictionMode_ || move == 0) return true;
    const auto box = contentBounds();
    if (box.empty()) return true;
    const double leadingEdge = box.xMin * axis_.x + box.yMin * axis_.y;
    const double trailingEdge = box.xMax * axis_.x + box.yMax * axis_.y;
    // A step that would cross the border is refused whole, not shortened: with the border at 0 and
    // the edge at -5, a step of 5 passes and one of 8 does not.
    if (move > 0 && dragBorders_.leading) return leadingEdge + move <= *dragBorders_.leading;
    if (move < 0 && dragBorders_.trailing) return trailingEdge + move >= *dragBorders_.trailing;
    return true;
}

// Called for each drag step, but the focus is empty after the first, so "lost" is sent once.
// `lastFocus_` keeps the item for the swipe test in `release`.
void ScrollListContent::dropFocusForDrag() {
    if (const auto item = focused_.lock()) {
        sendFocus(item, "lost");
        lastFocus_ = item;
    }
    focused_.reset();
}

void ScrollListContent::releaseFocus(const TablePtr& event) {
    const auto id = event->number("id");
    if (!id) return;
    // Only the focus the surface holds; an item may have taken the touch since.
    if (touches().focus(static_cast<int>(*id)) == surface_) {
        touches().setFocus(nullptr, static_cast<int>(*id));
    }
}

void ScrollListContent::takeFocus(const TablePtr& event) {
    const auto id = event->number("id");
    if (!id || !surface_ || surface_->isRemoved()) return;
    const auto holder = touches().focus(static_cast<int>(*id));
    // A control under the finger that took the touch keeps it until the touch becomes a drag.
    if (!holder || holder == surface_ || dragging_) {
        touches().setFocus(surface_, static_cast<int>(*id));
    }
}

bool ScrollListContent::touch(const TablePtr& event) {
    const Value phase = event->get("phase");
    const platform::Point point{event->numberOr("x", 0), event->numberOr("y", 0)};
    if (phase == Value("began")) {
        lastPoint_ = point;
        dragging_ = false;
        touchStart_ = event->numberOr("time", 0);
        if (frictionMode_) stopMovementWithSpeed();
        takeFocus(event);
    } else if (phase == Value("moved")) {
        // Before a "began", or after the touch has ended, there is no point to measure from, and
        // the move is ignored.
        if (!lastPoint_) {
            dragging_ = false;
            return dragging_;
        }
        const double moveX = (point.x - lastPoint_->x) * axis_.x;
        const double moveY = (point.y - lastPoint_->y) * axis_.y;
        // Measured from where the touch began: the last point waits for the drag to begin.
        if (!dragging_ && std::abs(moveX + moveY) > kDragThreshold) dragging_ = true;
        if (dragging_) {
            // The last point advances even when the step is refused, so the next step is measured
            // from the finger's newest position.
            if (dragMoveAllowed(moveX + moveY)) moveBy(moveX, moveY);
            lastPoint_ = point;
            dropFocusForDrag();
        }
        // Comes after the drag test, because a touch that has just become a drag may now take the
        // focus from a control.
        takeFocus(event);
    } else if (phase == Value("ended") || phase == Value("cancelled")) {
        const auto id = event->number("id");
        const auto holder = id ? touches().focus(static_cast<int>(*id)) : nullptr;
        // A control beneath took the touch's focus: the touch goes on, and may still be dragged.
        if (phase == Value("cancelled") && holder && holder != surface_) return false;
        lastPoint_.reset();
        releaseFocus(event);
        if (dragging_) release(event);
    }
    return dragging_;
}

void ScrollListContent::release(const TablePtr& event) {
    const double start =
        event->numberOr("xStart", 0) * axis_.x + event->numberOr("yStart", 0) * axis_.y;
    const double end = event->numberOr("x", 0) * axis_.x + event->numberOr("y", 0) * axis_.y;
    const double duration = event->numberOr("time", 0) - touchStart_;
    if (!frictionMode_) {
        // The drag emptied `focused_`, so this call leaves `lastFocus_` at the item focused before
        // the drag. If that item is still the closest, a quick swipe goes one further; a drag that
        // already brought another item closest gets no extra step.
        const std::size_t closest = lockOnClosestItem();
        const bool swipe = duration < kSwipeTimeMs && std::abs(end - start) > kDragThreshold;
        if (swipe && closest > 0 && child(closest) == lastFocus_.lock()) {
            // A swipe towards smaller coordinates brings the next item.
            lockOnNextItem(closest, end < start);
        }
        return;
    }
    // Counting at least one frame keeps a release at the starting time from dividing by zero. A
    // drag of 200 in 400 ms gives 200 / 0.4 / 50 = 10, the distance moved in the first frame.
    const double seconds = std::max(duration, platform::Runtime::kFrameMs) / 1000;
    const double speed = (end - start) / seconds / 50;
    startMovementWithSpeed(speed * axis_.x, speed * axis_.y, releaseBorders_.leading,
                           releaseBorders_.trailing);
}

// --- Gliding ---

void ScrollListContent::startMovementWithSpeed(double speedX, double speedY,
                                               std::optional<double> leading,
                                               std::optional<double> trailing) {
    // Ends a running glide first: `glide_` holds a single listener, and removing one needs the
    // same function object that was added.
    stopMovementWithSpeed();
    speedX_ = speedX;
    speedY_ = speedY;
    glideBorders_ = Borders{leading, trailing};
    glide_ = makeFunction(
        [weak = std::weak_ptr<ScrollListContent>(
             std::static_pointer_cast<ScrollListContent>(shared_from_this()))](const Args&) {
            if (auto self = weak.lock()) self->glideFrame();
            return Value();
        });
    platform::Runtime::current().events().addEventListener("enterFrame", glide_);
}

// Moves first and slows afterwards, so the first frame uses the full starting speed. A border
// shortens the move but not the speed, so the listener stays until friction has brought both
// speeds below the limit.
void ScrollListContent::glideFrame() {
    if (isRemoved()) {
        stopMovementWithSpeed();
        return;
    }
    moveGroup(speedX_, speedY_, glideBorders_.leading, glideBorders_.trailing);
    speedX_ *= kFriction;
    speedY_ *= kFriction;
    if (std::abs(speedX_) < kStopSpeed && std::abs(speedY_) < kStopSpeed) stopMovementWithSpeed();
}

void ScrollListContent::stopMovementWithSpeed() {
    if (!glide_) return;
    platform::Runtime::current().events().removeEventListener("enterFrame", glide_);
    glide_.reset();
}

void ScrollListContent::moveGroup(double moveX, double moveY, std::optional<double> leading,
                                  std::optional<double> trailing) {
    const auto box = contentBounds();
    if (box.empty()) return;
    // Absent borders limit nothing.
    const double first = leading.value_or(std::numeric_limits<double>::infinity());
    const double second = trailing.value_or(-std::numeric_limits<double>::infinity());
    // Shortens a move so that the edge lands on the border. With a leading border of 0 and the low
    // edge at -5, a move of 8 becomes 5; with a trailing border of 320 and the high edge at 330, a
    // move of -20 becomes -10. The second test works on what the first has left.
    auto cut = [&](double move, double low, double high) {
        if (low + move > first) move = first - low;
        if (high + move < second) move = second - high;
        return move;
    };
    if (moveX != 0) {
        // Content that already lies between both borders has nothing to scroll and stays put.
        if (box.xMin >= first && box.xMax <= second) return;
        moveX = cut(moveX, box.xMin, box.xMax);
    }
    if (moveY != 0) {
        if (box.yMin >= first && box.yMax <= second) return;
        moveY = cut(moveY, box.yMin, box.yMax);
    }
    moveBy(moveX, moveY);
}

gv::Value ScrollListContent::get(std::string_view name) const {
    if (name == "centerX") return centerX_;
    if (name == "centerY") return centerY_;
    if (name == "xOffset") return xOffset_;
    if (name == "yOffset") return yOffset_;
    // The focus references are weak, so an item that no longer exists reads as an empty value.
    if (name == "focusedItem") return focused_.lock() ? Value(focused_.lock()) : Value();
    if (name == "lastFocus") return lastFocus_.lock() ? Value(lastFocus_.lock()) : Value();
    return Group::get(name);
}

}  // namespace gv
