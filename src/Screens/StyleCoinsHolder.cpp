#include "Screens/StyleCoinsHolder.hpp"

#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/TextFitting.hpp"

namespace zorvane {

namespace {

std::string textOf(const gv::Value& value) {
    if (value.isString()) return value.asString();
    if (value.isNumber()) return gv::formatNumber(value.asNumber());
    return value.describe();
}

}  // namespace

std::shared_ptr<StyleCoinsHolder> StyleCoinsHolder::create(std::shared_ptr<platform::Image> image,
                                                           const platform::TextOptions& font,
                                                           const platform::Colour& colour,
                                                           double xOffset, double yOffset) {
    auto holder = std::shared_ptr<StyleCoinsHolder>(new StyleCoinsHolder());
    holder->xOffset_ = xOffset;
    holder->yOffset_ = yOffset;
    if (image) {
        image->setPosition(0, 0);
        holder->insert(image);
        holder->image_ = std::move(image);
    }
    // One line of the box's height, so a longer number grows to the right of the same edge
    // instead of wrapping inside the 44 units of the box.
    platform::TextOptions options = font;
    options.text = "";
    options.width = 0;
    options.height = 24;
    holder->text_ = platform::Text::create(options);
    holder->text_->setFillColour(colour.r, colour.g, colour.b, colour.a);
    holder->text_->setReferencePoint(platform::ReferencePoint::CenterLeft);
    holder->insert(holder->text_);
    return holder;
}

void StyleCoinsHolder::setValue(const gv::Value& value) {
    text_->setText(textOf(value));
    text_->setPosition(xOffset_, yOffset_);
    keepOnScreen();
}

void StyleCoinsHolder::keepOnScreen() {
    // The holder hangs a little past the visible right edge, so a long number would run off the
    // screen: from there on it is drawn smaller, keeping its left edge.
    fitTextLeftOf(*text_, game::screen().right - kEdgeMargin);
}

}  // namespace zorvane
