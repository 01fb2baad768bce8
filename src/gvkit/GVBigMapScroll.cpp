/*
 * Makes a large map draggable and zoomable inside a window, with scroll bars and optional
 * callbacks that can veto movement. addMapScrolling checks its arguments, stores the callbacks in
 * the module's shared state and creates the view, whose build step sets up groups, bars and
 * operations before controls are enabled. Touches arrive in hitAreaTouch and become drag steps
 * through scroll, pinch steps, or a fling that starts and stops through the gated methods. The
 * view holds the module state weakly, so scroll and the gated methods lock it first and do nothing
 * once it is gone.
 */
#include "gvkit/GVBigMapScroll.hpp"

#include <algorithm>
#include <string>

#include "gvkit/ScreenEdges.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVBigMapScroll";

BarOptions workingValues() {
    BarOptions values;
    values.thickness = 10;
    values.sliderColour = platform::Colour::grey(75);
    return values;
}

// A display object is accepted too, since writeParam can store values in its properties.
bool isParamsTable(const Value& params) {
    return params.isTable() || static_cast<bool>(params.toObject<platform::DisplayObject>());
}

// A callback given must be a function, and its params a table.
void checkCallback(const Value& callback, const Value& params, const char* name,
                   const char* paramsName) {
    // Without a callback its params are never used, so they go unchecked.
    if (callback.isNil()) return;
    checkMessage(callback.isFunction(), std::string(name) + " must be a function");
    checkMessage(isParamsTable(params), std::string(paramsName) + " must be a table");
}

void writeParam(const Value& params, const char* name, double value) {
    if (const auto table = params.toTable()) {
        table->set(name, value);
    } else if (const auto object = params.toObject<platform::DisplayObject>()) {
        object->properties()->set(name, value);
    }
}

// A callback's answer: only true lets the movement happen.
bool allows(const Value& callback, const Value& params) {
    // A callback that returns nothing therefore refuses, so one meant only to observe must still
    // return true.
    return callback.call({params}).truthy();
}

// The map's own extent operation (a group manager's getWidth, say), if it has one.
std::optional<double> extentOperation(const platform::GroupPtr& map, const char* name) {
    // The map is passed as the operation's first argument. An answer that is not a number comes
    // back empty, and the caller falls back to the measured bounds.
    const auto operation = map->get(name).toFunction();
    if (!operation) return std::nullopt;
    return (*operation)({Value(std::static_pointer_cast<platform::DisplayObject>(map))}).toNumber();
}

}  // namespace

// --- The module ---

std::shared_ptr<BigMapScrollView> GVBigMapScroll::addMapScrolling(
    const platform::GroupPtr& map, const TablePtr& scrollBorders, const TablePtr& barOptions,
    const TablePtr& maskOptions, const Value& maxZoom, const BigMapCallbacks& callbacks) {
    // All arguments are checked before the shared state changes, so a bad one leaves the earlier
    // callbacks in place.
    checkCallback(callbacks.onStartMoving, callbacks.onStartMovingParams, "onStartMoving",
                  "onStartMovingParams");
    checkCallback(callbacks.onStopMoving, callbacks.onStopMovingParams, "onStopMoving",
                  "onStopMovingParams");
    checkCallback(callbacks.onMoving, callbacks.onMovingParams, "onMoving", "onMovingParams");
    check(static_cast<bool>(map), kModule, "addMapScrolling", "map must be a display group");
    check(static_cast<bool>(scrollBorders), kModule, "addMapScrolling",
          "scrollBorders must be a bounds record");
    // The callbacks belong to the module state, not to one view: views that share this state all
    // use the ones given last.
    state_->callbacks = callbacks;

    const auto onScreen = map->contentBounds();
    platform::print("Map Scroll");
    platform::print("xMin: " + formatNumber(onScreen.xMin));
    platform::print("yMin: " + formatNumber(onScreen.yMin));
    platform::print("xMax: " + formatNumber(onScreen.xMax));
    platform::print("yMax: " + formatNumber(onScreen.yMax));
    // The map's width and height later serve as divisors, for instance in zoomScales, so neither
    // may be zero.
    check(onScreen.width() > 0 && onScreen.height() > 0, kModule, "addMapScrolling",
          "the map has no width or height on screen");

    return BigMapScrollView::create(state_, map, scrollBorders,
                                    BarOptions::read(barOptions, workingValues()),
                                    maxZoom.toNumber(), maskOptions);
}

// --- Construction ---

BigMapScrollView::BigMapScrollView(Private, std::shared_ptr<BigMapModuleState> module,
                                   const platform::GroupPtr& map, TablePtr scrollBorders,
                                   BarOptions options, std::optional<double> maxZoom)
    : MapScrollBase(module, map, std::move(scrollBorders), std::move(options)),
      state_(std::move(module)),
      maxZoom_(maxZoom) {}

std::shared_ptr<BigMapScrollView> BigMapScrollView::create(
    std::shared_ptr<BigMapModuleState> module, const platform::GroupPtr& map,
    TablePtr scrollBorders, BarOptions options, std::optional<double> maxZoom,
    const TablePtr& maskOptions) {
    auto view = std::make_shared<BigMapScrollView>(
        Private{}, std::move(module), map, std::move(scrollBorders), std::move(options), maxZoom);
    // Building waits until a shared_ptr owns the view, which is not yet the case inside the
    // constructor.
    view->build(maskOptions);
    return view;
}

// The order matters: the hit area and bars need the groups, and the bar and map controls are
// switched on last, when everything they act on exists.
void BigMapScrollView::build(const TablePtr& maskOptions) {
    setProportions();
    const auto groups = makeViewGroups(maskOptions);
    // The hit area lies under the map.
    makeHitArea(groups.view);
    groups.view->moveChild(*hitArea(), 1);
    // With a mask the bars lie outside the masked view group.
    const auto [bottomImage, sideImage] = makeBars(groups.mask ? groups.mask : groups.view);
    for (const auto& [name, isImage] :
         {std::pair{"bottomBar", bottomImage}, {"sideBar", sideImage}}) {
        // Bars made from an image keep their own look; only tracks drawn as shapes get the grey
        // fill and the transparency.
        if (isImage) continue;
        if (const auto track = std::dynamic_pointer_cast<platform::Shape>(fieldObject(name))) {
            track->setFillColour(175, 175, 175, 255);
            track->setAlpha(0.75);
        }
    }
    applyMask(groups, maskOptions);

    installOperations();
    installOwnOperations();
    finishConstruction();
    enableBarControl();
    enableMapControl();
}

void BigMapScrollView::installOwnOperations() {
    // The cast holds because these operations are installed on this view itself. In the operations
    // below, the caller's arguments start at index 1.
    auto self = [](MapScrollBase& v) -> BigMapScrollView& {
        return static_cast<BigMapScrollView&>(v);
    };
    setOperation("focusOnPoint", [self](MapScrollBase& v, const Args& a) {
        // A missing or non-numeric coordinate counts as 0.
        self(v).focusOnPoint(arg(a, 1).toNumber().value_or(0), arg(a, 2).toNumber().value_or(0));
        return Value();
    });
    setOperation("focusOnItem", [self](MapScrollBase& v, const Args& a) {
        if (const auto item = arg(a, 1).toObject<platform::DisplayObject>())
            self(v).focusOnItem(*item);
        return Value();
    });
    setOperation("cleanMapScrolling", [self](MapScrollBase& v, const Args&) {
        self(v).cleanMapScrolling();
        return Value();
    });
    setOperation("setNewCenterPoint", [self](MapScrollBase& v, const Args& a) {
        return Value(self(v).setNewCenterPoint(arg(a, 1).toTable()));
    });
    setOperation("insertObjectAt", [self](MapScrollBase& v, const Args& a) {
        self(v).insertObjectAt(arg(a, 1).toObject<platform::DisplayObject>(), arg(a, 2).toTable(),
                               arg(a, 3).toTable());
        return Value();
    });
}

// --- Operations ---

void BigMapScrollView::hideBars() {
    if (!isLive()) return;
    for (const char* name :
         {"bottomBar", "sideBar", "bottomSlider", "sideSlider", "bottomArrow", "sideArrow"}) {
        // Parts that this view doesn't have, such as arrows, are skipped.
        if (const auto object = fieldObject(name)) object->setVisible(false);
    }
}

void BigMapScrollView::showBars() {
    if (!isLive()) return;
    for (const char* name :
         {"bottomBar", "sideBar", "bottomSlider", "sideSlider", "bottomArrow", "sideArrow"}) {
        if (const auto object = fieldObject(name)) object->setVisible(true);
    }
}

void BigMapScrollView::focusOnPoint(double x, double y) {
    startFocusMove({x, y}, {-x, -y}, Value());
}

void BigMapScrollView::focusOnItem(const platform::DisplayObject& item) {
    const auto map = this->map();
    if (!map) return;
    // The item's position is read in the map's own coordinates, so the item should be a direct
    // child of the map; the result is in content coordinates, as focusOnPoint expects.
    const auto content = map->localToContent({item.x(), item.y()});
    focusOnPoint(content.x, content.y);
}

// Can be called repeatedly, as cleaned_ turns later calls into no-ops. The fling is stopped
// directly rather than through gatedFlingStop, so onStopMoving can't keep it running.
void BigMapScrollView::cleanMapScrolling() {
    if (cleaned_) return;
    if (const auto area = hitArea()) area->removeSelf();
    dropFocusListener();
    stopFling();
    cleaned_ = true;
}

// Takes a point measured from the map's top left corner at its current on-screen size. The clamped
// values are written back into the caller's table, which is also the return value; if the map is
// gone, the table comes back unchanged.
TablePtr BigMapScrollView::setNewCenterPoint(const TablePtr& point) {
    checkMessage(point && point->number("x") && point->number("y"), "x and y must be present");
    const auto map = this->map();
    if (!map) return point;
    const auto onScreen = mapBounds();
    const auto window = borders();
    const double width = onScreen.width(), height = onScreen.height();
    const double halfWidth = window.width() / 2, halfHeight = window.height() / 2;
    // Keeps the window inside the map. With a map 2000 wide and a window 400 wide, half is 200, so
    // 50 becomes 200, 1950 becomes 1800 and 700 stays.
    auto clampAxis = [](double v, double half, double size) {
        if (v < half) return half;
        if (v > size - half) return size - half;
        return v;
    };
    const double x = clampAxis(*point->number("x"), halfWidth, width);
    const double y = clampAxis(*point->number("y"), halfHeight, height);
    point->set("x", x);
    point->set("y", y);
    const auto screen = screenEdges();
    // Places the map's centre so that the point falls in the middle of the window. With the
    // numbers above and a left edge of 0, x = 1800 gives -1800 + 1000 + 200 = -600; the map then
    // spans -1600 to 400 and its right edge meets the window's.
    map->setPosition(-x + width / 2 + screen.left + halfWidth,
                     -y + height / 2 + screen.top + halfHeight);
    const auto state = state_.lock();
    // The callback's answer is ignored here, because the map has already moved.
    if (state && !state->callbacks.onMoving.isNil()) {
        state->callbacks.onMoving.call({state->callbacks.onMovingParams});
    }
    return point;
}

void BigMapScrollView::insertObjectAt(const platform::DisplayObjectPtr& object,
                                      const TablePtr& point, const TablePtr& offset) {
    const auto map = this->map();
    if (!map || !object) return;
    const auto onScreen = mapBounds();
    // An extent reported by the map itself takes precedence over the measured one.
    const double mapWidth = extentOperation(map, "getWidth").value_or(onScreen.width());
    const double mapHeight = extentOperation(map, "getHeight").value_or(onScreen.height());
    object->setReferencePoint(platform::ReferencePoint::Center);
    object->setPosition(0, 0);
    map->insert(object);
    // Measured after the insertion, so the size includes the scale the object takes on from the
    // map.
    const auto size = object->contentBounds();
    const double w = size.width(), h = size.height();
    const auto screen = screenEdges();
    // Keeps the whole object within the extent, working with its centre. For an extent of 1000 and
    // a length of 100, 980 becomes 950, 20 becomes 50 and 500 stays, each plus the origin. The far
    // edge is tested first, so it wins if the object is longer than the extent.
    auto place = [](double at, double extent, double length, double origin) {
        if (at + length / 2 > extent) return origin + extent - length / 2;
        if (at - length / 2 < 0) return origin + length / 2;
        return origin + at;
    };
    const double px = point ? point->numberOr("x", 0) : 0;
    const double py = point ? point->numberOr("y", 0) : 0;
    double x = place(px, mapWidth, w, screen.left);
    double y = place(py, mapHeight, h, screen.top);
    // The offset is added after the clamping, so it can push the object past the map's edge.
    if (offset) {
        x += offset->numberOr("x", 0);
        y += offset->numberOr("y", 0);
    }
    object->setPosition(x, y);
}

// --- Moves and zoom ---

bool BigMapScrollView::scroll(double dx, double dy) {
    const auto state = state_.lock();
    // False is answered only when the view or its module is gone; a refused step or an empty map
    // still answers true.
    if (!isLive() || !state) return false;
    // A copy: the callback may construct another view, which replaces the module's callbacks.
    const BigMapCallbacks callbacks = state->callbacks;
    if (!callbacks.onMoving.isNil()) {
        // The callback sees the requested deltas, before clamp shortens them at the map's edges.
        writeParam(callbacks.onMovingParams, "deltaX", dx);
        writeParam(callbacks.onMovingParams, "deltaY", dy);
        // A refused step leaves the map where it is; the movement itself goes on.
        if (!allows(callbacks.onMoving, callbacks.onMovingParams) || !isLive()) return true;
    }
    // Measured after the callback, which may have made or dropped the map's content.
    const auto before = mapBounds();
    if (before.empty()) return true;
    const auto [x, y] = clamp(dx, dy, before);
    applyMove(x, y, platform::Point{before.width(), before.height()});
    return true;
}

void BigMapScrollView::zoomScales(double factor, const platform::Bounds& map, double& sx,
                                  double& sy) const {
    if (factor > 1) {
        // The limit is tested on sx, and reaching it sets both scales to maxZoom_. With sx = 1.5,
        // a factor of 1.5 and a limit of 2, the product 2.25 is too large, so both become 2.
        if (maxZoom_ && !(sx * factor < *maxZoom_)) {
            sx = sy = *maxZoom_;
        } else {
            sx *= factor;
            sy *= factor;
        }
        return;
    }
    const auto window = borders();
    // The smallest factor at which the map still covers the window on both axes. A window of 400
    // by 300 over a map of 800 by 400 gives max(0.5, 0.75) = 0.75, so a factor of 0.6 is raised to
    // 0.75 while 0.9 is used as it is. A map smaller than the window gives a value above 1 and is
    // enlarged until it covers.
    const double cover = std::max(window.width() / map.width(), window.height() / map.height());
    const double applied = cover < factor ? factor : cover;
    sx *= applied;
    sy *= applied;
}

// --- Touches and the fling ---

void BigMapScrollView::gatedFlingStop() {
    const auto state = state_.lock();
    if (!state) return;
    const BigMapCallbacks callbacks = state->callbacks;
    // A refusal leaves a running fling going. The question is asked whether or not a fling is
    // running.
    if (!callbacks.onStopMoving.isNil() &&
        !allows(callbacks.onStopMoving, callbacks.onStopMovingParams)) {
        return;
    }
    stopFling();
}

void BigMapScrollView::gatedFlingStart(const TablePtr& event) {
    // Needs a recorded press and a release strictly later than it; equal times start no fling.
    if (!pressTime_ || !(event->numberOr("time", 0) > *pressTime_)) return;
    const auto state = state_.lock();
    if (!state) return;
    const BigMapCallbacks callbacks = state->callbacks;
    if (!callbacks.onStartMoving.isNil() &&
        !allows(callbacks.onStartMoving, callbacks.onStartMovingParams)) {
        return;
    }
    startFling(event);
}

void BigMapScrollView::flingSlowed() {
    gatedFlingStop();
}

bool BigMapScrollView::hitAreaTouch(const TablePtr& event) {
    if (!isLive()) return false;
    // The local pointer keeps the map alive while its own touch operation runs. That operation may
    // tear down the view, hence the second isLive check.
    const auto map = map_.lock();
    if (const auto touch = map->get("touch").toFunction()) {
        (*touch)({Value(std::static_pointer_cast<platform::DisplayObject>(map)), Value(event)});
        if (!isLive()) return false;
    }
    const std::string phase = event->stringOr("phase", "");
    // Read before this event changes the number, so in the end branch the finger being lifted is
    // still counted.
    const double count = numTouches();
    if (phase == "began") {
        gatedFlingStop();
        beginTouch(event);
    } else if (phase == "moved") {
        if (count < 2) {
            gatedFlingStop();
            const auto [dx, dy] = dragDelta(event);
            scroll(dx, dy);
        } else if (zoomSwitch()) {
            // With two or more fingers the map zooms instead of scrolling; if zooming is switched
            // off, these moves do nothing.
            storeTouch(event);
            pinchStep();
        }
    } else if (phase == "ended" || phase == "cancelled") {
        // A cancelled touch ends like a lifted one, without a fling.
        if (count >= 2) {
            setNumTouches(count - 1);
            forgetTouch(event);
            // The last position is forgotten so that the remaining finger starts a fresh drag and
            // the map doesn't jump by the distance between the fingers.
            lastX_.reset();
            lastY_.reset();
        } else {
            // Has to come before pressTime_ is reset below, because gatedFlingStart compares the
            // release against it.
            if (phase == "ended") gatedFlingStart(event);
            // Guards against an end that arrives with a count of 0, which would otherwise leave
            // -1.
            setNumTouches(std::max(0.0, count - 1));
            forgetTouch(event);
            lastX_.reset();
            lastY_.reset();
            pressTime_.reset();
            releaseFocus(event);
        }
    }
    // The answer is false for each phase, so the hit area never reports a touch as handled.
    return false;
}

}  // namespace gv
