// The tapit answer reader: any text is refused or gives an ad whose size and texts can be used.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gvkit/GVQuorvex/AdAnswers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = gv::readTapitAnswer(body);
    using Kind = gv::TapitAnswer::Kind;
    if (answer.kind == Kind::Markup) {
        if (!std::isfinite(answer.height) || answer.height <= 0) std::abort();
        if (answer.isTall() && (!std::isfinite(answer.width) || answer.width <= 0)) std::abort();
        if (answer.html.size() > size) std::abort();
    } else if (answer.isTall() || !answer.html.empty()) {
        std::abort();
    }
    if (answer.kind != Kind::Alert && !answer.clickUrl.empty()) std::abort();
    return 0;
}
