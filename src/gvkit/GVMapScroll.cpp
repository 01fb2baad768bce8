/*
 * Builds a scrolling and zooming view over a map group and turns touches into drags, pinches and
 * flings. addMapScrolling checks the arguments and calls create, which constructs the view and
 * then lets build assemble the hit area, bars, overlay and mask. hitAreaTouch picks the gesture
 * from the number of fingers counted so far, and scroll applies each drag step. Moves and zooms
 * wake the bars when fading is on; the tweens and the idle timer for this are kept as properties
 * of the bar group, where wakeBars, fadeOut and dropOwnResources find them.
 */
#include "gvkit/GVMapScroll.hpp"

#include <algorithm>
#include <string>

#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransition.hpp"
#include "gvkit/MapScrollOverlay.hpp"
#include "gvkit/PausableTimer.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVMapScroll";

// The working values that stand wherever a caller's options lack a key.
BarOptions workingValues() {
    BarOptions values;
    values.thickness = 10;
    values.sliderColour = platform::Colour::grey(75);
    values.fade = false;
    return values;
}

// A plain number sets only the greatest scale: 3 gives no least and a greatest of 3. A table can
// set both.
MapScrollView::ZoomLimits readZoomLimits(const Value& zoomLimits) {
    check(zoomLimits.isNumber() || zoomLimits.isTable(), kModule, "addMapScrolling",
          "zoomLimits must be a number or a table {min, max}");
    if (zoomLimits.isNumber()) return {std::nullopt, zoomLimits.asNumber()};
    const auto& limits = zoomLimits.asTable();
    return {limits->number("min"), limits->number("max")};
}

}  // namespace

// --- The module ---

GVMapScroll::GVMapScroll(std::shared_ptr<GVTransition> transitions, std::shared_ptr<GVTimer> timers)
    : transitions_(std::move(transitions)),
      timers_(std::move(timers)),
      defaults_(Table::of({{"width", 5},
                           {"customSliderRGB", Table::list({175, 175, 175})},
                           {"xOffset", 0},
                           {"yOffset", 0},
                           {"fade", true}})) {}

std::shared_ptr<MapScrollView> GVMapScroll::addMapScrolling(
    const platform::GroupPtr& map, const TablePtr& scrollBorders, const TablePtr& barOptions,
    const TablePtr& maskOptions, const Value& zoomLimits, bool useOverlay) {
    check(static_cast<bool>(map), kModule, "addMapScrolling", "map must be a display group");
    check(static_cast<bool>(scrollBorders), kModule, "addMapScrolling",
          "scrollBorders must be a bounds record");
    const auto limits = readZoomLimits(zoomLimits);
    const auto onScreen = map->contentBounds();
    // Proportions, slider places and zoom steps all divide by the map's size.
    check(onScreen.width() > 0 && onScreen.height() > 0, kModule, "addMapScrolling",
          "the map has no width or height on screen");
    // The two sets of defaults do not mix. Without barOptions the module's table is read, with
    // fade on; with a table that lacks fade, the working value applies and the bars do not fade.
    auto options = BarOptions::read(barOptions ? barOptions : defaults_, workingValues());
    return MapScrollView::create(state_, transitions_, timers_, map, scrollBorders,
                                 std::move(options), limits, maskOptions, useOverlay);
}

// --- Construction ---

MapScrollView::MapScrollView(Private, std::shared_ptr<MapScrollModuleState> module,
                             std::shared_ptr<GVTransition> transitions,
                             std::shared_ptr<GVTimer> timers, const platform::GroupPtr& map,
                             TablePtr scrollBorders, BarOptions options, ZoomLimits limits)
    : MapScrollBase(std::move(module), map, std::move(scrollBorders), std::move(options)),
      transitions_(std::move(transitions)),
      timers_(std::move(timers)),
      limits_(limits) {}

MapScrollView::~MapScrollView() = default;

std::shared_ptr<MapScrollView> MapScrollView::create(
    std::shared_ptr<MapScrollModuleState> module, std::shared_ptr<GVTransition> transitions,
    std::shared_ptr<GVTimer> timers, const platform::GroupPtr& map, TablePtr scrollBorders,
    BarOptions options, ZoomLimits limits, const TablePtr& maskOptions, bool useOverlay) {
    // make_shared needs a public constructor, so the Private token marks construction as belonging
    // to create.
    auto view = std::make_shared<MapScrollView>(
        Private{}, std::move(module), std::move(transitions), std::move(timers), map,
        std::move(scrollBorders), std::move(options), limits);
    // build hands out shared_from_this(), which works only once a shared_ptr owns the view, so it
    // cannot run inside the constructor.
    view->build(maskOptions, useOverlay);
    return view;
}

void MapScrollView::build(const TablePtr& maskOptions, bool useOverlay) {
    setProportions();
    const auto groups = makeViewGroups(maskOptions);
    // The hit area lies under the map.
    makeHitArea(groups.view);
    groups.view->moveChild(*hitArea(), 1);

    auto barGroup = platform::Group::create();
    groups.view->insert(barGroup);
    // makeBars must run before the loop below, which uses the two track fields without a null
    // check.
    const auto [bottomImage, sideImage] = makeBars(barGroup);
    // Drawn tracks stay hidden; image tracks show.
    for (const auto& [name, isImage] :
         {std::pair{"bottomBar", bottomImage}, {"sideBar", sideImage}}) {
        const auto track = fieldObject(name);
        // showBars reads this flag later, so a track hidden here stays hidden when the bars are
        // shown again.
        track->properties()->set("shouldShow", isImage);
        if (!isImage) track->setVisible(false);
    }
    // From here on the property, not the option, decides about fading, as fadeEnabled reads it on
    // each call.
    barGroup->properties()->set("fadeEnabled", barOptions().fade);
    setField("barGroup", Value(std::static_pointer_cast<platform::DisplayObject>(barGroup)));
    if (useOverlay) {
        overlay_ = MapScrollOverlay::create(
            std::static_pointer_cast<MapScrollView>(shared_from_this()), groups.view);
        setField("overlay", Value(overlay_->rectangle()));
    }
    // With a mask the bars lie outside the masked view group.
    if (groups.mask) groups.mask->insert(barGroup);
    applyMask(groups, maskOptions);

    installOperations();
    installOwnOperations();
    finishConstruction();
    enableMapControl();
}

// The operations read their arguments from index 1 on and leave index 0 alone. The casts to
// MapScrollView hold because only this class installs these functions, on its own instance. A
// missing coordinate counts as 0, and focusOnItem does nothing when its argument is no display
// object.
void MapScrollView::installOwnOperations() {
    setOperation("focusOnPoint", [](MapScrollBase& v, const Args& a) {
        static_cast<MapScrollView&>(v).focusOnPoint(arg(a, 1).toNumber().value_or(0),
                                                    arg(a, 2).toNumber().value_or(0), arg(a, 3));
        return Value();
    });
    setOperation("focusOnItem", [](MapScrollBase& v, const Args& a) {
        if (const auto item = arg(a, 1).toObject<platform::DisplayObject>()) {
            static_cast<MapScrollView&>(v).focusOnItem(*item, arg(a, 2));
        }
        return Value();
    });
    // Ignores its arguments.
    setOperation("resetMapScrollTouches", [](MapScrollBase& v, const Args&) {
        static_cast<MapScrollView&>(v).resetMapScrollTouches();
        return Value();
    });
}

// --- Operations ---

void MapScrollView::hideBars() {
    if (!isLive()) return;
    for (const char* name : {"bottomBar", "sideBar", "bottomSlider", "sideSlider"}) {
        if (const auto object = fieldObject(name)) object->setVisible(false);
    }
}

void MapScrollView::showBars() {
    if (!isLive()) return;
    for (const char* name : {"bottomSlider", "sideSlider"}) {
        if (const auto object = fieldObject(name)) object->setVisible(true);
    }
    for (const char* name : {"bottomBar", "sideBar"}) {
        const auto track = fieldObject(name);
        if (track && track->property("shouldShow").truthy()) track->setVisible(true);
    }
}

void MapScrollView::focusOnPoint(double x, double y, const Value& onFocusEnd) {
    const auto map = this->map();
    // Without a map no move starts, and onFocusEnd is not called from here.
    if (!map) return;
    startFocusMove(map->localToContent({x, y}), {-x, -y}, onFocusEnd);
}

void MapScrollView::focusOnItem(const platform::DisplayObject& item, const Value& onFocusEnd) {
    // The item's x and y are taken as map coordinates, so the item should be a direct child of the
    // map.
    focusOnPoint(item.x(), item.y(), onFocusEnd);
}

// Count and stored touches are cleared together, because hitAreaTouch relies on both. A leftover
// count of 2, for example, would send the next one-finger move to the pinch branch instead of the
// drag branch.
void MapScrollView::resetMapScrollTouches() {
    if (!isLive()) return;
    if (overlay_) overlay_->resetTouches();
    setNumTouches(0);
    if (const auto stored = touches()) {
        for (const auto& key : stored->keys()) stored->set(key, Value());
    }
}

std::shared_ptr<platform::Group> MapScrollView::barGroup() const {
    return std::dynamic_pointer_cast<platform::Group>(fieldObject("barGroup"));
}

// --- Moves and zoom ---

bool MapScrollView::scroll(double dx, double dy) {
    if (!isLive()) return false;
    const auto before = mapBounds();
    if (before.empty()) return false;
    const auto [x, y] = clamp(dx, dy, before);
    // A move does not change the map's size.
    applyMove(x, y, platform::Point{before.width(), before.height()});
    return true;
}

// Takes the current scales in sx and sy and replaces them with the new ones. The order of the
// limits decides which wins: the covering scale overrides the greatest, and the least overrides
// both.
void MapScrollView::zoomScales(double factor, const platform::Bounds& map, double& sx,
                               double& sy) const {
    const double xScale = sx, yScale = sy;
    sx = xScale * factor;
    sy = yScale * factor;
    if (limits_.greatest) {
        sx = std::min(*limits_.greatest, sx);
        sy = std::min(*limits_.greatest, sy);
    }
    // Never smaller than what covers the window in both directions.
    const auto window = borders();
    // Example: a 400 x 300 map at scale 1 in a 320 x 480 window gives max(0.8, 1.6) = 1.6. A
    // factor of 0.5 then ends at 1.6 instead of 0.5, and so does a factor of 2 with a greatest
    // scale of 1.2.
    const double cover = std::max(window.width() / map.width(), window.height() / map.height());
    sx = std::max(xScale * cover, sx);
    sy = std::max(yScale * cover, sy);
    if (limits_.least) {
        sx = std::max(*limits_.least, sx);
        sy = std::max(*limits_.least, sy);
    }
}

void MapScrollView::slidersMoved() {
    if (fadeEnabled()) wakeBars();
}

void MapScrollView::zoomed() {
    if (fadeEnabled()) wakeBars();
}

// --- Fading ---

bool MapScrollView::fadeEnabled() const {
    const auto bars = barGroup();
    return bars && bars->property("fadeEnabled").truthy();
}

// Shows the bars and restarts the idle countdown. With wakes at 0, 200 and 400 ms, only the last
// timer survives; it fires at 900 ms and the bars are gone at about 1400 ms.
void MapScrollView::wakeBars() {
    const auto bars = barGroup();
    if (!bars) return;
    const auto& fields = bars->properties();
    transitions_->cancel(fields->get("fadeTransition").toObject<platform::EngineTween>());
    timers_->cancel(fields->get("fadeTimer").toObject<PausableTimer>());
    // The entry stays set after the fade-in has finished, until fadeOut clears it, so steady
    // scrolling does not start a new tween on every step.
    if (!fields->has("unfadeTransition")) {
        platform::TweenParams in;
        in.properties = {{"alpha", 1}};
        in.time = GVMapScroll::kFadeInMs;
        fields->set("unfadeTransition", Value(transitions_->to(bars, std::move(in))));
    }
    // The timer holds the view weakly, so a pending countdown neither keeps it alive nor calls
    // into a destroyed one.
    const auto idle = makeProcedure([weak = weakSelf()](const Args&) {
        if (const auto self = std::static_pointer_cast<MapScrollView>(weak.lock())) self->fadeOut();
    });
    fields->set("fadeTimer", Value(timers_->performWithDelay(GVMapScroll::kIdleMs, Value(idle))));
}

void MapScrollView::fadeOut() {
    const auto bars = barGroup();
    if (!bars || !isLive()) return;
    const auto& fields = bars->properties();
    platform::TweenParams out;
    out.properties = {{"alpha", 0}};
    out.time = GVMapScroll::kFadeOutMs;
    fields->set("fadeTransition", Value(transitions_->to(bars, std::move(out))));
    transitions_->cancel(fields->get("unfadeTransition").toObject<platform::EngineTween>());
    // Clearing the entry lets the next wakeBars start a fade-in; if it stayed, the bars would
    // remain at alpha 0.
    fields->set("unfadeTransition", Value());
}

// --- Touches ---

void MapScrollView::handToHitArea(const TablePtr& event) {
    if (field("mapControl").truthy()) hitAreaTouch(event);
}

// Returns true on every path, also for a view that is no longer live.
bool MapScrollView::hitAreaTouch(const TablePtr& event) {
    if (!isLive()) return true;
    const std::string phase = event->stringOr("phase", "");
    // The count from before this event is used throughout, so a lifted finger is still included in
    // it.
    const double count = numTouches();
    if (phase == "began") {
        stopFling();
        beginTouch(event);
    } else if (phase == "moved") {
        if (count < 2) {
            stopFling();
            if (isStored(event)) {
                const auto [dx, dy] = dragDelta(event);
                scroll(dx, dy);
            } else {
                // A moving finger that is not stored, for instance after resetMapScrollTouches, is
                // taken up as if it had just begun.
                beginTouch(event);
            }
        } else if (zoomSwitch()) {
            // The new position must be stored before pinchStep works on the touches. With the zoom
            // switch off, moves of two or more fingers do nothing.
            storeTouch(event);
            pinchStep();
        }
    } else if (phase == "ended" || phase == "cancelled") {
        const bool ended = phase == "ended";
        if (count >= 2) {
            // Lifting one of three fingers leaves 2 and the pinch goes on; lifting another leaves
            // 1 and moves become drags. Resetting the last position keeps the old one out of that
            // drag.
            setNumTouches(count - 1);
            forgetTouch(event);
            lastX_.reset();
            lastY_.reset();
        } else if (count == 1) {
            // A cancelled last finger ends like a lifted one, without a fling.
            if (ended) startFling(event);
            setNumTouches(0);
            forgetTouch(event);
            lastX_.reset();
            lastY_.reset();
            pressTime_.reset();
            releaseFocus(event);
        } else {
            // An end without a counted finger stops here and is not passed to the overlay.
            return true;
        }
        if (ended && overlay_) overlay_->touch(event);
    }
    return true;
}

// --- Teardown ---

void MapScrollView::dropOwnResources() {
    if (overlay_) overlay_->drop();
    if (const auto bars = barGroup()) {
        const auto& fields = bars->properties();
        for (const char* name : {"fadeTransition", "unfadeTransition"}) {
            transitions_->cancel(fields->get(name).toObject<platform::EngineTween>());
            fields->set(name, Value());
        }
        timers_->cancel(fields->get("fadeTimer").toObject<PausableTimer>());
        fields->set("fadeTimer", Value());
    }
}

}  // namespace gv
