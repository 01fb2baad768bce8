/*
 * Parses, lays out and paints HTML pages with litehtml. HtmlPage::create() checks the source,
 * builds the document and refuses pages that nest tables too deeply or cost too much; layout()
 * must then run before sizes, painting or link lookups mean anything. litehtml calls back into
 * PageContainer for fonts, pictures and drawing, and the container reaches the canvas through a
 * PaintTarget that exists just for one paint() call. PageEngine holds the style context and fonts
 * that pages share, so it must outlive them.
 */
#include "platform/web/HtmlPage.hpp"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/display/FontRegistry.hpp"
#include "platform/net/Url.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/web/PageCanvas.hpp"
#include "platform/web/PageFonts.hpp"
#include "platform/web/UserAgentStyle.hpp"

namespace platform {

struct PageEngine::Impl {
    // The master stylesheet is loaded once here and serves every document made with this context.
    explicit Impl(FontRegistry& registry) : fonts(registry) {
        context.load_master_stylesheet(userAgentStyleSheet());
    }
    litehtml::context context;
    PageFonts fonts;
};

PageEngine::PageEngine(Runtime& runtime)
    : impl_(std::make_unique<Impl>(runtime.service<FontRegistry>())) {}

PageEngine::~PageEngine() = default;

PageFonts& PageEngine::fonts() {
    return impl_->fonts;
}

namespace {

// What a paint call draws into: the canvas, its scale and the page's scroll.
struct PaintTarget {
    PageCanvas* canvas;
    double scale;
};

// paint() passes the address of its PaintTarget as litehtml's opaque drawing handle; this turns it
// back.
PaintTarget& targetOf(litehtml::uint_ptr hdc) {
    return *reinterpret_cast<PaintTarget*>(hdc);
}

Colour colourOf(const litehtml::web_color& c) {
    return Colour{static_cast<double>(c.red), static_cast<double>(c.green),
                  static_cast<double>(c.blue), static_cast<double>(c.alpha)};
}

// Both edges are rounded and the size is their difference, so neighbouring boxes meet without gaps
// or overlaps. At scale 1.5, a box at x 1 of width 1 covers pixels 2 to 3, and its neighbour at x
// 2 covers 3 to 5; rounding widths separately would break this.
PixelRect toPixels(const litehtml::position& pos, double scale) {
    const auto edge = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int left = edge(pos.x);
    const int top = edge(pos.y);
    return PixelRect{left, top, edge(pos.x + pos.width) - left, edge(pos.y + pos.height) - top};
}

// What a font handle stands for. Decoration and metrics are kept beside the font because
// draw_text() needs them to place its lines.
struct FontEntry {
    PageFont font;
    unsigned decoration = 0;
    PageFontMetrics metrics;
};

std::string upperCase(std::string text) {
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which bytes of UTF-8 text can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lowerCaseText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Letters cover 1 to 26, so 3 gives "c" and 27 gives "27". Every other numbered style, Roman
// numerals included, comes out as decimal digits.
std::string ordinalMarker(int index, litehtml::list_style_type type) {
    switch (type) {
        case litehtml::list_style_type_lower_alpha:
        case litehtml::list_style_type_lower_latin:
            if (index >= 1 && index <= 26)
                return std::string(1, static_cast<char>('a' + index - 1));
            break;
        case litehtml::list_style_type_upper_alpha:
        case litehtml::list_style_type_upper_latin:
            if (index >= 1 && index <= 26)
                return std::string(1, static_cast<char>('A' + index - 1));
            break;
        default:
            break;
    }
    return std::to_string(index);
}

// The renderer's window on the platform: fonts, pictures, painting into the canvas, the page's
// base address. Scripts, external style sheets and frames are never fetched.
class PageContainer final : public litehtml::document_container {
public:
    // address_ is declared before base_, so the copy is made before the argument is moved from.
    PageContainer(PageFonts& fonts, PageImages& images, std::string address)
        : fonts_(fonts), images_(images), address_(address), base_(std::move(address)) {}

    void setViewport(int width, int height) {
        viewportWidth_ = width;
        viewportHeight_ = height;
    }
    const std::string& address() const { return address_; }
    // A base given with the reference is itself resolved against the page's base first, so a
    // relative one works too.
    std::string resolve(const char* reference, const char* baseUrl = nullptr) const {
        const std::string base = baseUrl && *baseUrl ? resolveUrl(base_, baseUrl) : base_;
        return resolveUrl(base, reference ? reference : "");
    }

    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        FontEntry entry;
        // The family name is ignored: size, weight and slant alone choose the font. Weights from
        // 600 count as bold, and the size is held between 1 and 400.
        entry.font =
            PageFont{std::clamp(size, 1, 400), weight >= 600, italic == litehtml::fontStyleItalic};
        entry.decoration = decoration;
        entry.metrics = fonts_.metrics(entry.font);
        if (fm) {
            fm->height = entry.metrics.height;
            fm->ascent = entry.metrics.ascent;
            fm->descent = entry.metrics.descent;
            fm->x_height = entry.metrics.xHeight;
            // Spaces need drawing only when a line runs under or through them; otherwise the line
            // would break between words.
            fm->draw_spaces = (decoration & (litehtml::font_decoration_underline |
                                             litehtml::font_decoration_linethrough)) != 0;
        }
        fontEntries_.push_back(entry);
        return fontEntries_.size();  // 0 stays "no font"
    }
    // Handles are positions in fontEntries_, so removing one would shift those after it. Entries
    // live as long as the container.
    void delete_font(litehtml::uint_ptr) override {}

    // Measured in page units without the paint scale, so layout does not depend on the canvas
    // resolution.
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        const FontEntry* entry = font(hFont);
        return entry && text ? fonts_.textWidth(entry->font, text) : 0;
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        const FontEntry* entry = font(hFont);
        if (!entry || !text) return;
        PaintTarget& target = targetOf(hdc);
        const Colour colour = colourOf(color);
        // Glyphs are made at the target's scale rather than stretched, while their place comes
        // from the scaled box.
        if (const auto picture = fonts_.textPicture(entry->font, target.scale, text)) {
            const PixelRect place = toPixels(pos, target.scale);
            target.canvas->drawCoverage(*picture, place.x, place.y, colour);
        }
        // Lines thicken with the text: 1 unit up to size 27, 2 from size 28.
        const int thickness = std::max(1, entry->font.size / 14);
        const auto line = [&](int y) {
            const litehtml::position box(pos.x, y, pos.width, thickness);
            target.canvas->fillRect(toPixels(box, target.scale), colour);
        };
        if (entry->decoration & litehtml::font_decoration_underline) {
            // pos.y is the top of the text box, so adding the ascent reaches the baseline and the
            // underline sits one unit below it.
            line(pos.y + entry->metrics.ascent + 1);
        }
        if (entry->decoration & litehtml::font_decoration_linethrough) {
            // Half the x-height above the baseline, through the middle of small letters.
            line(pos.y + entry->metrics.ascent - entry->metrics.xHeight / 2);
        }
        if (entry->decoration & litehtml::font_decoration_overline) line(pos.y);
    }

    // Whole-number arithmetic rounds down: 12 pt gives 16 px, 10 pt gives 13.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        PaintTarget& target = targetOf(hdc);
        const Colour colour = colourOf(marker.color);
        const PixelRect box = toPixels(marker.pos, target.scale);
        switch (marker.marker_type) {
            case litehtml::list_style_type_none:
                return;
            case litehtml::list_style_type_disc:
            case litehtml::list_style_type_square:
                // Discs are drawn as filled squares, like the square style.
                target.canvas->fillRect(box, colour);
                return;
            case litehtml::list_style_type_circle: {
                // The circle style becomes a hollow square of four strips, one page unit thick but
                // at least one pixel.
                const int edge = std::max(1, static_cast<int>(std::lround(target.scale)));
                target.canvas->fillRect({box.x, box.y, box.width, edge}, colour);
                target.canvas->fillRect({box.x, box.y + box.height - edge, box.width, edge},
                                        colour);
                target.canvas->fillRect({box.x, box.y, edge, box.height}, colour);
                target.canvas->fillRect({box.x + box.width - edge, box.y, edge, box.height},
                                        colour);
                return;
            }
            default:
                break;
        }
        const FontEntry* entry = font(marker.font);
        if (!entry) return;
        const std::string text = ordinalMarker(marker.index, marker.marker_type) + ".";
        const auto picture = fonts_.textPicture(entry->font, target.scale, text);
        if (!picture) return;
        // Numbers are aligned by their right and bottom edges, so "9." and "10." end at the same
        // place beside the text.
        const int right = box.x + box.width;
        target.canvas->drawCoverage(*picture, right - picture->width(),
                                    box.y + box.height - picture->height(), colour);
    }

    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
        if (src && *src) images_.request(resolve(src, baseurl));
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override {
        // A picture that is not available yet has size zero, so the page has to be laid out again
        // once it arrives for its box to take the real size.
        sz.width = sz.height = 0;
        if (!src || !*src) return;
        if (const auto picture = images_.picture(resolve(src, baseurl))) {
            sz.width = picture->width();
            sz.height = picture->height();
        }
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        PaintTarget& target = targetOf(hdc);
        const PixelRect clip = toPixels(bg.clip_box, target.scale);
        target.canvas->pushClip(clip);
        target.canvas->fillRect(clip, colourOf(bg.color));
        // The size test also protects drawTiles(), which divides by the tile size and steps by it;
        // zero would never reach the end.
        if (!bg.image.empty() && bg.image_size.width > 0 && bg.image_size.height > 0) {
            if (const auto picture =
                    images_.picture(resolve(bg.image.c_str(), bg.baseurl.c_str()))) {
                drawTiles(target, *picture, bg);
            }
        }
        target.canvas->popClip();
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& pos, bool) override {
        PaintTarget& target = targetOf(hdc);
        const auto side = [&](const litehtml::border& border, litehtml::position box) {
            // Every visible style is painted as a solid strip, and rounded corners are ignored.
            // Left and right are drawn last, so their colours win at the corners.
            if (border.width <= 0 || border.style == litehtml::border_style_none ||
                border.style == litehtml::border_style_hidden) {
                return;
            }
            target.canvas->fillRect(toPixels(box, target.scale), colourOf(border.color));
        };
        side(borders.top, {pos.x, pos.y, pos.width, borders.top.width});
        side(borders.bottom,
             {pos.x, pos.bottom() - borders.bottom.width, pos.width, borders.bottom.width});
        side(borders.left, {pos.x, pos.y, borders.left.width, pos.height});
        side(borders.right,
             {pos.right() - borders.right.width, pos.y, borders.right.width, pos.height});
    }

    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base_url) override {
        // Resolved against the page's own address, not the current base, so a second call replaces
        // the first instead of building on it.
        if (base_url && *base_url) base_ = resolveUrl(address_, base_url);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        switch (tt) {
            case litehtml::text_transform_uppercase:
                text = upperCase(text);
                break;
            case litehtml::text_transform_lowercase:
                text = lowerCaseText(text);
                break;
            case litehtml::text_transform_capitalize:
                if (!text.empty()) {
                    // Only the first byte is changed, so a text that starts with a multi-byte
                    // letter stays as it is.
                    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
                }
                break;
            default:
                break;
        }
    }

    // No style sheet is fetched: a page's look comes from its own style elements only.
    void import_css(litehtml::tstring& text, const litehtml::tstring&,
                    litehtml::tstring&) override {
        text.clear();
    }

    // Boxes that hide their overflow clip what they hold; a direction that is not valid is not
    // clipped.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                  bool valid_y) override {
        // Outside paint() there is no canvas to clip. del_clip() makes the same test, which keeps
        // pushes and pops paired.
        if (!painting_) return;
        // Far beyond the page yet small enough to scale: at scale 4 the full width of 2 * kFar is
        // 134217728, well within an int.
        constexpr int kFar = 1 << 24;
        litehtml::position box = pos;
        if (!valid_x) {
            box.x = -kFar;
            box.width = 2 * kFar;
        }
        if (!valid_y) {
            box.y = -kFar;
            box.height = 2 * kFar;
        }
        painting_->canvas->pushClip(toPixels(box, painting_->scale));
    }
    void del_clip() override {
        if (painting_) painting_->canvas->popClip();
    }
    // The paint in progress, for the clips (which the renderer sets without a target).
    void setPainting(PaintTarget* target) { painting_ = target; }

    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
    }

    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to create its own element for the tag.
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        // Media queries see the viewport as the whole device, so page width and device width
        // agree.
        media.width = media.device_width = viewportWidth_;
        media.height = media.device_height = viewportHeight_;
        media.color = 8;
        media.color_index = 256;
        media.monochrome = 0;
        media.resolution = 96;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }

private:
    const FontEntry* font(litehtml::uint_ptr handle) const {
        // Handles start at 1. Zero and numbers past the list give null, and the callers then draw
        // or measure nothing.
        if (handle == 0 || handle > fontEntries_.size()) return nullptr;
        return &fontEntries_[handle - 1];
    }

    void drawTiles(PaintTarget& target, const Bitmap& picture,
                   const litehtml::background_paint& bg) {
        const int w = bg.image_size.width;
        const int h = bg.image_size.height;
        const auto& clip = bg.clip_box;
        const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                             bg.repeat == litehtml::background_repeat_repeat_x;
        const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                             bg.repeat == litehtml::background_repeat_repeat_y;
        // Finds the last tile edge at or before the clip's start. With origin 10, size 20 and
        // start 75 it takes 3 steps to 70. With origin 50 and start 15 the quotient is -1.75,
        // floored to -2, giving 10; integer division would stop at -1 and leave 15 to 30 bare.
        const auto first = [](int origin, int size, int from, bool repeat) {
            if (!repeat) return origin;
            const int steps =
                static_cast<int>(std::floor((from - origin) / static_cast<double>(size)));
            return origin + steps * size;
        };
        const int x0 = first(bg.position_x, w, clip.x, repeatX);
        const int y0 = first(bg.position_y, h, clip.y, repeatY);
        // A tiny picture repeated over a large box would take many draws; few pages need it.
        constexpr int kMaxTiles = 4096;
        int tiles = 0;
        // On an axis without repetition the end is one past the start, so the loop runs exactly
        // once there.
        for (int y = y0; y < (repeatY ? clip.bottom() : y0 + 1); y += h) {
            for (int x = x0; x < (repeatX ? clip.right() : x0 + 1); x += w) {
                // The whole drawing stops at the limit; the rest of the box keeps its background
                // colour.
                if (++tiles > kMaxTiles) return;
                target.canvas->drawBitmap(picture,
                                          toPixels(litehtml::position(x, y, w, h), target.scale));
            }
        }
    }

    PageFonts& fonts_;
    PageImages& images_;
    std::string address_;
    std::string base_;
    std::vector<FontEntry> fontEntries_;
    PaintTarget* painting_ = nullptr;
    int viewportWidth_ = 320;
    int viewportHeight_ = 480;
};

// What the styled tree holds: the deepest nesting of boxes displayed as tables, and the
// estimated time to lay it out. Walked with a stack of its own.
struct StyledTree {
    int tableNesting = 0;
    double layoutWorkMs = 0;
};

// Visits every element once, carrying depth and table count down from its parent. Siblings do not
// add up: two tables side by side count as 1, a table inside a table's cell as 2.
StyledTree measure(const litehtml::element::ptr& root) {
    struct Visit {
        litehtml::element::ptr element;
        int depth;
        int tables;
    };
    StyledTree tree;
    std::vector<Visit> stack{{root, 0, 0}};
    while (!stack.empty()) {
        // Taken off the stack before children are pushed, since a push may reallocate it.
        Visit visit = std::move(stack.back());
        stack.pop_back();
        if (!visit.element) continue;
        const auto display = visit.element->get_display();
        if (display == litehtml::display_table || display == litehtml::display_inline_table) {
            ++visit.tables;
        }
        // The count was raised above when this element is itself a table, so both the nesting and
        // the work estimate include it.
        tree.tableNesting = std::max(tree.tableNesting, visit.tables);
        tree.layoutWorkMs += layoutWorkMs(visit.depth, visit.tables);
        const auto count = visit.element->get_children_count();
        for (std::size_t i = 0; i < count; ++i) {
            stack.push_back(
                {visit.element->get_child(static_cast<int>(i)), visit.depth + 1, visit.tables});
        }
    }
    return tree;
}

}  // namespace

// The document keeps a pointer to the container, so the container is declared first and destroyed
// last.
struct HtmlPage::Impl {
    Impl(PageFonts& fonts, PageImages& images, const std::string& address)
        : container(fonts, images, address) {}
    PageContainer container;
    litehtml::document::ptr document;
};

HtmlPage::HtmlPage(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HtmlPage::~HtmlPage() = default;

// Returns null on refusal and puts the reason in refusal when one is given. The page keeps
// references to the engine's fonts and to images, so both must outlive it.
std::unique_ptr<HtmlPage> HtmlPage::create(PageEngine& engine, std::string_view html,
                                           const std::string& address, PageImages& images,
                                           std::string* refusal, const PageLimits& limits) {
    const auto refuse = [refusal](std::string reason) {
        if (refusal) *refusal = std::move(reason);
        return nullptr;
    };
    // The renderer reads the page as the check leaves it: its style sheets cleaned.
    PreparedPage prepared;
    // Checked before parsing, so a refused source never reaches the renderer.
    if (auto problem = checkPageSource(html, limits, &prepared)) {
        return refuse(std::move(*problem));
    }
    // The container needs a fixed address because the document points to it; on the heap it stays
    // put while ownership moves to the page.
    auto impl = std::make_unique<Impl>(engine.impl_->fonts, images, address);
    impl->document = litehtml::document::createFromUTF8(prepared.html.c_str(), &impl->container,
                                                        &engine.impl_->context);
    if (!impl->document || !impl->document->root()) return refuse("not a page");
    // Boxes shown as tables are known only after styles are applied, since CSS can turn an element
    // into a table. This is still before layout, the step whose cost is being limited.
    const StyledTree styled = measure(impl->document->root());
    if (styled.tableNesting > limits.maxTableNesting) {
        return refuse("tables nested more than " + std::to_string(limits.maxTableNesting) +
                      " deep");
    }
    // Styling and layout share one budget: estimates of 60 and 50 together exceed a limit of 100
    // although neither does alone.
    if (prepared.styleWorkMs + styled.layoutWorkMs > limits.maxWorkMs) {
        return refuse("too much work to lay out");
    }
    return std::unique_ptr<HtmlPage>(new HtmlPage(std::move(impl)));
}

void HtmlPage::layout(int viewportWidth, int viewportHeight) {
    // The viewport must be set first, because media_changed() reads it back through
    // get_media_features(). Sizes below 1 are raised to 1.
    impl_->container.setViewport(std::max(1, viewportWidth), std::max(1, viewportHeight));
    impl_->document->media_changed();
    impl_->document->render(std::max(1, viewportWidth));
}

int HtmlPage::height() const {
    return impl_->document->height();
}

int HtmlPage::width() const {
    return impl_->document->width();
}

void HtmlPage::paint(PageCanvas& canvas, double scale, double scrollY) const {
    PaintTarget target{&canvas, scale};
    // Scrolling moves by whole page units: a scrollY of 100.4 draws the page 100 units higher.
    const int top = static_cast<int>(std::lround(scrollY));
    // The canvas shows the part of the page from `top` down; the clip is in canvas terms.
    const litehtml::position clip(0, 0, static_cast<int>(std::ceil(canvas.width() / scale)),
                                  static_cast<int>(std::ceil(canvas.height() / scale)));
    // Set for the length of the draw, because clip callbacks get no drawing handle, and cleared
    // after it because the target is a local.
    impl_->container.setPainting(&target);
    impl_->document->draw(reinterpret_cast<litehtml::uint_ptr>(&target), 0, -top, &clip);
    impl_->container.setPainting(nullptr);
}

// The point is in page coordinates, so the caller adds any scroll first.
std::optional<std::string> HtmlPage::linkAt(double x, double y) const {
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    auto element = impl_->document->root()->get_element_by_point(px, py, px, py);
    // The hit is usually something inside the link, such as its text or a picture, so the search
    // climbs through the parents.
    for (; element; element = element->parent()) {
        const char* tag = element->get_tagName();
        if (!tag || std::string_view(tag) != "a") continue;
        const char* href = element->get_attr("href");
        // The nearest anchor decides: one without an href ends the search with no link.
        if (!href) return std::nullopt;
        return impl_->container.resolve(href);
    }
    return std::nullopt;
}

const std::string& HtmlPage::address() const {
    return impl_->container.address();
}

}  // namespace platform
