#pragma once

#include <memory>

#include "platform/display/Group.hpp"

namespace gv {

// The item of a grid cell without an image: never shown nor inserted, it stands at the cell's
// centre (x, y) with the cell's size, and its content bounds are the cell as the grid's group
// places it, so that it leaves the stage with its cell.
class GridPlaceholder : public platform::DisplayObject {
public:
    static std::shared_ptr<GridPlaceholder> create(const platform::GroupPtr& group, double x,
                                                   double y, double width, double height);

    platform::Bounds localBounds() const override {
        return platform::Bounds::centred(width_, height_);
    }
    platform::Bounds contentBounds() const override;
    gv::Value get(std::string_view name) const override;

protected:
    void drawContent(platform::DrawContext&, const platform::Affine&, double) const override {}

private:
    GridPlaceholder() = default;

    std::weak_ptr<platform::Group> group_;
    double width_ = 0, height_ = 0;
};

}  // namespace gv
