// The inneractive answer reader: its client id, link and picture are quoted parts of the answer,
// and an ad is available only with its success mark, link and picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "gvkit/GVQuorvex/AdAnswers.hpp"

namespace {

bool partOf(std::string_view body, const std::optional<std::string>& value) {
    return !value || body.find(*value) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = gv::readInneractiveAnswer(body);
    if (answer.clientId != "0" && !partOf(body, answer.clientId)) std::abort();
    if (answer.clientId.find('"') != std::string::npos) std::abort();
    if (!partOf(body, answer.clickUrl) || !partOf(body, answer.imageUrl)) std::abort();
    if (answer.available() && !(answer.succeeded && answer.clickUrl && answer.imageUrl)) {
        std::abort();
    }
    return 0;
}
