#pragma once

#include <memory>
#include <optional>

#include "gvkit/MapScrollBase.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// The movement callbacks of the big-map module, in the order addMapScrolling takes them. Each
// callback is called with its params alone and lets the movement happen by returning true. A
// params "table" may also be a display object, whose fields are its property table (a group
// manager passes itself).
struct BigMapCallbacks {
    Value onStartMoving;
    Value onStartMovingParams;
    Value onMoving;
    Value onMovingParams;
    Value onStopMoving;
    Value onStopMovingParams;
};

// What every big-map view shares: the fling, the zoom switch and the callbacks of the latest
// construction.
struct BigMapModuleState : MapScrollModuleState {
    BigMapCallbacks callbacks;
};

// The big-map scroll view: the mechanics of the scroll-and-zoom view for maps whose content the
// caller creates and destroys while it scrolls. Every start, step and stop of a movement asks the
// module's callbacks first; the hit area never consumes a touch and first hands it to the map's
// own `touch` operation. Drawn tracks are grey and shown; there is no fading, overlay, least zoom
// or suspend handling.
class BigMapScrollView : public MapScrollBase {
    struct Private {};

public:
    BigMapScrollView(Private, std::shared_ptr<BigMapModuleState> module,
                     const platform::GroupPtr& map, TablePtr scrollBorders, BarOptions options,
                     std::optional<double> maxZoom);

    static std::shared_ptr<BigMapScrollView> create(std::shared_ptr<BigMapModuleState> module,
                                                    const platform::GroupPtr& map,
                                                    TablePtr scrollBorders, BarOptions options,
                                                    std::optional<double> maxZoom,
                                                    const TablePtr& maskOptions);

    // Tracks, sliders and arrows together.
    void hideBars() override;
    void showBars() override;
    // Moves the map in 25 frames so that the content point (x, y) comes to the window's centre.
    void focusOnPoint(double x, double y);
    void focusOnItem(const platform::DisplayObject& item);
    void stopFocusMove() { MapScrollBase::stopFocusMove(false); }
    // Unhooks the view (its hit area, focus move and the module's fling); call it before
    // removing the map. The view takes no further calls.
    void cleanMapScrolling();
    // Puts the map so that its point (x, y), from its top-left corner in screen units, lies at
    // the centre of a window of the borders' size at the screen's top-left corner; the point is
    // first clamped in place so that the window stays on the map. Returns the point.
    TablePtr setNewCenterPoint(const TablePtr& point);
    // Inserts the object into the map at the point, kept inside the map's extent (its getWidth
    // and getHeight when it has them) whenever it fits, then moved by the offset.
    void insertObjectAt(const platform::DisplayObjectPtr& object, const TablePtr& point,
                        const TablePtr& offset = nullptr);

protected:
    bool scroll(double dx, double dy) override;
    void zoomScales(double factor, const platform::Bounds& map, double& sx,
                    double& sy) const override;
    bool hitAreaTouch(const TablePtr& event) override;
    void flingSlowed() override;

private:
    void build(const TablePtr& maskOptions);
    void installOwnOperations();
    void gatedFlingStop();
    void gatedFlingStart(const TablePtr& event);

    std::weak_ptr<BigMapModuleState> state_;
    std::optional<double> maxZoom_;
};

// The module: its views share one fling, one zoom switch and the six callback slots, which every
// construction overwrites.
class GVBigMapScroll : public Module {
public:
    // Equips the map in place and returns the view for C++ callers (the map owns it). A given
    // callback must be a function and its params a table, checked in the order onStartMoving,
    // onStopMoving, onMoving ("onStartMoving must be a function", "onStartMovingParams must be a
    // table" ...). maxZoom, when a number, is the greatest scale.
    std::shared_ptr<BigMapScrollView> addMapScrolling(
        const platform::GroupPtr& map, const TablePtr& scrollBorders, const TablePtr& barOptions,
        const TablePtr& maskOptions, const Value& maxZoom, const BigMapCallbacks& callbacks = {});

    const BigMapCallbacks& callbacks() const { return state_->callbacks; }
    bool zoomSwitch() const { return state_->zoomOn; }
    bool isFlinging() const { return state_->fling->isRunning(); }

private:
    std::shared_ptr<BigMapModuleState> state_ = std::make_shared<BigMapModuleState>();
};

}  // namespace gv
