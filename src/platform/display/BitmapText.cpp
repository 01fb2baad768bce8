/*
 * Wraps a single Text object in a group, so that the characters can be scaled apart from the
 * group's own position and scale.
 */
#include "platform/display/BitmapText.hpp"

namespace platform {

std::shared_ptr<BitmapText> BitmapText::create(Options options) {
    auto made = std::shared_ptr<BitmapText>(new BitmapText());
    TextOptions text;
    text.text = options.text;
    text.font = options.fontName.empty() ? kSystemFontBold : options.fontName;
    text.fontSize = options.fontSize;
    text.align = TextAlign::Center;
    made->glyphs_ = Text::create(std::move(text));
    made->insert(made->glyphs_);
    made->setPosition(options.x, options.y);
    // Moved last, because the text, font name and position are read from the options above.
    made->options_ = std::move(options);
    return made;
}

void BitmapText::setText(const std::string& text) {
    options_.text = text;
    glyphs_->setText(text);
}

void BitmapText::setTextScale(double scale) {
    textScale_ = scale;
    glyphs_->setScale(scale, scale);
}

}  // namespace platform
