/*
 * Closes or opens a gap in a list when an item leaves or arrives. Both paths measure a shift, the
 * item's extent plus the axis offset, then change the children, slide what follows and arm a
 * `SlideCounter` whose follow-up runs after the last slide. Item numbers, recorded positions and
 * the touch surface have to change along with the items, because the content's focus search and
 * its touches rely on them. The touch surface must exist before either path runs.
 */
#include "gvkit/ScrollList.hpp"

#include <functional>

namespace gv {

// Counts the slides under way and runs the follow-up once, when the last one has ended.
class ScrollList::SlideCounter {
public:
    explicit SlideCounter(std::function<void()> done) : done_(std::move(done)) {}
    void started() { ++pending_; }
    void finished() {
        --pending_;
        // A slide may end while others are still to be started; until `arm` is called, a count of
        // zero does not mean that all are done.
        if (armed_ && pending_ == 0) runOnce();
    }
    // Every slide has been started: runs the follow-up now when none is under way.
    void arm() {
        armed_ = true;
        if (pending_ == 0) runOnce();
    }

private:
    void runOnce() {
        if (!done_) return;
        // Emptied before the call, so a follow-up that reaches this counter again finds nothing to
        // run.
        auto done = std::move(done_);
        done_ = nullptr;
        done();
    }

    std::function<void()> done_;
    int pending_ = 0;
    bool armed_ = false;
};

std::shared_ptr<ScrollList> ScrollList::create(std::shared_ptr<ScrollListContent> content) {
    auto list = std::shared_ptr<ScrollList>(new ScrollList());
    list->content_ = std::move(content);
    list->insert(list->content_);
    return list;
}

// Moves the object along the list axis, towards the start when `shift` is negative. Moves without
// animation do not enter the counter, so with those alone the follow-up runs directly from `arm`.
void ScrollList::slide(const platform::DisplayObjectPtr& object, double shift, bool animated,
                       const std::shared_ptr<SlideCounter>& counter) {
    const auto& axis = content_->orientation();
    const double x = object->x() + shift * axis.x;
    const double y = object->y() + shift * axis.y;
    if (!animated) {
        object->setPosition(x, y);
        return;
    }
    counter->started();
    content_->tweenTo(object, x, y, ScrollListContent::kSlideMs,
                      [counter] { counter->finished(); });
}

void ScrollList::removeItemFromList(double index, double section, bool animated,
                                    const Value& removeAnimation) {
    platform::DisplayObjectPtr item;
    for (const auto& candidate : content_->items()) {
        if (itemIndex(*candidate) == index && itemSection(*candidate) == section) {
            item = candidate;
            break;
        }
    }
    if (!item) return;
    // The gap it leaves is measured before any animation changes its size.
    const double shift = content_->extentOf(*item) + content_->axisOffset();
    // Cleared without a "lost" event; otherwise the next focus change would still treat the
    // removed item as the previous focus.
    if (content_->focusedItem() == item) content_->focused_.reset();
    if (!animated) {
        removeNow(item, shift, false);
        return;
    }
    // Weak references keep a late animation from prolonging the life of the list or the item. A
    // custom animation has to call this function, since the item stays in the list until then.
    auto completion = makeProcedure(
        [weak = std::weak_ptr<ScrollList>(std::static_pointer_cast<ScrollList>(shared_from_this())),
         weakItem = std::weak_ptr<platform::DisplayObject>(item), shift](const Args&) {
            auto self = weak.lock();
            auto removed = weakItem.lock();
            if (self && removed) self->removeNow(removed, shift, true);
        });
    if (removeAnimation.isFunction()) {
        removeAnimation.call({Value(item), Value(completion)});
    } else {
        content_->tweenTo(
            item, 0, 0, ScrollListContent::kSlideMs, [completion] { (*completion)({}); }, "xScale",
            "yScale");
    }
}

// Takes the item out and pulls the rest back by `shift`. Position, index and section are read
// first, because the position is lost with `removeSelf`. An item no longer among the items is
// ignored, so a completion called twice removes it once.
void ScrollList::removeNow(const platform::DisplayObjectPtr& item, double shift, bool animated) {
    const auto position = content_->indexOf(*item);
    if (!position || *position > content_->itemCount()) return;
    const double index = itemIndex(*item);
    const double section = itemSection(*item);
    const auto& axis = content_->orientation();
    const auto followers = content_->items();
    item->removeSelf();

    auto counter =
        std::make_shared<SlideCounter>([weak = std::weak_ptr<ScrollListContent>(content_)] {
            if (auto content = weak.lock()) content->lockOnClosestItem();
        });
    // `position` counts from 1 and `followers` from 0, so the walk begins just after the removed
    // item: position 2 starts at the third item. Followers in other sections slide too but keep
    // their index.
    for (std::size_t i = *position; i < followers.size(); ++i) {
        const auto& follower = followers[i];
        slide(follower, -shift, animated, counter);
        if (itemSection(*follower) == section && itemIndex(*follower) >= index) {
            setItemPlace(*follower, itemIndex(*follower) - 1, section);
        }
    }
    const auto& headers = content_->headerGroup()->children();
    // Headers count from 0 here, so this section's header and those before it stay: for section 1
    // the second header is the first to move.
    for (std::size_t s = static_cast<std::size_t>(section); s < headers.size(); ++s) {
        slide(headers[s], -shift, animated, counter);
    }

    auto& xs = content_->xPositions_;
    auto& ys = content_->yPositions_;
    // The recorded positions take their final values at once, even while slides run. With items at
    // 50, 160 and 270 and a shift of 110, removing the second leaves 50 and 160.
    const auto dropped = static_cast<std::ptrdiff_t>(*position - 1);
    if (dropped < static_cast<std::ptrdiff_t>(xs.size())) {
        xs.erase(xs.begin() + dropped);
        ys.erase(ys.begin() + dropped);
        for (auto i = static_cast<std::size_t>(dropped); i < xs.size(); ++i) {
            xs[i] -= shift * axis.x;
            ys[i] -= shift * axis.y;
        }
    }

    // The surface keeps its leading edge.
    const auto& surface = content_->touchSurface();
    // For a shift of 110, a surface 320 wide centred at 160 becomes 210 wide centred at 105, and
    // its left edge is still 0.
    surface->setWidth(surface->width() - shift * axis.x);
    surface->setHeight(surface->height() - shift * axis.y);
    surface->translate(-shift / 2 * axis.x, -shift / 2 * axis.y);

    counter->arm();
}

void ScrollList::addItemToList(double index, double section, const platform::DisplayObjectPtr& item,
                               bool animated, const Value& addAnimation) {
    if (!item) return;
    const auto& axis = content_->orientation();
    const auto items = content_->items();
    platform::DisplayObjectPtr place;
    for (const auto& candidate : items) {
        const double i = itemIndex(*candidate), s = itemSection(*candidate);
        // When the section ends before this index, the first item of the next section marks the
        // place, so the new item still lands at the end of its own section.
        if ((i == index && s == section) || (i == 1 && s == section + 1)) {
            place = candidate;
            break;
        }
    }
    const double extent = content_->extentOf(*item);
    double x = 0, y = 0;
    std::size_t at = items.size() + 1;
    // A place 100 wide centred at 160 starts at 110; a new item 60 wide is then centred at 140 and
    // starts at 110 as well.
    if (place) {
        // Leading edges (left and top) coincide with the item it goes before.
        x = place->x() + (item->contentWidth() - place->contentWidth()) / 2 * axis.x;
        y = place->y() + (item->contentHeight() - place->contentHeight()) / 2 * axis.y;
        at = *content_->indexOf(*place);
    } else {
        double along = extent / 2 + content_->axisOffset();
        if (!items.empty()) {
            const auto& last = items.back();
            // With the last item 100 long and centred at 270, a new one 60 long and an offset of
            // 10, the new centre is 270 + 50 + 30 + 10 = 360.
            along = last->x() * axis.x + last->y() * axis.y + content_->extentOf(*last) / 2 +
                    extent / 2 + content_->axisOffset();
        }
        x = along * axis.x;
        y = along * axis.y;
    }
    content_->insert(at, item);
    item->setPosition(x, y);
    setItemPlace(*item, index, section);

    const double shift = extent + content_->axisOffset();
    // Renumbering waits for the slides, so until then the new item and the one it displaced share
    // an index. The new item is skipped because it already has its number.
    auto counter = std::make_shared<SlideCounter>(
        [weak = std::weak_ptr<ScrollListContent>(content_),
         weakItem = std::weak_ptr<platform::DisplayObject>(item), index, section, shift] {
            auto content = weak.lock();
            if (!content) return;
            const auto added = weakItem.lock();
            for (const auto& other : content->items()) {
                if (other != added && itemSection(*other) == section &&
                    itemIndex(*other) >= index) {
                    setItemPlace(*other, itemIndex(*other) + 1, section);
                }
            }
            const auto& grow = content->orientation();
            const auto& surface = content->touchSurface();
            surface->setWidth(surface->width() + shift * grow.x);
            surface->setHeight(surface->height() + shift * grow.y);
            surface->translate(shift / 2 * grow.x, shift / 2 * grow.y);
            // Read back only now that the items rest; an earlier reading would record points
            // midway through a slide.
            content->rebuildPositions();
        });
    // The following items and the header group make room; headers of this section and the ones
    // before it stay where they were.
    const auto& children = content_->children();
    // `at` counts from 1, so used as an index from 0 it names the child right after the new item.
    for (std::size_t i = at; i < children.size(); ++i) {
        if (children[i] == content_->touchSurface()) continue;
        slide(children[i], shift, animated, counter);
    }
    const auto& headers = content_->headerGroup()->children();
    // The header group's own move carries its headers along, so these are slid back by the same
    // amount: for section 2, headers 1 and 2 stay and the third moves.
    for (std::size_t s = 0; s < headers.size() && static_cast<double>(s + 1) <= section; ++s) {
        slide(headers[s], -shift, animated, counter);
    }
    if (animated && addAnimation.isFunction()) {
        // The completion does nothing, as the follow-up depends on the slides and not on this
        // animation.
        addAnimation.call({Value(item), Value(makeProcedure([](const Args&) {}))});
    }
    counter->arm();
    if (!content_->isFrictionMode()) content_->focusOnItem(item, false);
}

gv::Value ScrollList::get(std::string_view name) const {
    if (name == "contentGroup") return Value(content_);
    return Group::get(name);
}

}  // namespace gv
