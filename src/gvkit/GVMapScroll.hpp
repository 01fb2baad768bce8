#pragma once

#include <memory>
#include <optional>

#include "gvkit/MapScrollBase.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVTimer;
class GVTransition;
class MapScrollOverlay;
class PausableTimer;

// A scroll-and-zoom view over a caller's map: dragged, flung, pinched, read through scroll bars
// that can fade when idle, optionally masked, and optionally under a tap-through overlay that
// lets taps reach the map's own objects while drags and pinches still scroll.
class MapScrollView : public MapScrollBase {
    struct Private {};

public:
    struct ZoomLimits {
        std::optional<double> least;
        std::optional<double> greatest;
    };

    MapScrollView(Private, std::shared_ptr<MapScrollModuleState> module,
                  std::shared_ptr<GVTransition> transitions, std::shared_ptr<GVTimer> timers,
                  const platform::GroupPtr& map, TablePtr scrollBorders, BarOptions options,
                  ZoomLimits limits);
    ~MapScrollView() override;

    static std::shared_ptr<MapScrollView> create(
        std::shared_ptr<MapScrollModuleState> module, std::shared_ptr<GVTransition> transitions,
        std::shared_ptr<GVTimer> timers, const platform::GroupPtr& map, TablePtr scrollBorders,
        BarOptions options, ZoomLimits limits, const TablePtr& maskOptions, bool useOverlay);

    // Both tracks and sliders hidden; shown again: the sliders and each track whose
    // `shouldShow` is set. The arrows stay as they are.
    void hideBars() override;
    void showBars() override;
    // Moves the map in 25 frames so that its point (x, y), in the map's own coordinates, comes
    // to the window's centre; `onFocusEnd` hears {cancelled = true} when a newer move ended it.
    void focusOnPoint(double x, double y, const Value& onFocusEnd = {});
    void focusOnItem(const platform::DisplayObject& item, const Value& onFocusEnd = {});
    void stopFocusMove(bool cancelled) { MapScrollBase::stopFocusMove(cancelled); }
    // Forgets every finger the hit area and the overlay count.
    void resetMapScrollTouches();

    std::shared_ptr<platform::Group> barGroup() const;
    std::shared_ptr<platform::DisplayObject> overlay() const { return fieldObject("overlay"); }

    // The overlay hands events on to the hit area while map control is on.
    void handToHitArea(const TablePtr& event);
    using MapScrollBase::numTouches;

protected:
    bool scroll(double dx, double dy) override;
    void zoomScales(double factor, const platform::Bounds& map, double& sx,
                    double& sy) const override;
    void slidersMoved() override;
    void zoomed() override;
    bool hitAreaTouch(const TablePtr& event) override;
    void dropOwnResources() override;

private:
    void build(const TablePtr& maskOptions, bool useOverlay);
    void installOwnOperations();
    bool fadeEnabled() const;
    void wakeBars();
    void fadeOut();

    std::shared_ptr<GVTransition> transitions_;
    std::shared_ptr<GVTimer> timers_;
    ZoomLimits limits_;
    std::shared_ptr<MapScrollOverlay> overlay_;
};

// The module: views share one fling and one zoom switch.
class GVMapScroll : public Module {
public:
    static constexpr double kFadeInMs = 150;
    static constexpr double kIdleMs = 500;
    static constexpr double kFadeOutMs = 500;

    GVMapScroll(std::shared_ptr<GVTransition> transitions, std::shared_ptr<GVTimer> timers);

    // Equips the map in place: a view group (or a mask group holding it) at the top of the map's
    // parent with the hit area, the map, the bars and the overlay; the map's operations are
    // written onto it. zoomLimits is required: a number (the greatest scale) or {min, max}.
    // Without barOptions the module's defaults apply whole (defaultBarOptions). The view is
    // returned for C++ callers; the map owns it.
    std::shared_ptr<MapScrollView> addMapScrolling(
        const platform::GroupPtr& map, const TablePtr& scrollBorders, const TablePtr& barOptions,
        const TablePtr& maskOptions, const Value& zoomLimits, bool useOverlay = false);

    // {width = 5, customSliderRGB = {175, 175, 175}, xOffset = 0, yOffset = 0, fade = true}
    const TablePtr& defaultBarOptions() const { return defaults_; }
    bool zoomSwitch() const { return state_->zoomOn; }
    bool isFlinging() const { return state_->fling->isRunning(); }

private:
    std::shared_ptr<MapScrollModuleState> state_ = std::make_shared<MapScrollModuleState>();
    std::shared_ptr<GVTransition> transitions_;
    std::shared_ptr<GVTimer> timers_;
    TablePtr defaults_;
};

}  // namespace gv
