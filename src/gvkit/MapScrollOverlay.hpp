#pragma once

#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"

namespace platform {
class Stage;
}

namespace gv {

class MapScrollView;

// The tap-through overlay of a scroll view: an invisible, hit-testable rectangle over the window
// on top of the view group. A single finger's press and release pass on to the map's objects
// beneath while its moves go to the hit area; a second finger makes it replay the first to the
// hit area, so a pinch works even when the first finger landed on an object. Its fields
// `touches` (the fingers it follows) and `firstTouch` live on the rectangle.
//
// It also hears every touch that ends anywhere (one finger less) and the application's suspend
// (every count starts afresh), until it is dropped.
class MapScrollOverlay : public std::enable_shared_from_this<MapScrollOverlay> {
    struct Private {};

public:
    static constexpr double kEdgeMargin = 5;

    // Makes the rectangle on top of `into` and registers the listeners.
    static std::shared_ptr<MapScrollOverlay> create(const std::shared_ptr<MapScrollView>& view,
                                                    const platform::GroupPtr& into);
    MapScrollOverlay(Private, const std::shared_ptr<MapScrollView>& view);
    ~MapScrollOverlay();
    MapScrollOverlay(const MapScrollOverlay&) = delete;
    MapScrollOverlay& operator=(const MapScrollOverlay&) = delete;

    // The overlay's rules; true consumes the event.
    bool touch(const TablePtr& event);
    void resetTouches();
    // Drops the engine-wide listeners.
    void drop();

    std::shared_ptr<platform::DisplayObject> rectangle() const { return rect_.lock(); }

private:
    double count() const;
    void setCount(double count);
    void listen(const platform::GroupPtr& into);
    void lower(const TablePtr& event);
    bool isFirstTouch(const TablePtr& event) const;

    std::weak_ptr<MapScrollView> view_;
    std::weak_ptr<platform::DisplayObject> rect_;
    platform::Bounds bounds_;
    std::weak_ptr<platform::Stage> stage_;
    int observer_ = 0;
    FunctionPtr suspendListener_;
};

}  // namespace gv
