// The remote ad configuration reader: any text gives records or is refused, with console lines
// that are plain printable text and never carry a network's parameters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PrintableLine.hpp"
#include "gvkit/GVAds/AdInfoDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reading = gv::readAdInfo(text);
    // A text without records always says why.
    if (!reading.document && reading.messages.empty()) std::abort();
    for (const auto& line : reading.messages) {
        if (!line.starts_with("GVAds :: ") || !fuzz_checks::printable(line)) std::abort();
    }
    if (!reading.document) return 0;
    for (const auto& entry : reading.document->networks) {
        // Only a JSON object (or a house-ad list) reaches a module as its parameters.
        if (!entry.networkParams.isNil() && !entry.networkParams.isTable()) std::abort();
        for (const auto& number : {entry.weight, entry.bannerWeight, entry.moreGamesWeight}) {
            if (number && !(*number == *number)) std::abort();
        }
    }
    return 0;
}
