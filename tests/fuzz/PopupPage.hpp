#pragma once

// What the web popup does with a page, for the targets whose readers end in one: the page is
// refused with a reason, or read, laid out in a banner's size, painted and searched for links.
// Any broken promise aborts.

#include <cstdlib>
#include <string>

#include "platform/web/HtmlPage.hpp"
#include "platform/web/PageCanvas.hpp"
#include "support/TestApp.hpp"

namespace fuzz_support {

// The application the pages are read in, made once for the whole run.
inline testing_support::TestApp& popupApp() {
    static testing_support::TestApp app;
    return app;
}

inline void showInPopup(const std::string& html) {
    // Pictures are never there: the renderer must cope with every one missing.
    struct NoPictures : platform::PageImages {
        void request(const std::string&) override {}
        platform::BitmapPtr picture(const std::string&) const override { return nullptr; }
    };
    auto& engine = popupApp().runtime().service<platform::PageEngine>();
    NoPictures pictures;
    std::string refusal;
    const auto page =
        platform::HtmlPage::create(engine, html, "file:///tmp/page.html", pictures, &refusal);
    if (!page) {
        if (refusal.empty()) std::abort();  // a refusal always says why
        return;
    }
    page->layout(320, 50);
    if (page->height() < 0) std::abort();
    platform::PageCanvas canvas(160, 40);
    page->paint(canvas, 0.5, 0);
    for (const double y : {1.0, 25.0}) {
        if (const auto link = page->linkAt(10, y); link && link->empty()) std::abort();
    }
}

}  // namespace fuzz_support
