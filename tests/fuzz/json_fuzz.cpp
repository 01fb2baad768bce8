// The JSON bridge: any text either decodes or is refused with a reason, and what decodes encodes
// to text that decodes to the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Errors.hpp"
#include "platform/core/Json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto value = gv::json::decode(text, &error);
    if (!value) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string encoded;
    try {
        encoded = gv::json::encode(*value);
    } catch (const gv::AssertionError&) {
        return 0;  // values JSON has no form for are refused on the way out, by name
    }
    const auto again = gv::json::decode(encoded);
    if (!again || gv::json::encode(*again) != encoded) std::abort();
    return 0;
}
