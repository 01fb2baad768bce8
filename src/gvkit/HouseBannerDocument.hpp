#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gv {

// One banner of the studio's house banner document.
struct HouseBanner {
    // The document's key, which names the cached picture (name + ".jpg"): a plain file name.
    std::string name;
    std::vector<std::string> apps;   // the applications that show it
    std::string img;                 // the picture's address
    std::optional<std::string> url;  // opened on a tap
    bool purge = false;              // `purge` is the text "true": always download again
};

// The outcome of reading the document: the banners in document order (none when the text is not
// a JSON object), and console lines about entries that were skipped. The lines carry names only
// in printable form.
struct HouseBannerReading {
    std::optional<std::vector<HouseBanner>> banners;
    std::vector<std::string> messages;
};

// Texts larger than this are not read.
inline constexpr std::size_t kMaxHouseBannerDocumentBytes = 256 * 1024;

HouseBannerReading readHouseBanners(std::string_view text);

// A name that can stand as a file of a folder: not empty, at most 64 bytes, no "/", "\", NUL or
// "..", and not beginning with a dot.
bool isPlainFileName(std::string_view name);

}  // namespace gv
