/*
 * Decides for each touch on the rectangle whether it goes to the view's hit area, and whether the
 * objects beneath still get it. touch holds the rules, lower takes a finger off the count when the
 * stage reports its end, and a suspend goes to the view to reset its touches. The count and the
 * first finger's event are kept as properties of the rectangle, so when that has gone the count
 * reads as zero and writes are dropped.
 */
#include "gvkit/MapScrollOverlay.hpp"

#include <algorithm>
#include <string>

#include "gvkit/GVMapScroll.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

std::shared_ptr<MapScrollOverlay> MapScrollOverlay::create(
    const std::shared_ptr<MapScrollView>& view, const platform::GroupPtr& into) {
    auto overlay = std::make_shared<MapScrollOverlay>(Private{}, view);
    // The listeners need weak_from_this, which is still empty inside the constructor, so they are
    // registered once the shared pointer exists.
    overlay->listen(into);
    return overlay;
}

MapScrollOverlay::MapScrollOverlay(Private, const std::shared_ptr<MapScrollView>& view)
    : view_(view) {}

// The view has to be alive here, since it is used without a check.
void MapScrollOverlay::listen(const platform::GroupPtr& into) {
    const auto view = view_.lock();
    const auto window = view->borders();
    auto rect = platform::Rect::create(window.width(), window.height());
    rect->setPosition(window.centre().x, window.centre().y);
    rect->setVisible(false);
    rect->setHitTestable(true);
    rect->properties()->set("touches", 0);
    into->insert(rect);
    // Its bounds on screen, once.
    bounds_ = rect->contentBounds();
    // The group holds the rectangle; the overlay keeps only a weak handle, so removing the group's
    // content does not depend on the overlay.
    rect_ = rect;

    const std::weak_ptr<MapScrollOverlay> weak = weak_from_this();
    rect->addEventListener("touch", makeFunction([weak](const Args& args) {
                               const auto self = weak.lock();
                               const auto event = arg(args, 0).toTable();
                               return Value(self && event && self->touch(event));
                           }));
    auto& runtime = platform::Runtime::current();
    if (const auto stage = runtime.findService<platform::Stage>()) {
        stage_ = stage;
        observer_ = stage->touches().addObserver([weak](const TablePtr& event) {
            const auto phase = event->stringOr("phase", "");
            if (phase != "ended" && phase != "cancelled") return;
            if (const auto self = weak.lock()) self->lower(event);
        });
    }
    suspendListener_ = makeProcedure([weakView = view_](const Args& args) {
        const auto event = arg(args, 0).toTable();
        if (!event || event->stringOr("type", "") != "applicationSuspend") return;
        if (const auto owner = weakView.lock()) owner->resetMapScrollTouches();
    });
    runtime.events().addEventListener("system", suspendListener_);
}

MapScrollOverlay::~MapScrollOverlay() {
    drop();
}

// Can run more than once, as the destructor calls it too: the observer number and the suspend
// listener are cleared, so a second call removes nothing.
void MapScrollOverlay::drop() {
    if (const auto stage = stage_.lock(); stage && observer_)
        stage->touches().removeObserver(observer_);
    observer_ = 0;
    if (auto* runtime = platform::Runtime::currentOrNull(); runtime && suspendListener_) {
        runtime->events().removeEventListener("system", suspendListener_);
    }
    suspendListener_.reset();
    if (const auto rect = rect_.lock()) rect->properties()->set("firstTouch", Value());
}

double MapScrollOverlay::count() const {
    const auto rect = rect_.lock();
    return rect ? rect->property("touches").toNumber().value_or(0) : 0;
}

void MapScrollOverlay::setCount(double count) {
    // The stage also reports the end of touches that were not counted here, so the count is held
    // at zero or above.
    if (const auto rect = rect_.lock()) rect->properties()->set("touches", std::max(0.0, count));
}

bool MapScrollOverlay::isFirstTouch(const TablePtr& event) const {
    const auto rect = rect_.lock();
    const auto first = rect ? rect->property("firstTouch").toTable() : nullptr;
    return first && first->get("id") == event->get("id");
}

void MapScrollOverlay::resetTouches() {
    setCount(0);
    if (const auto rect = rect_.lock()) rect->properties()->set("firstTouch", Value());
}

void MapScrollOverlay::lower(const TablePtr& event) {
    setCount(count() - 1);
    if (isFirstTouch(event)) {
        if (const auto rect = rect_.lock()) rect->properties()->set("firstTouch", Value());
    }
}

// The cases are tried in order and depend on the count before the event. A first press takes it
// from 0 to 1 and is remembered; a second takes it to 2 and is consumed. While it stays at 2,
// every phase but ended goes to the hit area, and a third press does not raise it.
bool MapScrollOverlay::touch(const TablePtr& event) {
    const auto view = view_.lock();
    const auto rect = rect_.lock();
    if (!view || !rect) return false;
    const std::string phase = event->stringOr("phase", "");
    const double touches = count();
    if (phase != "ended" && touches >= 2) {
        view->handToHitArea(event);
        return true;
    }
    if (phase == "began" && touches == 1) {
        setCount(2);
        const auto first = rect->property("firstTouch").toTable();
        // The first finger is replayed only if the hit area counts no touches yet; if its moves
        // were already taken over, it would count twice.
        if (view->numTouches() == 0 && first) view->handToHitArea(first);
        view->handToHitArea(event);
        return true;
    }
    if (phase == "began" && touches == 0) {
        setCount(1);
        rect->properties()->set("firstTouch", Value(storedTouch(event)));
        return false;
    }
    // The release is not consumed, so the object that got the press also gets its end.
    if (phase == "ended") {
        setCount(touches - 1);
        if (count() == 0) rect->properties()->set("firstTouch", Value());
        return false;
    }
    if (phase == "moved") {
        const double x = event->numberOr("x", 0);
        const double y = event->numberOr("y", 0);
        // With bounds from 0 to 320 and a margin of 5, x at or beyond 315 or at or below 5 is near
        // the edge. Such a finger is treated as leaving and is taken off the count.
        const bool nearEdge = x >= bounds_.xMax - kEdgeMargin || x <= bounds_.xMin + kEdgeMargin ||
                              y >= bounds_.yMax - kEdgeMargin || y <= bounds_.yMin + kEdgeMargin;
        if (nearEdge) {
            lower(event);
            return false;
        }
        // A finger that slides in without a press here, or comes back from the edge, becomes the
        // first finger.
        if (touches == 0) {
            setCount(1);
            rect->properties()->set("firstTouch", Value(storedTouch(event)));
        }
        view->handToHitArea(event);
    }
    return false;
}

}  // namespace gv
