// The madvertise adapter's answers: an empty body is no ad; any other is put unchanged inside the
// ad page, and the popup copes with the page it becomes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PopupPage.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "gvkit/GVQuorvex/quorvex_madvertise.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::popupApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::popupApp();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::string tag = gv::Quorvex::viewportMetaTagForPlatform();
    const auto page = gv::quorvex_madvertise::answerPage(body, tag);
    if (body.empty() != !page) std::abort();
    if (!page) return 0;
    if (*page != gv::adPage(body, tag)) std::abort();
    fuzz_support::showInPopup(*page);
    return 0;
}
