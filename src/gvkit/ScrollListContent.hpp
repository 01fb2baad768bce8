#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"

namespace gv {

// The moving group of a ScrollList: the items in list order, then the group of section headers,
// then an invisible touch surface over all of them. It works along one axis (`orientation` x or
// y); its focus point (centerX, centerY) lies in the list's coordinates.
//
// The surface takes the focus of each touch and consumes its events only once the touch has
// been dragged more than 10 units along the axis, so taps go on to the items beneath. In focus
// mode a release snaps the closest item to the focus point (a quick swipe moves one item
// further); in friction mode the content glides on and slows down, within the list's borders.
class ScrollListContent : public platform::Group {
public:
    static constexpr double kSwipeTimeMs = 500;
    static constexpr double kDragThreshold = 10;
    static constexpr double kFriction = 0.9;
    static constexpr double kStopSpeed = 0.2;
    static constexpr double kFocusMoveMs = 100;
    static constexpr double kSlideMs = 250;

    struct Axis {
        double x = 1;
        double y = 0;
    };
    struct Borders {
        std::optional<double> leading;   // left (top) border
        std::optional<double> trailing;  // right (bottom) border
    };

    // Drags in friction mode stay within the borders of the list's axis; a release glides
    // within the glide borders.
    static std::shared_ptr<ScrollListContent> create(Axis axis, double centerX, double centerY,
                                                     bool frictionMode, Borders dragBorders,
                                                     Borders glideBorders);

    // Gives the focus to an item (or the item at a 1-based index); the list moves so that it
    // stands on the focus point. Nothing happens when it already has the focus.
    void focusOnItem(const platform::DisplayObjectPtr& item, bool animated = false);
    void focusOnItem(std::size_t index, bool animated = false);
    // The first item, else the first header, whose bounds hold the event's point.
    platform::DisplayObjectPtr getItemUnderEvent(const TablePtr& event) const;
    // Focuses the item closest to the focus point, animated, and returns its index (0 when the
    // list holds none).
    std::size_t lockOnClosestItem();
    void lockOnNextItem(std::size_t index, bool forward);

    // Friction mode: glides at the given speeds (units per frame) within the borders.
    void startMovementWithSpeed(double speedX, double speedY, std::optional<double> leading,
                                std::optional<double> trailing);
    void stopMovementWithSpeed();
    bool isGliding() const { return static_cast<bool>(glide_); }
    // Moves by the amounts, cut so that the content does not leave the borders.
    void moveGroup(double moveX, double moveY, std::optional<double> leading,
                   std::optional<double> trailing);

    // The surface's touch listener; true once the touch has become a drag.
    bool touch(const TablePtr& event);

    std::vector<platform::DisplayObjectPtr> items() const;
    std::size_t itemCount() const;
    platform::DisplayObjectPtr focusedItem() const { return focused_.lock(); }
    platform::DisplayObjectPtr lastFocus() const { return lastFocus_.lock(); }
    const std::vector<double>& itemsXPositions() const { return xPositions_; }
    const std::vector<double>& itemsYPositions() const { return yPositions_; }
    const Axis& orientation() const { return axis_; }
    double centerX() const { return centerX_; }
    double centerY() const { return centerY_; }
    double xOffset() const { return xOffset_; }
    double yOffset() const { return yOffset_; }
    bool isFrictionMode() const { return frictionMode_; }
    const platform::GroupPtr& headerGroup() const { return headers_; }
    const std::shared_ptr<platform::Rect>& touchSurface() const { return surface_; }
    bool isDragging() const { return dragging_; }

    gv::Value get(std::string_view name) const override;

    // The extent of an object along the axis and the offset along it.
    double extentOf(const platform::DisplayObject& object) const;
    double axisOffset() const { return xOffset_ * axis_.x + yOffset_ * axis_.y; }
    // A tracked linear tween of position or scale, with a completion.
    void tweenTo(const platform::DisplayObjectPtr& object, double x, double y, double time,
                 std::function<void()> onComplete = {}, const char* xName = "x",
                 const char* yName = "y");

private:
    friend class ScrollList;
    friend class GVScrollList;
    ScrollListContent() = default;

    void setOffsets(double xOffset, double yOffset);
    void recordPosition(const platform::DisplayObject& item);
    void rebuildPositions();
    void makeTouchSurface();
    void moveBy(double moveX, double moveY) { translate(moveX, moveY); }
    void dropFocusForDrag();
    void release(const TablePtr& event);
    void takeFocus(const TablePtr& event);
    void releaseFocus(const TablePtr& event);
    bool dragMoveAllowed(double move) const;
    void glideFrame();

    Axis axis_;
    double centerX_ = 0, centerY_ = 0;
    double xOffset_ = 0, yOffset_ = 0;
    bool frictionMode_ = false;
    Borders dragBorders_;
    Borders releaseBorders_;
    std::vector<double> xPositions_;
    std::vector<double> yPositions_;
    std::weak_ptr<platform::DisplayObject> focused_;
    std::weak_ptr<platform::DisplayObject> lastFocus_;
    platform::GroupPtr headers_;
    std::shared_ptr<platform::Rect> surface_;

    // Touch state.
    std::optional<platform::Point> lastPoint_;
    bool dragging_ = false;
    double touchStart_ = 0;

    // Glide state.
    FunctionPtr glide_;
    double speedX_ = 0, speedY_ = 0;
    Borders glideBorders_;
};

// Writes the list's own fields on an item and reads them back.
void setItemPlace(platform::DisplayObject& item, double index, double section);
double itemIndex(const platform::DisplayObject& item);
double itemSection(const platform::DisplayObject& item);

}  // namespace gv
