#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/MapScrollBars.hpp"
#include "gvkit/MapScrollFling.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"

namespace platform {
class TouchInput;
}

namespace gv {

// A copy of a touch event without its target, for keeping: a stored event must not keep the
// object it reached alive.
TablePtr storedTouch(const TablePtr& event);

// What every view of one scroll-view module shares: the one fling and the zoom switch.
struct MapScrollModuleState {
    std::shared_ptr<MapScrollFling> fling = std::make_shared<MapScrollFling>();
    bool zoomOn = true;
};

// The mechanics both scroll views are made of, over a caller's display group (the map) seen
// through a window (the scroll borders, content coordinates): clamped moves, sliders that follow
// them, the two-finger zoom about the window's centre with its edge snap and rebuilt sliders,
// slider drags, the pinch step, the fling and the 25-frame focus move.
//
// The view's fields live where callers read them: on the map (scrollBorders, xOffset, yOffset,
// xProportion, yProportion, the tracks, sliders and arrows, hitArea, mapControl, barControl, and
// focusMove and stopFocusMove while a focus move runs) and on the hit area (numTouches, touches).
// The map's operations are functions on the map that own the view; the view holds the map
// weakly. Once the map has gone or been removed, or the view has been cleaned, every operation
// does nothing.
class MapScrollBase : public Object {
public:
    static constexpr double kPinchThreshold = 1.1;
    static constexpr double kZoomIn = 1.05;
    static constexpr double kZoomOut = 2 - kZoomIn;
    static constexpr int kFocusFrames = 25;

    ~MapScrollBase() override;

    // Scales the map about the window's centre within the view's rule, then snaps it to the
    // window's edges and rebuilds the sliders.
    void zoom(double factor);
    virtual void hideBars() = 0;
    virtual void showBars() = 0;
    void enableMapControl();
    void disableMapControl();
    void enableBarControl();
    void disableBarControl();
    // The module-wide zoom switch: an unset flag switches pinching off for every view.
    void canZoom(const Value& flag);
    // The sliders' touch handlers; both consume their events.
    bool sideSliderControl(const TablePtr& event);
    bool bottomSliderControl(const TablePtr& event);
    bool isFocusMoving() const { return static_cast<bool>(focus_); }

    // The map while the view works on it, else null.
    platform::GroupPtr map() const;
    platform::Bounds borders() const;
    double xOffset() const { return field("xOffset").toNumber().value_or(0); }
    double yOffset() const { return field("yOffset").toNumber().value_or(0); }
    std::shared_ptr<platform::DisplayObject> hitArea() const { return fieldObject("hitArea"); }
    double numTouches() const;

protected:
    MapScrollBase(std::shared_ptr<MapScrollModuleState> module, const platform::GroupPtr& map,
                  TablePtr scrollBorders, BarOptions options);

    // --- Hooks of the views ---
    // Every scroll (drag, fling frame, focus step, slider drag); false when it could not run.
    virtual bool scroll(double dx, double dy) = 0;
    // The new scales of a zoom by `factor`; `map` is the map's bounds on screen before it.
    virtual void zoomScales(double factor, const platform::Bounds& map, double& sx,
                            double& sy) const = 0;
    // After the sliders followed a move, and after a zoom rebuilt them.
    virtual void slidersMoved() {}
    virtual void zoomed() {}
    // The hit area's touch handler; true consumes the event.
    virtual bool hitAreaTouch(const TablePtr& event) = 0;
    // What a fling does once it has slowed down (by default it ends).
    virtual void flingSlowed();
    // Listeners and timers of the view itself, dropped with it.
    virtual void dropOwnResources() {}

    // --- The map's fields ---
    Value field(const char* name) const;
    void setField(const char* name, const Value& value);
    std::shared_ptr<platform::DisplayObject> fieldObject(const char* name) const;
    // Puts an operation on the map: a function that owns the view and ignores the map argument.
    void setOperation(const char* name,
                      std::function<Value(MapScrollBase& view, const Args& args)> operation);
    // Whether the view still works: the map there and not removed, the view not cleaned.
    bool isLive() const;
    // The map's bounds on screen, empty once it has gone.
    platform::Bounds mapBounds() const;

    // --- Building ---
    struct ViewGroups {
        platform::GroupPtr view;
        platform::GroupPtr mask;  // holds the view group; null without a mask file
    };
    // The view group, in a mask group when the options name a mask file; the outer one goes to
    // the top of the map's parent (the stage when it has none) and the map into the view group.
    ViewGroups makeViewGroups(const TablePtr& maskOptions);
    // The bitmap mask of the options on the view group, at (centerX, centerY).
    static void applyMask(const ViewGroups& groups, const TablePtr& maskOptions);
    void makeHitArea(const platform::GroupPtr& into);
    // The tracks, the sliders over them and the arrows, in that order, into `parent`; returns
    // whether each track is an image (bottom, side).
    std::pair<bool, bool> makeBars(const platform::GroupPtr& parent);
    // The shared operations, onto the map.
    void installOperations();
    // Follows the map's removal and sets its reference point to its centre.
    void finishConstruction();
    const BarOptions& barOptions() const { return options_; }

    // --- Moves ---
    // The move cut so that no edge of the map comes inside the window.
    std::pair<double, double> clamp(double dx, double dy, const platform::Bounds& map) const;
    // Moves the map, adds the move to the offsets and lets the sliders follow. `mapSize` is the
    // map's size on screen when the caller has measured it (a move does not change it).
    void applyMove(double dx, double dy, std::optional<platform::Point> mapSize = std::nullopt);
    void setProportions();

    // --- Touches ---
    TablePtr touches() const;
    void setNumTouches(double count);
    bool isStored(const TablePtr& event) const;
    void forgetTouch(const TablePtr& event);
    // Rule "began": drag position, the touch's focus, press time, count and stored event. The
    // fling is stopped by the caller, each view in its own way.
    void beginTouch(const TablePtr& event);
    void storeTouch(const TablePtr& event);
    void releaseFocus(const TablePtr& event);
    void pinchStep();
    // The drag step of one finger: the difference from the last position, then remembered.
    std::pair<double, double> dragDelta(const TablePtr& event);
    void startFling(const TablePtr& event);
    void stopFling();
    bool zoomSwitch() const;

    // --- Focus move ---
    // Moves the map in 25 frame steps so that the content point comes to the window's centre; it
    // ends earlier when the map's position reaches `early`.
    void startFocusMove(platform::Point content, platform::Point early, Value onFocusEnd);
    void stopFocusMove(bool cancelled);
    // Ends a running focus move at once, leaving the map's focus fields as they are.
    void dropFocusListener();

    // When the map is removed: drops the view's listeners, timers, focus move (without its end
    // callback) and its fling, and takes the view's groups off the display.
    void tearDown();

    std::weak_ptr<MapScrollBase> weakSelf() {
        return std::static_pointer_cast<MapScrollBase>(shared_from_this());
    }

    // Held weakly: a big map's callback slots may hold the map, and the map holds its view.
    std::weak_ptr<MapScrollModuleState> module_;
    std::weak_ptr<platform::Group> map_;
    TablePtr scrollBorders_;
    BarOptions options_;
    std::weak_ptr<platform::Group> outerGroup_;  // the view group, or the mask group
    std::optional<double> lastX_;
    std::optional<double> lastY_;
    std::optional<double> pressTime_;
    std::optional<double> pinchReference_;
    bool cleaned_ = false;

private:
    struct FocusRun {
        platform::Point step;
        platform::Point early;
        int framesLeft = kFocusFrames;
        bool hadBarControl = false;
        bool hadMapControl = false;
        Value onFocusEnd;
        FunctionPtr listener;
    };

    static platform::TouchInput& touchInput();
    static void removeFrameListener(const FunctionPtr& listener);
    static int touchId(const TablePtr& event);
    bool sliderDrag(BarAxis axis, const TablePtr& event);
    void slidersFollow(double dx, double dy, platform::Point mapSize);
    void rebuildSliders();
    void setSliderListeners(bool on);
    void focusFrame();
    std::weak_ptr<const void> flingOwner() const;

    FunctionPtr hitAreaListener_;
    FunctionPtr sideSliderListener_;
    FunctionPtr bottomSliderListener_;
    FunctionPtr finalizeListener_;
    std::shared_ptr<FocusRun> focus_;
};

}  // namespace gv
