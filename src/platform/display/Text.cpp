/*
 * Turns a string into a white picture with SDL_ttf at the output's resolution, then draws it with
 * the fill colour, placed in the text's box. The setters here store an option and mark the picture
 * stale; layout() rebuilds it when a size or a drawing next needs it. Measured sizes are the
 * picture's pixels divided by the output scale, so they stay in content units.
 */
#include "platform/display/Text.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/DrawContext.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// Output pixels per content unit, 1 without a runtime. The floor of 0.25 keeps the divisions by
// the scale in layout() away from zero.
double outputScale() {
    if (auto* runtime = Runtime::currentOrNull()) {
        return std::max(0.25, runtime->service<Stage>().metrics().pixelScale);
    }
    return 1;
}

int ttfAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::shared_ptr<Text> Text::create(TextOptions options) {
    auto text = std::shared_ptr<Text>(new Text());
    text->options_ = std::move(options);
    return text;
}

void Text::setText(const std::string& text) {
    if (text == options_.text) return;
    options_.text = text;
    dirty_ = true;
}

void Text::setFont(const std::string& font) {
    options_.font = font;
    dirty_ = true;
}

void Text::setFontSize(double size) {
    options_.fontSize = size;
    dirty_ = true;
}

void Text::setAlign(TextAlign align) {
    options_.align = align;
    dirty_ = true;
}

void Text::setWidth(double width) {
    options_.width = std::max(0.0, width);
    dirty_ = true;
}

void Text::setHeight(double height) {
    options_.height = std::max(0.0, height);
    dirty_ = true;
}

double Text::width() const {
    if (options_.width > 0) return options_.width;
    layout();
    return textWidth_;
}

double Text::height() const {
    if (options_.height > 0) return options_.height;
    layout();
    return textHeight_;
}

void Text::layout() const {
    const double scale = outputScale();
    // The picture depends on the output scale as well, so a changed scale renders it anew even
    // when no option changed.
    if (!dirty_ && scale == scale_) return;
    // Marked as done before the early returns below: without a font the sizes stay 0 and there is
    // no picture until a setter or a scale change brings another attempt.
    dirty_ = false;
    scale_ = scale;
    picture_.reset();
    textWidth_ = textHeight_ = 0;
    auto* runtime = Runtime::currentOrNull();
    if (!runtime) return;
    // Size 14 at scale 2 opens the font at 28 pixels; a picture 120 pixels wide then counts as 60
    // units.
    const int pixelSize = static_cast<int>(std::lround(options_.fontSize * scale));
    TTF_Font* font = runtime->service<FontRegistry>().open(options_.font, pixelSize);
    if (!font) return;
    if (options_.text.empty()) {
        textHeight_ = TTF_FontHeight(font) / scale;
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (options_.width > 0) {
        // The alignment is a state of the font, not an argument of the render call, so it is set
        // before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, ttfAlign(options_.align));
        // SDL_ttf takes a wrap length of 0 as breaking at newlines only, so a tiny box that rounds
        // to 0 gets 1 pixel instead.
        const auto wrap = static_cast<Uint32>(std::max(1L, std::lround(options_.width * scale)));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, options_.text.c_str(), white, wrap);
    } else {
        surface = TTF_RenderUTF8_Blended(font, options_.text.c_str(), white);
    }
    picture_ = Bitmap::fromSurface(surface);
    if (!picture_) return;
    textWidth_ = picture_->width() / scale;
    textHeight_ = picture_->height() / scale;
}

gv::Value Text::get(std::string_view name) const {
    if (name == "text") return options_.text;
    if (name == "size" || name == "fontSize") return options_.fontSize;
    if (name == "font") return options_.font;
    return DisplayObject::get(name);
}

void Text::set(std::string_view name, const gv::Value& value) {
    if (name == "text") {
        if (value.isString()) return setText(value.asString());
        if (value.isNumber()) return setText(gv::formatNumber(value.asNumber()));
    }
    // A value of another type is not converted here but goes on to DisplayObject::set.
    if ((name == "size" || name == "fontSize") && value.isNumber()) {
        return setFontSize(value.asNumber());
    }
    if (name == "font" && value.isString()) return setFont(value.asString());
    DisplayObject::set(name, value);
}

void Text::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    layout();
    if (!picture_) return;
    const Bounds box = localBounds();
    // The picture sits in the box by the alignment, from the top; the box cuts off what is taller.
    double left = box.xMin;
    // In a box 200 wide, a picture 60 wide starts at -100 for left, -30 for centre and 40 for
    // right alignment.
    if (options_.align == TextAlign::Center) left = -textWidth_ / 2;
    if (options_.align == TextAlign::Right) left = box.xMax - textWidth_;
    if (options_.width <= 0) left = -textWidth_ / 2;
    const double shownHeight = std::min(textHeight_, box.height());
    const Bounds place = Bounds::of(left, box.yMin, left + textWidth_, box.yMin + shownHeight);
    // The region is cut by the same share as the place, so the picture is cropped and not
    // squeezed: 50 high in a box of 30 shows its top 0.6.
    const TextureRegion region{0, 0, 1, textHeight_ > 0 ? shownHeight / textHeight_ : 1};
    if (options_.emboss) {
        const auto shifted = [&](double dy) {
            return Bounds::of(place.xMin, place.yMin + dy, place.xMax, place.yMax + dy);
        };
        context.drawBitmap(toPixels, picture_, shifted(1), region, Colour{255, 255, 255, 150},
                           alpha);
        context.drawBitmap(toPixels, picture_, shifted(-1), region, Colour{0, 0, 0, 150}, alpha);
    }
    context.drawBitmap(toPixels, picture_, place, region, colour_, alpha);
}

}  // namespace platform
