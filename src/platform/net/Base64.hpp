#pragma once

#include <string>
#include <string_view>

namespace platform {

// Standard Base64 (RFC 4648, with padding).
std::string base64Encode(std::string_view bytes);

// Percent-encodes every byte outside the unreserved set of RFC 3986, so a text can stand as one
// path segment or query value.
std::string percentEncode(std::string_view text);

}  // namespace platform
