// The page renderer: any bytes are refused with a reason, or read, laid out, painted and
// searched for links within the time limit of the replay.

#include <cstddef>
#include <cstdint>
#include <string>

#include "PopupPage.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::popupApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::showInPopup(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
