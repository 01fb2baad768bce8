#include "platform/net/Url.hpp"

#include <cctype>
#include <system_error>
#include <vector>

#include "platform/core/TextCase.hpp"
#include "platform/net/Base64.hpp"

namespace platform {

namespace {

bool isSchemeCharacter(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    // Digits and signs may follow the first letter but not open a scheme.
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

std::optional<std::size_t> schemeEnd(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    // A colon after one of these belongs to a later part: "a/b:c" has no scheme. When none is
    // found, npos is larger than the colon's position and the test fails as wanted.
    if (address.find_first_of("/?#") < colon) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(address[i], i == 0)) return std::nullopt;
    }
    return colon;
}

// Removes "." and ".." segments of a path as a resolver does.
std::string removeDotSegments(std::string_view path) {
    std::vector<std::string_view> out;
    const bool absolute = !path.empty() && path.front() == '/';
    std::size_t start = absolute ? 1 : 0;
    bool trailingSlash = false;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        const auto segment = path.substr(start, end - start);
        const bool last = slash == std::string_view::npos;
        if (segment == ".") {
            // A final "." or ".." names a folder, so the result keeps a closing slash: "/a/b/.."
            // becomes "/a/".
            trailingSlash = last;
        } else if (segment == "..") {
            if (!out.empty()) out.pop_back();
            trailingSlash = last;
        } else {
            // Empty segments are kept, which preserves double slashes and the closing slash of
            // "/a/".
            out.push_back(segment);
            trailingSlash = false;
        }
        if (last) break;
        start = slash + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) result += '/';
        result += out[i];
    }
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

std::string trimmed(std::string_view text) {
    std::size_t from = 0;
    std::size_t to = text.size();
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return std::string(text.substr(from, to - from));
}

// Returns -1 for anything but a hexadecimal digit, which callers must check before combining
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

UrlParts UrlParts::parse(std::string_view address) {
    UrlParts parts;
    if (const auto end = schemeEnd(address)) {
        parts.scheme = lowerCase(address.substr(0, *end));
        address.remove_prefix(*end + 1);
    }
    if (address.starts_with("//")) {
        address.remove_prefix(2);
        const auto end = address.find_first_of("/?#");
        parts.authority = std::string(address.substr(0, end));
        address.remove_prefix(end == std::string_view::npos ? address.size() : end);
    }
    // The fragment is cut off before the query is sought, because a "?" behind "#" belongs to the
    // fragment: "a#b?c" has no query.
    if (const auto hash = address.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(address.substr(hash + 1));
        address = address.substr(0, hash);
    }
    if (const auto question = address.find('?'); question != std::string_view::npos) {
        parts.query = std::string(address.substr(question + 1));
        address = address.substr(0, question);
    }
    parts.path = std::string(address);
    return parts;
}

// A part that is present but empty still writes its mark, so "a?" comes back as "a?". Apart from
// the scheme's case, this undoes parse().
std::string UrlParts::text() const {
    std::string out;
    if (scheme) out += *scheme + ":";
    if (authority) out += "//" + *authority;
    out += path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

std::string resolveUrl(std::string_view base, std::string_view reference) {
    const std::string ref = trimmed(reference);
    const UrlParts r = UrlParts::parse(ref);
    const UrlParts b = UrlParts::parse(base);
    UrlParts t;
    // A reference with its own scheme is complete and takes nothing from the base.
    if (r.scheme) {
        t = r;
        t.path = removeDotSegments(r.path);
        return t.text();
    }
    t.scheme = b.scheme;
    // The base's fragment is never inherited.
    t.fragment = r.fragment;
    if (r.authority) {
        t.authority = r.authority;
        t.path = removeDotSegments(r.path);
        t.query = r.query;
        return t.text();
    }
    t.authority = b.authority;
    if (r.path.empty()) {
        t.path = b.path;
        t.query = r.query ? r.query : b.query;
        return t.text();
    }
    t.query = r.query;
    if (r.path.front() == '/') {
        t.path = removeDotSegments(r.path);
    } else if (b.authority && b.path.empty()) {
        t.path = removeDotSegments("/" + r.path);
    } else {
        // The base's last name is replaced: "../d" on "/a/b/c" joins to "/a/b/../d" and ends as
        // "/a/d".
        const auto slash = b.path.rfind('/');
        const std::string directory =
            slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1);
        t.path = removeDotSegments(directory + r.path);
    }
    return t.text();
}

std::string formEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte cover an escape; a line feed takes six, and the string grows if
    // that exceeds the reserve.
    out.reserve(value.size() * 3);
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "%0D%0A";
        } else if (c == ' ') {
            out += '+';
        } else if (u < 0x80 && std::isalnum(u)) {
            // The 0x80 test keeps letters of a single-byte locale from passing unescaped. A
            // literal "+" is escaped as "%2B", which tells it from an encoded blank.
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
    return out;
}

// Decodes once, left to right: "%2541" gives "%41", not "A". A "+" stays a plus, so this does not
// undo formEncode().
std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's own step passes the "%".
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<std::filesystem::path> filePathOfUrl(std::string_view address) {
    const UrlParts parts = UrlParts::parse(trimmed(address));
    // An absent scheme compares unequal too, so a plain path gives nothing.
    if (parts.scheme != "file") return std::nullopt;
    if (parts.authority && !parts.authority->empty() &&
        lowerCase(*parts.authority) != "localhost") {
        return std::nullopt;
    }
    const std::string path = percentDecode(parts.path);
    // Checked after decoding, since "%00" could bring in a zero byte, at which system calls would
    // end the name.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

std::string fileUrlOf(const std::filesystem::path& path) {
    // Each name of the path escaped on its own, so that the separators stay.
    std::string out = "file://";
    const std::string text = path.generic_string();
    std::size_t from = 0;
    while (true) {
        const auto slash = text.find('/', from);
        out += percentEncode(text.substr(from, slash == std::string::npos ? slash : slash - from));
        if (slash == std::string::npos) break;
        out += '/';
        from = slash + 1;
    }
    return out;
}

bool isInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto resolvedFolder = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    // The file need not exist: weakly_canonical resolves the part that does and tidies the rest.
    // The folder must exist, or canonical fails.
    const auto resolvedFile = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto f = resolvedFile.begin();
    // Compared name by name, not as text, so "/data/ab" does not count as inside "/data/a".
    for (auto d = resolvedFolder.begin(); d != resolvedFolder.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator of the folder
        if (f == resolvedFile.end() || *f != *d) return false;
    }
    // Something must remain beyond the folder's names, so the folder is not inside itself.
    return f != resolvedFile.end();
}

}  // namespace platform
