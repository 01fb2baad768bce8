/*
 * Gives a cell without an image a place and a size, and works out its content bounds through the
 * grid's group, which it refers to weakly.
 */
#include "gvkit/GridPlaceholder.hpp"

namespace gv {

std::shared_ptr<GridPlaceholder> GridPlaceholder::create(const platform::GroupPtr& group, double x,
                                                         double y, double width, double height) {
    auto placeholder = std::shared_ptr<GridPlaceholder>(new GridPlaceholder());
    placeholder->group_ = group;
    placeholder->width_ = width;
    placeholder->height_ = height;
    placeholder->setPosition(x, y);
    return placeholder;
}

platform::Bounds GridPlaceholder::contentBounds() const {
    const auto group = group_.lock();
    // The local transform applies first, then the group's. Once the group is gone, only the
    // placeholder's own transform is left.
    const platform::Affine toContent =
        group ? group->contentTransform() * localTransform() : localTransform();
    return toContent.apply(localBounds());
}

gv::Value GridPlaceholder::get(std::string_view name) const {
    // The cell's size, whatever the group's scale.
    if (name == "contentWidth") return width_;
    if (name == "contentHeight") return height_;
    return DisplayObject::get(name);
}

}  // namespace gv
