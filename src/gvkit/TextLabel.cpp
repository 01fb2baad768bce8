/*
 * Builds a label from one text and, if asked, a darker copy beneath it, both placed by their
 * centres. The options are read once, in build; afterwards only the text and its colour change.
 * Alignment depends on the measured width, so place has to run after every change of text.
 */
#include "gvkit/TextLabel.hpp"

#include "gvkit/GVUI.hpp"

namespace gv {

std::shared_ptr<TextLabel> TextLabel::create(const TablePtr& options) {
    auto label = std::shared_ptr<TextLabel>(new TextLabel());
    label->build(options);
    return label;
}

void TextLabel::build(const TablePtr& options) {
    const auto bounds = options->table("bounds");
    boundsX_ = bounds ? bounds->numberOr(1, 0) : 0;
    boundsY_ = bounds ? bounds->numberOr(2, 0) : 0;
    boundsWidth_ = bounds ? bounds->numberOr(3, 0) : 0;
    align_ = options->stringOr("align", "center");
    shadowOffsetY_ = options->numberOr("shadowOffSetY", 1);
    const auto colour = colourOption(options->get("textColor"), {255, 255, 255, 255});
    auto makeText = [&](const platform::Colour& tint) {
        platform::TextOptions made;
        const Value text = options->get("text");
        made.text = text.describe();
        made.font = options->stringOr("font", platform::kSystemFontBold);
        made.fontSize = options->numberOr("size", 20);
        auto result = platform::Text::create(std::move(made));
        result->setFillColour(tint.r, tint.g, tint.b, tint.a);
        return result;
    };
    if (options->truthy("shadow")) {
        // Picks the shadow's alpha by the mean of the colour's components: white (255) gets 128,
        // while a grey of 100 gets a faint 20. A mean of exactly 127 counts as dark.
        const bool bright = (colour.r + colour.g + colour.b) / 3 > 127;
        shadow_ = makeText({0, 0, 0, bright ? 128.0 : 20.0});
        // Inserted before the text, so that it lies underneath.
        insert(shadow_);
    }
    text_ = makeText(colour);
    insert(text_);
    place();
}

// Gives the x of the text's centre. For bounds starting at 10 and 100 wide, a text 40 wide lands
// at 30 for left, 90 for right and 60 for center, which is also the result for an unknown
// alignment.
double TextLabel::alignedX(const platform::Text& text) const {
    if (align_ == "left") return boundsX_ + text.width() / 2;
    if (align_ == "right") return boundsX_ + boundsWidth_ - text.width() / 2;
    return boundsX_ + boundsWidth_ / 2;
}

void TextLabel::place() {
    if (shadow_) shadow_->setPosition(alignedX(*shadow_), boundsY_ + shadowOffsetY_);
    text_->setPosition(alignedX(*text_), boundsY_);
}

// An absent text leaves the label as it is; an empty string clears it.
void TextLabel::setText(const std::optional<std::string>& text) {
    if (!text) return;
    text_->setText(*text);
    if (shadow_) shadow_->setText(*text);
    place();
}

void TextLabel::setTextColor(std::optional<double> red, std::optional<double> green,
                             std::optional<double> blue, std::optional<double> alpha) {
    text_->setFillColour(red.value_or(255), green.value_or(255), blue.value_or(255),
                         alpha.value_or(255));
}

}  // namespace gv
