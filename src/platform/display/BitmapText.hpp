#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.hpp"
#include "platform/display/Text.hpp"

namespace platform {

// A text in a bitmap font, centred on its origin with each line centred. The desktop ships no
// bitmap fonts: the text is drawn with the font registry's font of that name (the system font
// when it has none). The character spacing and space width of the font are kept for callers.
class BitmapText : public Group {
public:
    struct Options {
        std::string fontName;
        double x = 0;
        double y = 0;
        std::string text;
        std::optional<double> charSpacing;
        std::optional<double> spaceWidth;
        double fontSize = 20;
    };

    static std::shared_ptr<BitmapText> create(Options options);

    void setText(const std::string& text);
    const std::string& text() const { return options_.text; }
    // Scales the characters (not the object).
    void setTextScale(double scale);
    double textScale() const { return textScale_; }
    const std::string& fontName() const { return options_.fontName; }
    const std::optional<double>& charSpacing() const { return options_.charSpacing; }
    const std::optional<double>& spaceWidth() const { return options_.spaceWidth; }

private:
    BitmapText() = default;

    Options options_;
    TextPtr glyphs_;
    double textScale_ = 1;
};

}  // namespace platform
