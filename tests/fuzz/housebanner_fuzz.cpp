// The house banner document: any text gives banners in order or is refused with a line, and every
// banner's name can stand as a file of the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PrintableLine.hpp"
#include "gvkit/HouseBannerDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reading = gv::readHouseBanners(text);
    if (!reading.banners && reading.messages.empty()) std::abort();
    for (const auto& line : reading.messages) {
        if (!line.starts_with("WARNING: Fullbanner") || !fuzz_checks::printable(line)) std::abort();
    }
    if (!reading.banners) return 0;
    for (const auto& banner : *reading.banners) {
        if (!gv::isPlainFileName(banner.name)) std::abort();
        if (banner.name.find('/') != std::string::npos || banner.name.front() == '.') std::abort();
    }
    return 0;
}
