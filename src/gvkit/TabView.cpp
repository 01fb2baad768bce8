/*
 * Switches tabs by asking a callback for content and, once it delivers, updating the tab looks and
 * swapping what is shown. setContentIndex drives that path through deselectAllButtons and
 * insertTabViewContent, which first removes the previous content. Indexes count from 1; one that
 * matches no tab still reaches the callback.
 */
#include "gvkit/TabView.hpp"

#include <cmath>

#include "gvkit/AutoAlignText.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

std::shared_ptr<TabView> TabView::create(std::size_t contentPosition,
                                         std::size_t buttonPosition) {
    auto view = std::shared_ptr<TabView>(new TabView());
    view->contentView_ = platform::Group::create();
    view->buttonView_ = platform::Group::create();
    view->insert(contentPosition, view->contentView_);
    view->insert(buttonPosition, view->buttonView_);
    return view;
}

std::shared_ptr<StateButton> TabView::tabAt(const Value& index) const {
    const auto n = index.toNumber();
    // With three tabs, 3 gives buttons_[2], while 0, 4 and 2.5 give null. NaN passes both range
    // tests but differs from its own floor, so it is refused before the cast.
    if (!n || *n < 1 || *n > static_cast<double>(buttons_.size()) || *n != std::floor(*n)) {
        return nullptr;
    }
    return buttons_[static_cast<std::size_t>(*n) - 1];
}

void TabView::setContentIndex(const Value& index) {
    if (!contentCallback_.isFunction()) return;
    const Value delivered = contentCallback_.call({index});
    if (!delivered.truthy()) return;
    const auto content = delivered.toObject<platform::DisplayObject>();
    // Comes before the looks change, so a wrong kind of result leaves the selected tab and its
    // content as they were.
    check(content != nullptr, "GVTabView", "setContentIndex",
          "the content callback returned " + GVUtil::injectiveToString(delivered) + " for the tab " +
              GVUtil::injectiveToString(index) + ", expected a display object");
    deselectAllButtons(index);
    // The content already shown stays as it is: replacing it would destroy it.
    if (content != content_) insertTabViewContent(content);
}

void TabView::deselectAllButtons(const Value& index) {
    const auto selected = tabAt(index);
    for (const auto& tab : buttons_) tab->setState(tab == selected);
    // Reorders the drawing only; buttons_ keeps its order, so tab indexes stay valid.
    if (selected) selected->toFront();
}

void TabView::insertTabViewContent(const platform::DisplayObjectPtr& content) {
    if (!content) return;
    // Content that is already shown is only placed again, because removing it would destroy it.
    if (content != content_) removeTabViewContent();
    // Set before the position, since the coordinates place the reference point.
    if (!ignoreReferencePoint_) content->setReferencePoint(platform::ReferencePoint::TopLeft);
    content->setPosition(0, 0);
    contentView_->insert(content);
    content_ = content;
}

void TabView::removeTabViewContent() {
    if (!content_) return;
    content_->removeSelf();
    content_.reset();
}

Value TabView::get(std::string_view name) const {
    if (name == "contentView") return Value(contentView_);
    if (name == "buttonView") return Value(buttonView_);
    if (name == "content") return content_ ? Value(content_) : Value();
    if (name == "contentCallback") return contentCallback_;
    if (name == "ignoreReferencePoint") return ignoreReferencePoint_;
    if (name == "buttons") {
        // A new table is built for each read, so changing it does not alter the tab list.
        auto list = Table::make();
        for (const auto& tab : buttons_) list->append(Value(tab));
        return list;
    }
    return Group::get(name);
}

void TabView::set(std::string_view name, const Value& value) {
    if (name == "contentCallback") {
        contentCallback_ = value;
    } else if (name == "ignoreReferencePoint") {
        ignoreReferencePoint_ = value.truthy();
    } else {
        Group::set(name, value);
    }
}

}  // namespace gv
