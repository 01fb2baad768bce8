// The inmobi answer reader: an ad has a picture and a link, each a part of the answer's text
// between its tags.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gvkit/GVQuorvex/AdAnswers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto ad = gv::readInmobiAnswer(body);
    if (!ad) return 0;
    if (ad->imageUrl.empty() || ad->clickUrl.empty()) std::abort();
    if (body.find("<ImageURL>" + ad->imageUrl + "</ImageURL>") == std::string_view::npos) {
        std::abort();
    }
    if (body.find("<AdURL>" + ad->clickUrl + "</AdURL>") == std::string_view::npos) std::abort();
    return 0;
}
