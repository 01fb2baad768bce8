#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Bitmap.hpp"
#include "platform/web/PageCheck.hpp"

namespace platform {

class FontRegistry;
class PageCanvas;
class PageFonts;
class Runtime;

// Where a page's pictures come from: asked for by address while the page is read, they may
// arrive later (the page is then laid out again).
class PageImages {
public:
    virtual ~PageImages() = default;
    virtual void request(const std::string& url) = 0;
    // The picture once it has arrived; null before, and when it could not be had.
    virtual BitmapPtr picture(const std::string& url) const = 0;
};

// What every page shares: the user-agent style sheet, read once, and the fonts. A runtime
// service.
class PageEngine {
public:
    explicit PageEngine(Runtime& runtime);
    ~PageEngine();
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    PageFonts& fonts();

private:
    friend class HtmlPage;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One page read and styled, laid out at a width: HTML and CSS without scripts, forms, frames or
// external style sheets. Coordinates are CSS pixels from the page's top-left corner.
class HtmlPage {
public:
    // Reads the page; nothing, and the reason in `refusal`, for a page beyond the limits.
    static std::unique_ptr<HtmlPage> create(PageEngine& engine, std::string_view html,
                                            const std::string& address, PageImages& images,
                                            std::string* refusal, const PageLimits& limits = {});
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // Lays the page out for a viewport of that size.
    void layout(int viewportWidth, int viewportHeight);
    int height() const;
    int width() const;

    // Paints the part of the page from `scrollY` down into the canvas, at `scale` canvas pixels
    // per CSS pixel.
    void paint(PageCanvas& canvas, double scale, double scrollY) const;

    // The address of the link at a point of the page, resolved against the page's address.
    std::optional<std::string> linkAt(double x, double y) const;
    const std::string& address() const;

private:
    struct Impl;
    explicit HtmlPage(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
