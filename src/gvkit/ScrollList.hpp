#pragma once

#include <memory>
#include <vector>

#include "gvkit/ScrollListContent.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// The item carousel: a group whose first child is the moving content group. Items carry `index`
// (within their section, from 1) and `section` and hear "focus" events with phase "got" or
// "lost". Items can be added and removed later, with or without animation; an animation is a
// function given the item and a completion function that it calls when done.
class ScrollList : public platform::Group {
public:
    static std::shared_ptr<ScrollList> create(std::shared_ptr<ScrollListContent> content);

    const std::shared_ptr<ScrollListContent>& contentGroup() const { return content_; }

    void focusOnItem(const platform::DisplayObjectPtr& item, bool animated = false) {
        content_->focusOnItem(item, animated);
    }
    void focusOnItem(std::size_t index, bool animated = false) {
        content_->focusOnItem(index, animated);
    }
    // Removes the item of that index and section; the followers close the gap. The default
    // animation shrinks the item to nothing in 250 ms.
    void removeItemFromList(double index, double section, bool animated,
                            const Value& removeAnimation = {});
    void removeItemFromList(double index, bool animated, const Value& removeAnimation = {}) {
        removeItemFromList(index, 1, animated, removeAnimation);
    }
    // Inserts the item before the one of that index and section (after the last when there is
    // none); the followers make room. In focus mode the new item then has the focus.
    void addItemToList(double index, double section, const platform::DisplayObjectPtr& item,
                       bool animated, const Value& addAnimation = {});
    void addItemToList(double index, const platform::DisplayObjectPtr& item, bool animated,
                       const Value& addAnimation = {}) {
        addItemToList(index, 1, item, animated, addAnimation);
    }
    std::vector<platform::DisplayObjectPtr> getItems() const { return content_->items(); }
    platform::DisplayObjectPtr getFocusedItem() const { return content_->focusedItem(); }

    gv::Value get(std::string_view name) const override;

private:
    ScrollList() = default;
    // Runs `done` once every slide has ended (at once when there are none).
    class SlideCounter;
    void slide(const platform::DisplayObjectPtr& object, double shift, bool animated,
               const std::shared_ptr<SlideCounter>& counter);
    void removeNow(const platform::DisplayObjectPtr& item, double shift, bool animated);

    std::shared_ptr<ScrollListContent> content_;
};

}  // namespace gv
