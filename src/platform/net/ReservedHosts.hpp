#pragma once

#include <string>
#include <string_view>

#include "platform/core/TextCase.hpp"

namespace platform {

// Hosts under ".invalid" never resolve (RFC 6761); the studio's unset hosts default to them. The
// name is compared without case and without trailing dots.
inline bool isReservedInvalidHost(std::string_view host) {
    std::string name = lowerCase(host);
    while (!name.empty() && name.back() == '.') name.pop_back();
    return name == "invalid" || (name.size() > 8 && name.ends_with(".invalid"));
}

}  // namespace platform
