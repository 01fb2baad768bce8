// The admob adapter's answers: a body without "<html>" is no ad. Any other becomes the body with
// nothing taken out, only "_disabled" written after viewport names and the host's viewport tag
// after each "<head>"; and the popup copes with the page it becomes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PopupPage.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "gvkit/GVQuorvex/quorvex_admob.hpp"

namespace {

constexpr std::string_view kMark = "_disabled";

// The text with every run of "_disabled" after a "viewport" taken out. A mark cannot overlap
// itself or make a new "viewport" with the text around it, so a page that is a body with marks
// written after its viewports has the body's form; one that lost or changed anything has not.
std::string withoutMarks(std::string_view text) {
    constexpr std::string_view kName = "viewport";
    std::string out;
    std::size_t from = 0;
    for (auto at = text.find(kName); at != std::string_view::npos; at = text.find(kName, from)) {
        out.append(text.substr(from, at + kName.size() - from));
        from = at + kName.size();
        while (text.substr(from, kMark.size()) == kMark) from += kMark.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::popupApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::popupApp();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto page = gv::quorvex_admob::answerPage(body);
    if ((body.find("<html>") == std::string_view::npos) != !page) std::abort();
    if (!page) return 0;
    // Take the head insertions out again, then compare what is left with the body.
    const std::string head =
        "<head>" + gv::Quorvex::viewportMetaTagForPlatform() + "<meta charset='utf-8'>";
    std::string undone = *page;
    gv::replaceAll(undone, head, "<head>");
    if (undone.size() < body.size() || (undone.size() - body.size()) % kMark.size() != 0 ||
        withoutMarks(undone) != withoutMarks(body)) {
        std::abort();
    }
    fuzz_support::showInPopup(*page);
    return 0;
}
