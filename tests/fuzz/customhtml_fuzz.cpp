// The customHtml adapter's answers: an empty body is no ad; any other is shown as it is or inside
// the ad page, unchanged, and the popup copes with the page it becomes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PopupPage.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "gvkit/GVQuorvex/quorvex_customHtml.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::popupApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::popupApp();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::string tag = gv::Quorvex::viewportMetaTagForPlatform();
    const auto raw = gv::quorvex_customHtml::answerPage(body, true, tag);
    const auto wrapped = gv::quorvex_customHtml::answerPage(body, false, tag);
    if (body.empty()) {
        if (raw || wrapped) std::abort();
        return 0;
    }
    if (!raw || *raw != body || !wrapped || *wrapped != gv::adPage(body, tag)) std::abort();
    fuzz_support::showInPopup(*wrapped);
    return 0;
}
