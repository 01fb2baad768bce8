#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace platform {

// A display group: draws its children in order (the last on top). Indexes are 1-based, as the
// library's tables count. Inserting an object that has a parent moves it here.
class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create() { return std::shared_ptr<Group>(new Group()); }

    // Inserts on top, or at a 1-based position (clamped to 1..numChildren + 1).
    virtual void insert(const DisplayObjectPtr& child);
    virtual void insert(std::size_t index, const DisplayObjectPtr& child);
    // Takes a child out without marking it removed; false when it is not a child.
    bool remove(const DisplayObject& child);
    // Removes (and marks removed) the child at a 1-based position.
    void removeChild(std::size_t index);

    std::size_t numChildren() const { return children_.size(); }
    // The child at a 1-based position, empty outside 1..numChildren.
    DisplayObjectPtr child(std::size_t index) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    std::optional<std::size_t> indexOf(const DisplayObject& child) const;
    // Moves a child to a 1-based position.
    void moveChild(const DisplayObject& child, std::size_t index);

    // The union of the children's boxes, in this group's frame.
    Bounds localBounds() const override;
    gv::Value get(std::string_view name) const override;

protected:
    Group() { group_ = this; }
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;
    bool keepsAnchorOnResize() const override { return false; }

private:
    std::vector<DisplayObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace platform
