// The herewead answer reader: every value it finds is the inside of a CDATA-sized wrapping in the
// answer's text, so nothing is ever cut out of range; an answer marked as no ad is not available.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "gvkit/GVQuorvex/AdAnswers.hpp"

namespace {

bool foundWrapped(std::string_view body, const std::optional<std::string>& value) {
    if (!value) return true;
    // At least 9 characters before it and 3 after it in the text.
    for (auto at = body.find(*value); at != std::string_view::npos;
         at = body.find(*value, at + 1)) {
        if (at >= 9 && at + value->size() + 3 <= body.size()) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = gv::readHereweadAnswer(body);
    if (!foundWrapped(body, answer.imageUrl) || !foundWrapped(body, answer.clickUrl) ||
        !foundWrapped(body, answer.exists)) {
        std::abort();
    }
    if (answer.noAdMark() && answer.available()) std::abort();
    if (answer.available() && (!answer.imageUrl || !answer.clickUrl)) std::abort();
    return 0;
}
