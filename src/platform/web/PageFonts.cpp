/*
 * Measures and draws page text with SDL_ttf, using fonts borrowed from the shared registry. Widths
 * are measured at the font's own size, while pictures are rendered at that size times the scale.
 * Both results are cached under a key of pixel size, style and text, and a cache that reaches its
 * limit is emptied whole. Sizes are clamped before the key is made, so requests that end up at the
 * same size share an entry.
 */
#include "platform/web/PageFonts.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/FontRegistry.hpp"

namespace platform {

namespace {

constexpr std::size_t kMaxWidths = 50000;
constexpr std::size_t kMaxPictureBytes = 16u << 20;
// No canvas is wider: the rest of a longer word could not be seen anyway.
constexpr int kMaxPictureWidth = 4096;

// The first `characters` characters of a UTF-8 text.
std::string leadingCharacters(const std::string& text, int characters) {
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted and the cut
    // never splits one: two characters of "aéb" are its first three bytes.
    std::size_t at = 0;
    for (int seen = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xc0) != 0x80 && seen++ == characters) break;
    }
    return text.substr(0, at);
}

// A font of the registry in the page font's style for the span of one call; the registry shares
// its fonts with the stage's texts, so the style is put back afterwards.
class StyledFont {
public:
    StyledFont(FontRegistry& registry, const PageFont& font, int pixelSize)
        : font_(registry.open(font.bold ? kSystemFontBold : kSystemFont, pixelSize)) {
        // Bold is a font of its own in the registry, but italic is a style set on the shared font,
        // so it must not outlast this object.
        if (font_ && font.italic) TTF_SetFontStyle(font_, TTF_STYLE_ITALIC);
    }
    ~StyledFont() {
        if (font_) TTF_SetFontStyle(font_, TTF_STYLE_NORMAL);
    }
    StyledFont(const StyledFont&) = delete;
    StyledFont& operator=(const StyledFont&) = delete;

    TTF_Font* get() const { return font_; }

private:
    TTF_Font* font_;
};

int clampedSize(int size) {
    return std::clamp(size, 1, 400);
}

}  // namespace

// Gives "16bi|word" for bold italic at 16. The text comes last, so a '|' inside it cannot confuse
// two keys.
std::string PageFonts::key(const PageFont& font, int pixelSize, const std::string& text) {
    std::string out = std::to_string(pixelSize);
    out += font.bold ? 'b' : 'r';
    out += font.italic ? 'i' : 'n';
    out += '|';
    out += text;
    return out;
}

PageFontMetrics PageFonts::metrics(const PageFont& font) {
    const StyledFont styled(registry_, font, clampedSize(font.size));
    PageFontMetrics m;
    if (!styled.get()) return m;
    m.height = TTF_FontHeight(styled.get());
    m.ascent = TTF_FontAscent(styled.get());
    // SDL_ttf gives the descent as a negative offset from the baseline; it is kept here as a
    // positive distance.
    m.descent = -TTF_FontDescent(styled.get());
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics(styled.get(), 'x', &minX, &maxX, &minY, &maxY, &advance) == 0) {
        m.xHeight = maxY;
    } else {
        // A font without a usable 'x' gets half its ascent as an estimate.
        m.xHeight = m.ascent / 2;
    }
    return m;
}

int PageFonts::textWidth(const PageFont& font, const std::string& text) {
    if (text.empty()) return 0;
    const int size = clampedSize(font.size);
    const std::string k = key(font, size, text);
    if (auto it = widths_.find(k); it != widths_.end()) return it->second;
    const StyledFont styled(registry_, font, size);
    int width = 0;
    int height = 0;
    // A missing font or a failed measurement counts as width 0, and that 0 is cached too.
    if (!styled.get() || TTF_SizeUTF8(styled.get(), text.c_str(), &width, &height) != 0) width = 0;
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(k, width);
    return width;
}

BitmapPtr PageFonts::textPicture(const PageFont& font, double scale, const std::string& text) {
    if (text.empty()) return nullptr;
    const int pixelSize = clampedSize(static_cast<int>(std::lround(font.size * scale)));
    const std::string k = key(font, pixelSize, text);
    if (auto it = pictures_.find(k); it != pictures_.end()) return it->second;
    const StyledFont styled(registry_, font, pixelSize);
    if (!styled.get()) return nullptr;
    int extent = 0;
    int count = 0;
    std::string shown = text;
    // The count is how many characters fit in the widest picture; if measuring fails, the whole
    // text is rendered.
    if (TTF_MeasureUTF8(styled.get(), text.c_str(), kMaxPictureWidth, &extent, &count) == 0) {
        shown = leadingCharacters(text, count);
    }
    if (shown.empty()) return nullptr;
    // Rendered in white with the shape in the alpha, so the key needs no colour.
    BitmapPtr picture = Bitmap::fromSurface(
        TTF_RenderUTF8_Blended(styled.get(), shown.c_str(), {255, 255, 255, 255}));
    const std::size_t bytes = picture ? static_cast<std::size_t>(picture->width()) *
                                            static_cast<std::size_t>(picture->height()) * 4
                                      : 0;
    // The byte total must match what the cache holds, so it is reset together with the map before
    // the new picture is added. A null picture adds 0 bytes but is still stored.
    if (pictureBytes_ + bytes > kMaxPictureBytes) {
        pictures_.clear();
        pictureBytes_ = 0;
    }
    pictures_.emplace(k, picture);
    pictureBytes_ += bytes;
    return picture;
}

}  // namespace platform
