#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The five parts of an address (scheme://authority/path?query#fragment); a part that the address
// lacks is absent, which is not the same as empty ("a?" has an empty query).
struct UrlParts {
    std::optional<std::string> scheme;  // in lower case
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static UrlParts parse(std::string_view address);
    std::string text() const;
};

// The address a reference on a page at `base` points to (relative references, "..", "//host").
// Blanks around the reference are ignored.
std::string resolveUrl(std::string_view base, std::string_view reference);

// Form encoding of a value: every line feed becomes a carriage return and a line feed, every byte
// other than an ASCII letter, digit or blank becomes "%" and two upper-case hexadecimal digits,
// then every blank becomes "+".
std::string formEncode(std::string_view value);

// "%41" becomes "A"; a "%" without two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);

// The file a "file://" address names (percent-decoded, query and fragment dropped); nothing for
// another scheme, a host other than "localhost" or a relative path.
std::optional<std::filesystem::path> filePathOfUrl(std::string_view address);
// The "file://" address of an absolute path.
std::string fileUrlOf(const std::filesystem::path& path);

// Whether the file lies inside the folder once both are resolved (links and ".." followed); a
// path that cannot be resolved is not inside.
bool isInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace platform
