#pragma once

#include <memory>
#include <optional>

#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"

namespace platform {

// The widget library's scroll view: a window of `width` x `height` at (`left`, `top`) onto a
// content group that the finger drags. Options: `scrollWidth`, `scrollHeight` (the content's
// extent; the window's size when absent), `horizontalScrollDisabled`, `verticalScrollDisabled`,
// `hideBackground`, `bgColor` (white), `maskFile` (a bitmap mask over the window; without one the
// content is not clipped), `listener` (called with every touch event of the view). Objects
// inserted into the view go into its content group.
class ScrollView : public Group {
public:
    static std::shared_ptr<ScrollView> create(const gv::TablePtr& options);

    const GroupPtr& content() const { return content_; }
    void insert(const DisplayObjectPtr& child) override;
    void insert(std::size_t index, const DisplayObjectPtr& child) override;

    // The content's offset: 0, 0 at rest, negative once scrolled right or down.
    Point getContentPosition() const { return Point{content_->x(), content_->y()}; }
    // Moves the content to an offset, kept within the scroll limits.
    void scrollToPosition(double x, double y);
    double viewWidth() const { return width_; }
    double viewHeight() const { return height_; }

private:
    ScrollView() = default;
    void build(const gv::TablePtr& options);
    gv::Value onTouch(const gv::TablePtr& event);

    GroupPtr content_;
    std::shared_ptr<Rect> background_;
    double width_ = 0, height_ = 0;
    double scrollWidth_ = 0, scrollHeight_ = 0;
    bool horizontal_ = true, vertical_ = true;
    std::optional<int> touchId_;
    Point touchStart_, contentStart_;
};

}  // namespace platform
