// The page renderer: any bytes are refused with a reason, or read, laid out, painted and
// searched for links within the time limit of the replay.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/web/HtmlPage.hpp"
#include "platform/web/PageCanvas.hpp"
#include "support/TestApp.hpp"

namespace {

testing_support::TestApp* app = nullptr;

// Pictures are never there: the renderer must cope with every one missing.
struct NoPictures : platform::PageImages {
    void request(const std::string&) override {}
    platform::BitmapPtr picture(const std::string&) const override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static testing_support::TestApp world;
    app = &world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!app) LLVMFuzzerInitialize(nullptr, nullptr);
    const std::string html(reinterpret_cast<const char*>(data), size);
    auto& engine = app->runtime().service<platform::PageEngine>();
    NoPictures pictures;
    std::string refusal;
    const auto page =
        platform::HtmlPage::create(engine, html, "file:///tmp/page.html", pictures, &refusal);
    if (!page) {
        if (refusal.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    page->layout(320, 50);
    if (page->height() < 0) std::abort();
    platform::PageCanvas canvas(160, 40);
    page->paint(canvas, 0.5, 0);
    for (const double y : {1.0, 25.0}) {
        if (const auto link = page->linkAt(10, y); link && link->empty()) std::abort();
    }
    return 0;
}
