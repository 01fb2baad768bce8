#pragma once

#include <string>
#include <string_view>

#include "platform/render/Bitmap.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// One-line texts measured and drawn as a Text of the same font and size draws them, at the
// output's scale, without making a display object. Sizes are content units.
struct TextLine {
    BitmapPtr picture;  // white on transparent; null for an empty text or a missing font
    double width = 0;
    double height = 0;
};

// Measures many one-line texts of one font and size: the font is looked up once.
class TextMeasure {
public:
    TextMeasure(const std::string& font, double fontSize);
    struct Size {
        double width = 0;
        double height = 0;
    };
    // The size a one-line Text of this text has (an empty one is a line high).
    Size size(std::string_view text) const;
    double width(std::string_view text) const { return size(text).width; }
    double lineHeight() const { return lineHeight_; }

private:
    TTF_Font* font_ = nullptr;
    double scale_ = 1;
    double lineHeight_ = 0;
};

// The width a one-line Text of this font, size and text has.
double measureTextWidth(const std::string& font, double fontSize, std::string_view text);
// The height of a line of the font.
double lineHeight(const std::string& font, double fontSize);
// The line drawn in white.
TextLine renderTextLine(const std::string& font, double fontSize, const std::string& text);

}  // namespace platform
