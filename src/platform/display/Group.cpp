/*
 * Keeps an ordered list of children and the link from each child back to its group. Insertion
 * detaches a child from its old parent before linking it here, so the list and the parent link
 * change together. Bounds and drawing walk the same list, which makes its order the stacking
 * order.
 */
#include "platform/display/Group.hpp"

#include <algorithm>

#include "platform/core/Errors.hpp"

namespace platform {

// The qualified call skips virtual dispatch: a subclass's indexed override is not run from here.
void Group::insert(const DisplayObjectPtr& child) {
    Group::insert(children_.size() + 1, child);
}

void Group::insert(std::size_t index, const DisplayObjectPtr& child) {
    if (!child) return;
    // Walks from this group up to the root, so inserting an ancestor is refused as well, before
    // anything has changed.
    for (const DisplayObject* p = this; p; p = p->parent().get()) {
        gv::check(p != child.get(), "display", "insert", "a group cannot hold itself");
    }
    const auto keep = child;
    if (auto old = child->parent()) old->remove(*child);
    // Clamped after the detach, since a child already in this group has just shortened the list:
    // with three children, insert(4, first) becomes position 3.
    index = std::clamp<std::size_t>(index, 1, children_.size() + 1);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index - 1), child);
    child->parent_ = std::static_pointer_cast<Group>(sharedFromThis());
    child->removed_ = false;
}

bool Group::remove(const DisplayObject& child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return false;
    (*it)->parent_.reset();
    children_.erase(it);
    return true;
}

void Group::removeChild(std::size_t index) {
    if (auto c = child(index)) c->removeSelf();
}

DisplayObjectPtr Group::child(std::size_t index) const {
    // Index 0 must be caught here, as index - 1 would wrap around.
    if (index < 1 || index > children_.size()) return nullptr;
    return children_[index - 1];
}

std::optional<std::size_t> Group::indexOf(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return i + 1;
    }
    return std::nullopt;
}

void Group::moveChild(const DisplayObject& child, std::size_t index) {
    const auto at = indexOf(child);
    if (!at) return;
    auto keep = children_[*at - 1];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*at - 1));
    // The position counts in the list without the child: moving A to 2 in A, B, C gives B, A, C.
    index = std::clamp<std::size_t>(index, 1, children_.size() + 1);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index - 1), std::move(keep));
}

Bounds Group::localBounds() const {
    Bounds box;
    for (const auto& c : children_) box.include(c->localTransform().apply(c->localBounds()));
    return box;
}

gv::Value Group::get(std::string_view name) const {
    if (name == "numChildren") return numChildren();
    return DisplayObject::get(name);
}

void Group::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    for (const auto& c : children_) c->draw(context, toPixels, alpha);
}

}  // namespace platform
