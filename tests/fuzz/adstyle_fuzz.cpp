// Putting the ad style block into a page: the page comes back unchanged or with exactly one
// insertion of the block (or of a style element holding it), and nothing else moves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gvkit/GVQuorvex/AdPage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string out = gv::insertStyleBlock(page);
    if (out == page) return 0;
    const std::string block = gv::adStyleBlock();
    const std::string element = "<style type=\"text/css\">" + block + "</style>";
    const std::size_t added = out.size() - page.size();
    if (out.size() < page.size() || (added != block.size() && added != element.size())) {
        std::abort();
    }
    // Where the two first differ is where the insertion begins, or a little before when the
    // inserted text starts like what follows it; taking it out there gives the page back.
    const std::string_view before(page);
    const std::string_view after(out);
    std::size_t at = 0;
    while (at < before.size() && after[at] == before[at]) ++at;
    for (std::size_t start = at + 1; start-- > 0 && at - start <= added;) {
        const auto inserted = after.substr(start, added);
        if ((inserted == block || inserted == element) &&
            after.substr(start + added) == before.substr(start)) {
            return 0;
        }
    }
    std::abort();
}
