/*
 * Builds a window onto a content group and turns finger drags into offsets of that group. Children
 * go into the content group, while the background and the content group are direct children of the
 * view. A drag is one touch: its beginning stores the finger's and the content's positions, its
 * moves set the offset from these, and another phase of the same touch ends it.
 */
#include "platform/widget/ScrollView.hpp"

#include <algorithm>

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"

namespace platform {

// The building step needs an object already owned by a shared_ptr, because it calls
// sharedFromThis(), so it cannot run in the constructor.
std::shared_ptr<ScrollView> ScrollView::create(const gv::TablePtr& options) {
    auto view = std::shared_ptr<ScrollView>(new ScrollView());
    view->build(options ? options : gv::Table::make());
    return view;
}

void ScrollView::build(const gv::TablePtr& options) {
    const auto& m = display::stage().metrics();
    width_ = options->numberOr("width", m.actualContentWidth);
    height_ = options->numberOr("height", m.actualContentHeight);
    // An extent smaller than the window is raised to the window's size, which keeps the lower
    // scroll limit at or below zero, as std::clamp requires.
    scrollWidth_ = std::max(width_, options->numberOr("scrollWidth", width_));
    scrollHeight_ = std::max(height_, options->numberOr("scrollHeight", height_));
    horizontal_ = !options->truthy("horizontalScrollDisabled");
    vertical_ = !options->truthy("verticalScrollDisabled");
    setPosition(options->numberOr("left", 0), options->numberOr("top", 0));

    // The background also catches the touches on the empty parts of the window.
    background_ = Rect::create(width_, height_);
    background_->setPosition(width_ / 2, height_ / 2);
    background_->setFill(
        Colour::fromList(options->table("bgColor")).value_or(Colour{255, 255, 255, 255}));
    background_->setHitTestable(true);
    if (options->truthy("hideBackground")) background_->setVisible(false);
    Group::insert(background_);
    content_ = Group::create();
    // The qualified call matters: content_ is set by now, so the override would insert the content
    // group into itself.
    Group::insert(content_);

    if (const auto mask = options->string("maskFile")) {
        if (auto made = display::newMask(*mask)) {
            setMask(made);
            setMaskX(width_ / 2);
            setMaskY(height_ / 2);
        }
    }
    if (options->has("listener")) properties()->set("listener", options->get("listener"));

    // The listener is stored on the view itself; a strong pointer in it would keep the view alive
    // forever.
    const std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedFromThis());
    addEventListener("touch", gv::makeFunction([weak](const gv::Args& args) -> gv::Value {
                         auto self = weak.lock();
                         const auto event = gv::arg(args, 0).toTable();
                         return self && event ? self->onTouch(event) : gv::Value();
                     }));
}

void ScrollView::insert(const DisplayObjectPtr& child) {
    if (content_) return content_->insert(child);
    Group::insert(child);
}

void ScrollView::insert(std::size_t index, const DisplayObjectPtr& child) {
    if (content_) return content_->insert(index, child);
    Group::insert(index, child);
}

void ScrollView::scrollToPosition(double x, double y) {
    // With a window 320 wide and an extent of 1000, x stays between -680 and 0. A disabled axis
    // keeps its present offset.
    content_->setPosition(horizontal_ ? std::clamp(x, width_ - scrollWidth_, 0.0) : content_->x(),
                          vertical_ ? std::clamp(y, height_ - scrollHeight_, 0.0) : content_->y());
}

gv::Value ScrollView::onTouch(const gv::TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    const int id = static_cast<int>(event->numberOr("id", 1));
    const Point at{event->numberOr("x", 0), event->numberOr("y", 0)};
    if (phase == "began") {
        touchId_ = id;
        touchStart_ = at;
        contentStart_ = getContentPosition();
        display::stage().touches().setFocus(sharedFromThis(), id);
    } else if (!touchId_ || *touchId_ != id) {
        return {};
    } else if (phase == "moved") {
        // Measuring from the start avoids drift: content at -100 with the finger going from 200 to
        // 150 gives -150, however many moves came between.
        scrollToPosition(contentStart_.x + at.x - touchStart_.x,
                         contentStart_.y + at.y - touchStart_.y);
    } else {
        touchId_.reset();
    }
    // The listener is looked up at each touch, so it can be replaced later, and its result is
    // ignored.
    if (const auto listener = property("listener"); listener.isFunction()) listener.call({event});
    return true;
}

}  // namespace platform
