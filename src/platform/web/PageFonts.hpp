#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/Bitmap.hpp"

namespace platform {

class FontRegistry;

// A font of a page: its size in CSS pixels (one CSS pixel is one content unit) and face.
struct PageFont {
    int size = 16;
    bool bold = false;
    bool italic = false;
};

struct PageFontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int xHeight = 0;
};

// Measures and draws the texts of pages in the platform's fonts (the system font and its bold
// face; italics are slanted). Widths and pictures are kept, as pages draw the same words again
// on every repaint.
class PageFonts {
public:
    explicit PageFonts(FontRegistry& registry) : registry_(registry) {}

    PageFontMetrics metrics(const PageFont& font);
    // The width of a text in CSS pixels.
    int textWidth(const PageFont& font, const std::string& text);
    // The text drawn in white at `scale` output pixels per CSS pixel; null for an empty text.
    BitmapPtr textPicture(const PageFont& font, double scale, const std::string& text);

private:
    static std::string key(const PageFont& font, int pixelSize, const std::string& text);

    FontRegistry& registry_;
    std::unordered_map<std::string, int> widths_;
    std::unordered_map<std::string, BitmapPtr> pictures_;
    std::size_t pictureBytes_ = 0;
};

}  // namespace platform
