// The house banner document: any text gives banners in order or is refused with a line, and every
// banner's name can stand as a file of the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gvkit/HouseBannerDocument.hpp"

namespace {

bool printable(const std::string& line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reading = gv::readHouseBanners(text);
    if (!reading.banners && reading.messages.empty()) std::abort();
    for (const auto& line : reading.messages) {
        if (!line.starts_with("WARNING: Fullbanner") || !printable(line)) std::abort();
    }
    if (!reading.banners) return 0;
    for (const auto& banner : *reading.banners) {
        if (!gv::isPlainFileName(banner.name)) std::abort();
        if (banner.name.find('/') != std::string::npos || banner.name.front() == '.') std::abort();
    }
    return 0;
}
