// The reader of admob's "gmsg://" link addresses: any address gives a path and at most a target
// no longer than the address, read without a crash whatever its escapes and entities.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gvkit/GVQuorvex/AdAnswers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const auto link = gv::readGmsgLink(address);
    if (link.path.size() > size) std::abort();
    if (link.target && link.target->size() > size) std::abort();
    return 0;
}
