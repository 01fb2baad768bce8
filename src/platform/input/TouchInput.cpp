/*
 * Finds the objects under a point and offers them touches and taps until one reports the event
 * handled. deliver() keeps one record per active touch id, created at "began" and erased at
 * "ended" or "cancelled", and that record carries the start point, the latest point and the focus.
 * Listeners run in the middle of a delivery and may remove objects or change the focus, so hit
 * lists hold shared pointers and removal is checked again before each dispatch. An ended touch may
 * then go on to become a tap.
 */
#include "platform/input/TouchInput.hpp"

#include <cmath>

#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

bool takesPart(const DisplayObject& object) {
    return object.isShown() || object.isHitTestable();
}

// Collects the hit objects of a subtree, topmost first; returns whether anything was hit.
bool collect(const DisplayObject& object, Point parentPoint, std::vector<DisplayObject*>& out) {
    // A group that takes no part hides its whole subtree from the test.
    if (!takesPart(object)) return false;
    // The point in the object's own frame: the local transform undone.
    const Affine t = object.localTransform();
    const double det = t.a * t.d - t.b * t.c;
    // An object scaled to nothing has no inverse transform, so no point can hit it.
    if (det == 0) return false;
    const double px = parentPoint.x - t.tx, py = parentPoint.y - t.ty;
    // With a = d = 2, b = c = 0, tx = 10 and ty = 0, the parent point (30, 8) becomes (20, 8)
    // after the shift and, with det = 4, the local point (10, 4).
    const Point local{(t.d * px - t.c * py) / det, (t.a * py - t.b * px) / det};
    // The mask is tested before the children, so a group's mask cuts off everything inside it.
    if (object.mask() && !object.maskShows(local)) return false;
    if (const Group* group = object.asGroup()) {
        bool hit = false;
        const auto& children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // collect() stands left of the "or" so that it runs for every child; the other way
            // round, the first hit would skip the siblings behind it.
            hit = collect(**it, local, out) || hit;
        }
        // A group is hit only through its children, so an empty one never appears in the list.
        if (hit) out.push_back(const_cast<DisplayObject*>(&object));
        return hit;
    }
    if (!object.containsLocal(local)) return false;
    out.push_back(const_cast<DisplayObject*>(&object));
    return true;
}

// The hit objects under a point among a layer's children, topmost first.
void collectLayer(const Group& layer, Point content, std::vector<DisplayObject*>& out) {
    const auto& children = layer.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(**it, content, out);
}

std::vector<DisplayObjectPtr> shared(const std::vector<DisplayObject*>& raw) {
    std::vector<DisplayObjectPtr> out;
    out.reserve(raw.size());
    for (auto* object : raw) {
        // The shared pointers keep the hit objects alive while listeners run, even if one drops an
        // object further down the list.
        out.push_back(std::static_pointer_cast<DisplayObject>(object->shared_from_this()));
    }
    return out;
}

}  // namespace

TouchInput::TouchInput(Runtime& runtime, GroupPtr root, GroupPtr nativeLayer)
    : runtime_(runtime), root_(std::move(root)), nativeLayer_(std::move(nativeLayer)) {}

void TouchInput::hitTest(Point content, std::vector<DisplayObject*>& out) const {
    out.clear();
    collectLayer(*root_, content, out);
}

std::vector<DisplayObjectPtr> TouchInput::hitTest(double x, double y) const {
    std::vector<DisplayObject*> raw;
    hitTest(Point{x, y}, raw);
    return shared(raw);
}

std::vector<DisplayObjectPtr> TouchInput::hitTestNative(double x, double y) const {
    std::vector<DisplayObject*> raw;
    if (nativeLayer_) collectLayer(*nativeLayer_, Point{x, y}, raw);
    return shared(raw);
}

gv::TablePtr TouchInput::touchEvent(int id, const Touch& touch, const std::string& phase) const {
    auto event = gv::makeEvent("touch");
    event->set("phase", phase);
    event->set("id", id);
    event->set("x", touch.x);
    event->set("y", touch.y);
    event->set("xStart", touch.xStart);
    event->set("yStart", touch.yStart);
    event->set("time", touch.time);
    return event;
}

DisplayObjectPtr TouchInput::focusOf(const Touch& touch) const {
    auto focused = touch.focus.lock();
    // A focus set for this touch wins over the one for every touch. If the winner has been removed
    // the result is null, with no second try at the general focus.
    if (!focused) focused = focusAll_.lock();
    if (focused && focused->isRemoved()) return nullptr;
    return focused;
}

bool TouchInput::offerToNativeLayer(const gv::TablePtr& event, const std::string& listenerName) {
    for (const auto& object : hitTestNative(event->numberOr("x", 0), event->numberOr("y", 0))) {
        // An earlier listener in this loop may have removed the object or its listener since the
        // hit test.
        if (object->isRemoved() || !object->hasEventListener(listenerName)) continue;
        event->set("target", gv::Value(object));
        if (object->dispatchEvent(event)) return true;
    }
    // The event table is reused for the next stage, so the last target tried must not stay in it.
    event->set("target", gv::Value());
    return false;
}

// The object in skip has already had this event as the focused one and would otherwise get it
// twice when it also lies under the point.
bool TouchInput::propagate(const gv::TablePtr& event, const std::string& listenerName,
                           const DisplayObject* skip) {
    const auto hits = hitTest(event->numberOr("x", 0), event->numberOr("y", 0));
    for (const auto& object : hits) {
        if (object.get() == skip || object->isRemoved()) continue;
        if (!object->hasEventListener(listenerName)) continue;
        event->set("target", gv::Value(object));
        if (object->dispatchEvent(event)) return true;
    }
    event->set("target", gv::Value());
    return runtime_.events().dispatchEvent(event);
}

bool TouchInput::deliver(int id, const std::string& phase, double x, double y, double timeMs) {
    auto it = touches_.find(id);
    if (phase == "began") {
        if (isBlocked()) return false;
        // Without multi-touch a second id is turned away while another touch is active, but a
        // repeated "began" for the same id is let through.
        if (!multitouch_ && !touches_.empty() && it == touches_.end()) return false;
        Touch touch;
        touch.xStart = x;
        touch.yStart = y;
        touch.startTime = timeMs;
        // A repeated "began" replaces the old record, so the touch starts afresh and loses its
        // focus.
        it = touches_.insert_or_assign(id, touch).first;
    } else if (it == touches_.end()) {
        return false;  // the rest of a touch that was never delivered
    }
    Touch& touch = it->second;
    touch.x = x;
    touch.y = y;
    touch.time = timeMs;
    const auto event = touchEvent(id, touch, phase);

    bool handled = offerToNativeLayer(event, "touch");
    const auto focused = handled ? nullptr : focusOf(touch);
    if (focused) {
        event->set("target", gv::Value(focused));
        handled = focused->dispatchEvent(event);
    }
    // A focused object that does not handle the event lets it pass on to the objects under the
    // point.
    if (!handled) handled = propagate(event, "touch", focused.get());
    notifyObservers(event);

    if (phase == "ended" || phase == "cancelled") {
        // The touch may have been replaced by a listener; look it up again.
        auto done = touches_.find(id);
        if (done != touches_.end()) {
            // The copy lets the record be erased before the tap goes out, so tap listeners no
            // longer see this touch as active.
            const Touch finished = done->second;
            touches_.erase(done);
            if (phase == "ended") sendTap(finished);
        }
    }
    return handled;
}

int TouchInput::addObserver(Observer observer) {
    const int id = nextObserverId_++;
    // Held through a shared pointer so that notifyObservers() can tell by a weak one whether the
    // observer is still registered.
    observers_.emplace_back(id, std::make_shared<Observer>(std::move(observer)));
    return id;
}

void TouchInput::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void TouchInput::notifyObservers(const gv::TablePtr& event) {
    // A snapshot: observers may come and go while they are told; one removed meanwhile is skipped.
    std::vector<std::pair<int, std::weak_ptr<Observer>>> snapshot;
    snapshot.reserve(observers_.size());
    for (const auto& [id, observer] : observers_) snapshot.emplace_back(id, observer);
    for (const auto& [id, weak] : snapshot) {
        // The locked pointer keeps the function alive during its call, even if the observer
        // removes itself.
        if (const auto observer = weak.lock()) (*observer)(event);
    }
}

void TouchInput::sendTap(const Touch& touch) {
    const double moved = std::hypot(touch.x - touch.xStart, touch.y - touch.yStart);
    if (moved > kTapMaxDistance || touch.time - touch.startTime > kTapMaxMs) return;
    // Each tap is compared with the one just before it, not with the first. Taps ending at 1000,
    // 1300 and 1600 ms on one spot count 1, 2 and 3; one at 2000 ms comes 400 ms later and counts
    // 1 again.
    const bool again =
        touch.time - lastTap_.time <= kMultiTapMs &&
        std::hypot(touch.x - lastTap_.x, touch.y - lastTap_.y) <= 2 * kTapMaxDistance;
    lastTap_ = Tap{touch.x, touch.y, touch.time, again ? lastTap_.count + 1 : 1};
    auto event = gv::makeEvent("tap");
    event->set("numTaps", lastTap_.count);
    event->set("x", touch.x);
    event->set("y", touch.y);
    event->set("time", touch.time);
    if (!offerToNativeLayer(event, "tap")) propagate(event, "tap", nullptr);
}

void TouchInput::setFocus(const DisplayObjectPtr& object, std::optional<int> id) {
    if (!id) {
        focusAll_ = object;
        // Clearing without an id also drops the focus of each active touch, while setting an
        // object leaves those in place, and they still win over it.
        if (!object) {
            for (auto& [touchId, touch] : touches_) touch.focus.reset();
        }
        return;
    }
    auto it = touches_.find(*id);
    if (it == touches_.end()) return;
    Touch& touch = it->second;
    const auto previous = touch.focus.lock();
    // Stored before "cancelled" is sent, so the previous object's listener already finds the new
    // focus. Clearing with null or setting the same object again sends nothing.
    touch.focus = object;
    if (object && previous && previous != object && !previous->isRemoved()) {
        auto event = touchEvent(*id, touch, "cancelled");
        event->set("target", gv::Value(previous));
        previous->dispatchEvent(event);
    }
}

void TouchInput::clearFocus(const DisplayObject& object) {
    if (focusAll_.lock().get() == &object) focusAll_.reset();
    for (auto& [id, touch] : touches_) {
        if (touch.focus.lock().get() == &object) touch.focus.reset();
    }
}

DisplayObjectPtr TouchInput::focus(int id) const {
    auto it = touches_.find(id);
    // An id with no active touch is answered with the focus for every touch.
    if (it == touches_.end()) return focusAll_.lock();
    return focusOf(it->second);
}

}  // namespace platform
