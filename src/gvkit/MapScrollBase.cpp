/*
 * Moves and scales a display group behind a window and keeps the bars' sliders in step with it.
 * The state callers read sits in fields on the map and the hit area and is fetched by name at each
 * use. Slider drags go through the scroll hook, while applyMove shifts the map, adds to the
 * offsets and moves the sliders the opposite way. A zoom rescales the map, snaps it to the
 * window's edges and replaces the sliders. Construction continues in separate steps after the
 * constructor, with the proportions set before the bars are made, and tearDown ends the view when
 * the map is finalized.
 */
#include "gvkit/MapScrollBase.hpp"

#include <algorithm>

#include "platform/core/EventListener.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

platform::TouchInput& MapScrollBase::touchInput() {
    return platform::Runtime::current().service<platform::Stage>().touches();
}

void MapScrollBase::removeFrameListener(const FunctionPtr& listener) {
    // Views can outlive the runtime's listeners at the end of a run.
    if (auto* runtime = platform::Runtime::currentOrNull()) {
        runtime->events().removeEventListener("enterFrame", listener);
    }
}

int MapScrollBase::touchId(const TablePtr& event) {
    return static_cast<int>(event->numberOr("id", 0));
}

// Builds a new table on each call, so clearing or changing the stored entry leaves the event that
// is being dispatched untouched.
TablePtr storedTouch(const TablePtr& event) {
    auto copy = Table::make();
    for (const auto& [key, value] : event->entries()) {
        if (key != Value("target")) copy->set(key, value);
    }
    return copy;
}

// Only stores its arguments. Listeners and operations need shared_from_this(), which works only
// once a shared_ptr owns the view, so they are made in the later building steps.
MapScrollBase::MapScrollBase(std::shared_ptr<MapScrollModuleState> module,
                             const platform::GroupPtr& map, TablePtr scrollBorders,
                             BarOptions options)
    : module_(std::move(module)),
      map_(map),
      scrollBorders_(std::move(scrollBorders)),
      options_(std::move(options)) {}

// The fling is shared by the views of a module, so it is stopped only when it runs for this one.
// The module is held weakly and may already be gone.
MapScrollBase::~MapScrollBase() {
    if (focus_) removeFrameListener(focus_->listener);
    const auto module = module_.lock();
    if (module && module->fling->runsFor(flingOwner())) module->fling->stop();
}

// --- Fields ---

Value MapScrollBase::field(const char* name) const {
    const auto map = map_.lock();
    return map ? map->property(name) : Value();
}

void MapScrollBase::setField(const char* name, const Value& value) {
    if (const auto map = map_.lock()) map->properties()->set(name, value);
}

std::shared_ptr<platform::DisplayObject> MapScrollBase::fieldObject(const char* name) const {
    return field(name).toObject<platform::DisplayObject>();
}

void MapScrollBase::setOperation(
    const char* name, std::function<Value(MapScrollBase& view, const Args& args)> operation) {
    // The map's functions own the view; everything else holds it weakly.
    auto self = std::static_pointer_cast<MapScrollBase>(shared_from_this());
    setField(name, Value(makeFunction([self, operation = std::move(operation)](const Args& args) {
                 return operation(*self, args);
             })));
}

bool MapScrollBase::isLive() const {
    const auto map = map_.lock();
    return !cleaned_ && map && !map->isRemoved();
}

// Stricter than map_.lock(): a cleaned view gets null here even while the map object still exists.
// Teardown and the field helpers lock map_ directly because they must still reach the map at that
// stage.
platform::GroupPtr MapScrollBase::map() const {
    return isLive() ? map_.lock() : nullptr;
}

// Reads the table at every call instead of caching the bounds. An edge that is missing from it
// counts as 0.
platform::Bounds MapScrollBase::borders() const {
    const auto& b = *scrollBorders_;
    return platform::Bounds::of(b.numberOr("xMin", 0), b.numberOr("yMin", 0), b.numberOr("xMax", 0),
                                b.numberOr("yMax", 0));
}

platform::Bounds MapScrollBase::mapBounds() const {
    const auto map = map_.lock();
    return map ? map->contentBounds() : platform::Bounds{};
}

double MapScrollBase::numTouches() const {
    const auto area = hitArea();
    return area ? area->property("numTouches").toNumber().value_or(0) : 0;
}

// --- Building ---

MapScrollBase::ViewGroups MapScrollBase::makeViewGroups(const TablePtr& maskOptions) {
    // Needs a live map, as the pointer is used without a test. The map's parent has to be read
    // before the map goes into the view group, because that insertion makes the view group its
    // parent.
    ViewGroups groups{platform::Group::create(), nullptr};
    if (maskOptions && maskOptions->string("maskFile")) {
        groups.mask = platform::Group::create();
        groups.mask->insert(groups.view);
    }
    const auto outer = groups.mask ? groups.mask : groups.view;
    // Kept so that tearDown can take the whole structure off the display by removing this one
    // group.
    outerGroup_ = outer;
    const auto map = map_.lock();
    const auto parent = map->parent() ? map->parent() : platform::display::stageGroup();
    parent->insert(outer);
    groups.view->insert(map);
    return groups;
}

void MapScrollBase::applyMask(const ViewGroups& groups, const TablePtr& maskOptions) {
    // A mask group exists only if makeViewGroups found a mask file, so with the same options
    // passed here the file name can be dereferenced. The bitmap goes on the inner view group, not
    // on the mask group around it.
    if (!groups.mask) return;
    if (auto mask = platform::display::newMask(*maskOptions->string("maskFile"))) {
        groups.view->setMask(std::move(mask));
        groups.view->setMaskX(maskOptions->numberOr("centerX", 0));
        groups.view->setMaskY(maskOptions->numberOr("centerY", 0));
    }
}

void MapScrollBase::makeHitArea(const platform::GroupPtr& into) {
    const auto window = borders();
    auto area = platform::Rect::create(window.width(), window.height());
    area->setPosition(window.centre().x, window.centre().y);
    // The area is not drawn, and an invisible object receives touches only when it is marked
    // hit-testable.
    area->setVisible(false);
    area->setHitTestable(true);
    area->properties()->set("numTouches", 0);
    area->properties()->set("touches", Table::make());
    into->insert(area);
    setField("hitArea", Value(std::static_pointer_cast<platform::DisplayObject>(area)));
    // The view keeps this listener as a member, so a strong capture would make the two own each
    // other. It is only created here; enableMapControl attaches it.
    hitAreaListener_ = makeFunction([weak = weakSelf()](const Args& args) {
        const auto self = weak.lock();
        const auto event = arg(args, 0).toTable();
        return Value(self && event && self->hitAreaTouch(event));
    });
}

std::pair<bool, bool> MapScrollBase::makeBars(const platform::GroupPtr& parent) {
    // The proportions must already be on the map. Without them both default to 1 and each slider
    // would be as long as its track.
    const auto window = borders();
    const auto onScreen = mapBounds();
    bool bottomImage = false, sideImage = false;
    const auto bottomBar = makeTrack(parent, BarAxis::Bottom, options_, window, &bottomImage);
    const auto sideBar = makeTrack(parent, BarAxis::Side, options_, window, &sideImage);
    setField("bottomBar", Value(bottomBar));
    setField("sideBar", Value(sideBar));
    const auto xProportion = field("xProportion").toNumber().value_or(1);
    const auto yProportion = field("yProportion").toNumber().value_or(1);
    // Sliders go in after both tracks, and the arrows after the sliders, so that each lies in
    // front of what it marks.
    auto bottomSlider =
        makeSlider(parent, BarAxis::Bottom, options_, *bottomBar, xProportion, window, onScreen);
    auto sideSlider =
        makeSlider(parent, BarAxis::Side, options_, *sideBar, yProportion, window, onScreen);
    setField("bottomSlider",
             Value(std::static_pointer_cast<platform::DisplayObject>(bottomSlider)));
    setField("sideSlider", Value(std::static_pointer_cast<platform::DisplayObject>(sideSlider)));
    if (auto arrow = makeArrow(parent, BarAxis::Bottom, options_)) {
        arrow->setPosition(bottomSlider->x(), bottomSlider->y());
        setField("bottomArrow", Value(arrow));
    }
    if (auto arrow = makeArrow(parent, BarAxis::Side, options_)) {
        arrow->setPosition(sideSlider->x(), sideSlider->y());
        setField("sideArrow", Value(arrow));
    }
    // One factory serves both axes, and its handlers hold the view weakly because the view stores
    // them. They receive touches once setSliderListeners attaches them.
    auto sliderListener = [weak = weakSelf()](BarAxis axis) {
        return makeFunction([weak, axis](const Args& args) {
            const auto self = weak.lock();
            const auto event = arg(args, 0).toTable();
            return Value(self && event && self->sliderDrag(axis, event));
        });
    };
    bottomSliderListener_ = sliderListener(BarAxis::Bottom);
    sideSliderListener_ = sliderListener(BarAxis::Side);
    return {bottomImage, sideImage};
}

void MapScrollBase::installOperations() {
    // The operations are called with the map as argument 0, so the first real argument is number
    // 1. A missing factor becomes 1.
    setOperation("zoom", [](MapScrollBase& v, const Args& a) {
        v.zoom(arg(a, 1).toNumber().value_or(1));
        return Value();
    });
    // Wraps a member function without parameters. The pointer to member also dispatches virtually,
    // so hideBars and showBars reach the derived view.
    auto simple = [this](const char* name, void (MapScrollBase::*operation)()) {
        setOperation(name, [operation](MapScrollBase& v, const Args&) {
            (v.*operation)();
            return Value();
        });
    };
    simple("hideBars", &MapScrollBase::hideBars);
    simple("showBars", &MapScrollBase::showBars);
    simple("enableMapControl", &MapScrollBase::enableMapControl);
    simple("disableMapControl", &MapScrollBase::disableMapControl);
    simple("enableBarControl", &MapScrollBase::enableBarControl);
    simple("disableBarControl", &MapScrollBase::disableBarControl);
    setOperation("canZoom", [](MapScrollBase& v, const Args& a) {
        v.canZoom(arg(a, 1));
        return Value();
    });
    // The slider handlers take the touch event alone.
    setOperation("sideSliderControl", [](MapScrollBase& v, const Args& a) {
        const auto event = arg(a, 0).toTable();
        return Value(event && v.sideSliderControl(event));
    });
    setOperation("bottomSliderControl", [](MapScrollBase& v, const Args& a) {
        const auto event = arg(a, 0).toTable();
        return Value(event && v.bottomSliderControl(event));
    });
}

void MapScrollBase::finishConstruction() {
    const auto map = map_.lock();
    setField("scrollBorders", Value(scrollBorders_));
    // The offsets count from the place the map has at this moment.
    setField("xOffset", 0);
    setField("yOffset", 0);
    finalizeListener_ = makeProcedure([weak = weakSelf()](const Args&) {
        if (const auto self = weak.lock()) self->tearDown();
    });
    map->addEventListener("finalize", finalizeListener_);
    // zoom relies on this: it takes the map's x and y for its middle and expects scaling to grow
    // the map evenly to both sides.
    map->setReferencePoint(platform::ReferencePoint::Center);
}

// --- Moves ---

std::pair<double, double> MapScrollBase::clamp(double dx, double dy,
                                               const platform::Bounds& map) const {
    // With a window from 0 to 100 and a map from -20 to 380, a dx of 50 would bring the left edge
    // to 30, so it is cut to 20. A dx of -300 would bring the right edge to 80, so it is cut to
    // -280. A zero move passes unchanged wherever the map lies.
    const auto window = borders();
    // Each rule looks at the requested direction only: a map narrower than the window moves
    // to meet the window's leading edge.
    if (dx > 0 && map.xMin + dx > window.xMin) {
        dx = window.xMin - map.xMin;
    } else if (dx < 0 && map.xMax + dx < window.xMax) {
        dx = window.xMax - map.xMax;
    }
    if (dy > 0 && map.yMin + dy > window.yMin) {
        dy = window.yMin - map.yMin;
    } else if (dy < 0 && map.yMax + dy < window.yMax) {
        dy = window.yMax - map.yMax;
    }
    return {dx, dy};
}

// Applies the move as given: a caller that wants the edges respected passes it through clamp
// first. The slidersMoved hook comes last, so a view finds map, offsets and sliders already
// updated.
void MapScrollBase::applyMove(double dx, double dy, std::optional<platform::Point> mapSize) {
    const auto map = map_.lock();
    if (!map) return;
    map->translate(dx, dy);
    setField("xOffset", xOffset() + dx);
    setField("yOffset", yOffset() + dy);
    if (!mapSize) {
        const auto onScreen = mapBounds();
        mapSize = platform::Point{onScreen.width(), onScreen.height()};
    }
    slidersFollow(dx, dy, *mapSize);
    slidersMoved();
}

void MapScrollBase::slidersFollow(double dx, double dy, platform::Point mapSize) {
    auto follow = [this](const char* sliderName, const char* arrowName, const char* trackName,
                         BarAxis axis, double move, double mapLength) {
        if (move == 0 || mapLength <= 0) return;
        const auto track = fieldObject(trackName);
        if (!track) return;
        // The sign is reversed because the window travels over the map against the map's own
        // motion. A map 400 wide moved by -40 shifts the slider on a 100 long track by 10, the
        // same ratio makeSlider uses for its start position.
        const double step = -move / mapLength * trackLength(*track, axis);
        const double sx = axis == BarAxis::Bottom ? step : 0;
        const double sy = axis == BarAxis::Bottom ? 0 : step;
        if (const auto slider = fieldObject(sliderName)) slider->translate(sx, sy);
        if (const auto arrow = fieldObject(arrowName)) arrow->translate(sx, sy);
    };
    follow("bottomSlider", "bottomArrow", "bottomBar", BarAxis::Bottom, dx, mapSize.x);
    follow("sideSlider", "sideArrow", "sideBar", BarAxis::Side, dy, mapSize.y);
}

void MapScrollBase::setProportions() {
    const auto window = borders();
    const auto onScreen = mapBounds();
    // A window 100 wide over a map 400 wide gives 0.25. A map without size keeps the former
    // proportion, which avoids a division by zero.
    if (onScreen.width() > 0) setField("xProportion", window.width() / onScreen.width());
    if (onScreen.height() > 0) setField("yProportion", window.height() / onScreen.height());
}

// --- Zoom ---

void MapScrollBase::zoom(double factor) {
    const auto map = this->map();
    if (!map) return;
    const auto window = borders();
    const auto before = mapBounds();
    if (before.width() <= 0 || before.height() <= 0) return;
    // Where the window's centre lies on the map, as a share of its half sizes.
    const auto centre = window.centre();
    // These shares keep the same map point under the window's centre. With the window's centre at
    // 50 and a map 400 wide at x 200, rx is 150 / 200 = 0.75.
    const double rx = (map->x() - centre.x) / (before.width() / 2);
    const double ry = (map->y() - centre.y) / (before.height() / 2);
    double sx = map->xScale(), sy = map->yScale();
    zoomScales(factor, before, sx, sy);
    map->setScale(sx, sy);
    const auto scaled = mapBounds();
    // The difference of the far edges is the growth of the half size, measured after the view's
    // rule has set the scales. Continuing the example at scale 1.05, it is 10, so the map moves
    // 7.5 to x 207.5, and 157.5 / 210 is 0.75 again. This shift bypasses applyMove, so the offsets
    // do not include it.
    map->translate(rx * (scaled.xMax - before.xMax), ry * (scaled.yMax - before.yMax));

    // Edge snap, measured once before its shifts.
    const auto snap = mapBounds();
    // For a map at least as large as the window, at most one shift per axis applies, since both
    // edges cannot lie inside it.
    if (snap.xMin > window.xMin) applyMove(window.xMin - snap.xMin, 0);
    if (snap.xMax < window.xMax) applyMove(window.xMax - snap.xMax, 0);
    if (snap.yMin > window.yMin) applyMove(0, window.yMin - snap.yMin);
    if (snap.yMax < window.yMax) applyMove(0, window.yMax - snap.yMax);

    // The proportions come first because rebuildSliders reads them for the new lengths. Both steps
    // follow the snap, as the sliders are placed by the map's final bounds.
    setProportions();
    rebuildSliders();
    zoomed();
}

// Replaces the sliders because their length depends on the zoom. It returns before removing
// anything when the side slider or a track is missing.
void MapScrollBase::rebuildSliders() {
    const auto oldSide = fieldObject("sideSlider");
    const auto oldBottom = fieldObject("bottomSlider");
    const auto bottomBar = fieldObject("bottomBar");
    const auto sideBar = fieldObject("sideBar");
    if (!oldSide || !bottomBar || !sideBar) return;
    // Has to be read before removeSelf, which detaches the slider from its group.
    const auto parent = oldSide->parent();
    oldSide->removeSelf();
    if (oldBottom) oldBottom->removeSelf();
    const auto window = borders();
    const auto onScreen = mapBounds();
    auto bottomSlider = makeSlider(parent, BarAxis::Bottom, options_, *bottomBar,
                                   field("xProportion").toNumber().value_or(1), window, onScreen);
    auto sideSlider = makeSlider(parent, BarAxis::Side, options_, *sideBar,
                                 field("yProportion").toNumber().value_or(1), window, onScreen);
    setField("bottomSlider",
             Value(std::static_pointer_cast<platform::DisplayObject>(bottomSlider)));
    setField("sideSlider", Value(std::static_pointer_cast<platform::DisplayObject>(sideSlider)));
    // The touch listeners were attached to the removed sliders, so the new ones need them again
    // while bar control is on.
    if (field("barControl").truthy()) setSliderListeners(true);
    // The arrows come to the front, on the new sliders' centres.
    if (const auto arrow = fieldObject("bottomArrow")) {
        arrow->toFront();
        arrow->setPosition(bottomSlider->x(), bottomSlider->y());
    }
    if (const auto arrow = fieldObject("sideArrow")) {
        arrow->toFront();
        arrow->setPosition(sideSlider->x(), sideSlider->y());
    }
}

// --- Controls ---

void MapScrollBase::enableMapControl() {
    // Adding and removing use the same stored function object, which is how the listener is found
    // again when control is switched off.
    if (!isLive()) return;
    setField("mapControl", true);
    if (const auto area = hitArea()) area->addEventListener("touch", hitAreaListener_);
}

void MapScrollBase::disableMapControl() {
    if (!isLive()) return;
    setField("mapControl", false);
    if (const auto area = hitArea()) area->removeEventListener("touch", hitAreaListener_);
}

// Looks the sliders up by field each time, since a zoom puts new objects there. A missing slider
// is skipped.
void MapScrollBase::setSliderListeners(bool on) {
    auto set = [on](const std::shared_ptr<platform::DisplayObject>& slider,
                    const FunctionPtr& listener) {
        if (!slider) return;
        if (on) {
            slider->addEventListener("touch", listener);
        } else {
            slider->removeEventListener("touch", listener);
        }
    };
    set(fieldObject("sideSlider"), sideSliderListener_);
    set(fieldObject("bottomSlider"), bottomSliderListener_);
}

void MapScrollBase::enableBarControl() {
    if (!isLive()) return;
    // The flag records the choice beyond the present sliders: rebuildSliders reads it to decide
    // whether the next pair reacts to touches.
    setField("barControl", true);
    setSliderListeners(true);
}

void MapScrollBase::disableBarControl() {
    if (!isLive()) return;
    setField("barControl", false);
    setSliderListeners(false);
}

void MapScrollBase::canZoom(const Value& flag) {
    if (!isLive()) return;
    if (const auto module = module_.lock()) module->zoomOn = flag.truthy();
}

bool MapScrollBase::sideSliderControl(const TablePtr& event) {
    return sliderDrag(BarAxis::Side, event);
}

bool MapScrollBase::bottomSliderControl(const TablePtr& event) {
    return sliderDrag(BarAxis::Bottom, event);
}

// Turns finger travel along a bar into a scroll of the map. It consumes the event even when the
// view is no longer live.
bool MapScrollBase::sliderDrag(BarAxis axis, const TablePtr& event) {
    if (!isLive()) return true;
    const bool side = axis == BarAxis::Side;
    const std::string phase = event->stringOr("phase", "");
    const double position = event->numberOr(side ? "y" : "x", 0);
    std::optional<double>& last = side ? lastY_ : lastX_;
    if (phase == "began") {
        last = position;
        // With the focus set, the later phases of this touch reach the slider even when the finger
        // slides off it.
        touchInput().setFocus(fieldObject(side ? "sideSlider" : "bottomSlider"), touchId(event));
    } else if (phase == "moved") {
        // A move without a remembered position counts as no travel, so the map does not jump.
        const double travel = position - last.value_or(position);
        last = position;
        const double proportion =
            field(side ? "yProportion" : "xProportion").toNumber().value_or(0);
        // Dividing by the proportion scales bar travel up to map travel: 10 along the bar at 0.25
        // scrolls the map by -40. A zero proportion is skipped, as it cannot be divided by.
        if (proportion != 0) {
            if (side) {
                scroll(0, -travel / proportion);
            } else {
                scroll(-travel / proportion, 0);
            }
        }
    } else {
        // Any phase other than "began" and "moved" ends the drag, so a cancelled touch is handled
        // like an ended one.
        lastX_.reset();
        lastY_.reset();
        releaseFocus(event);
    }
    return true;
}

// --- Teardown ---

void MapScrollBase::tearDown() {
    // Works through map_ and the field helpers, not map(), because the map may already count as
    // removed when its finalize event arrives.
    if (focus_) {
        dropFocusListener();
        setField("stopFocusMove", Value());
        setField("focusMove", Value());
    }
    const auto module = module_.lock();
    if (module && module->fling->runsFor(flingOwner())) module->fling->stop();
    if (const auto area = hitArea()) area->removeEventListener("touch", hitAreaListener_);
    // Empties the table of stored touches on the hit area, so that no event stays held there after
    // the view has ended.
    if (const auto stored = touches()) {
        for (const auto& key : stored->keys()) stored->set(key, Value());
    }
    dropOwnResources();
    // Set before the groups leave the display, so an operation called during their removal finds
    // the view no longer live and does nothing.
    cleaned_ = true;
    if (const auto outer = outerGroup_.lock(); outer && !outer->isRemoved()) outer->removeSelf();
    if (const auto map = map_.lock()) map->removeEventListener("finalize", finalizeListener_);
}

}  // namespace gv
