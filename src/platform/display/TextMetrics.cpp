/*
 * Measures and renders single lines of text through SDL_ttf without a display object. Each entry
 * point gets its font and scale from scaledFont(), works in pixels and divides by that scale to
 * return content units. A missing runtime or font gives zero sizes and no picture.
 */
#include "platform/display/TextMetrics.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/FontRegistry.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// The font at the pixel size a Text of that size uses on the output, and that scale.
struct ScaledFont {
    TTF_Font* font = nullptr;
    double scale = 1;
};

ScaledFont scaledFont(const std::string& name, double fontSize) {
    auto* runtime = Runtime::currentOrNull();
    if (!runtime) return {};
    // The same floor and rounding as in Text::layout(); if they differed, measured widths would no
    // longer match drawn texts.
    const double scale = std::max(0.25, runtime->service<Stage>().metrics().pixelScale);
    const int pixelSize = static_cast<int>(std::lround(fontSize * scale));
    return ScaledFont{runtime->service<FontRegistry>().open(name, pixelSize), scale};
}

}  // namespace

TextMeasure::TextMeasure(const std::string& font, double fontSize) {
    const auto scaled = scaledFont(font, fontSize);
    font_ = scaled.font;
    // The scale is taken once, so a measure kept through a change of the output scale goes on
    // using the old one.
    scale_ = scaled.scale;
    lineHeight_ = font_ ? TTF_FontHeight(font_) / scale_ : 0;
}

TextMeasure::Size TextMeasure::size(std::string_view text) const {
    if (!font_) return {};
    if (text.empty()) return Size{0, lineHeight_};
    int w = 0, h = 0;
    // A string_view need not end in a null character, which SDL_ttf expects, hence the copy.
    const std::string line(text);
    if (TTF_SizeUTF8(font_, line.c_str(), &w, &h) != 0) return {};
    return Size{w / scale_, h / scale_};
}

double measureTextWidth(const std::string& font, double fontSize, std::string_view text) {
    return TextMeasure(font, fontSize).width(text);
}

double lineHeight(const std::string& font, double fontSize) {
    return TextMeasure(font, fontSize).lineHeight();
}

TextLine renderTextLine(const std::string& font, double fontSize, const std::string& text) {
    TextLine line;
    const auto scaled = scaledFont(font, fontSize);
    if (!scaled.font) return line;
    // Kept as the height when the text is empty or its rendering yields no picture.
    line.height = TTF_FontHeight(scaled.font) / scaled.scale;
    if (text.empty()) return line;
    const SDL_Color white{255, 255, 255, 255};
    line.picture = Bitmap::fromSurface(TTF_RenderUTF8_Blended(scaled.font, text.c_str(), white));
    if (!line.picture) return line;
    line.width = line.picture->width() / scaled.scale;
    line.height = line.picture->height() / scaled.scale;
    return line;
}

}  // namespace platform
