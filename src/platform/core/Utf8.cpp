#include "platform/core/Utf8.hpp"

#include <cstdint>

namespace gv {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid sequence that starts at `at`, 0 when none does.
std::size_t validSequence(std::string_view text, std::size_t at, std::size_t* consumed) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Each lead byte form: its mask and pattern, the sequence length and the smallest code point
    // that needs that length (anything smaller is an overlong form).
    struct Form {
        unsigned char mask, pattern;
        std::size_t length;
        std::uint32_t smallest;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const auto& f : kForms) {
        if ((lead & f.mask) == f.pattern) form = &f;
    }
    if (!form) {
        *consumed = 1;
        return 0;
    }
    const std::size_t length = form->length;
    std::uint32_t point = lead & static_cast<unsigned char>(~form->mask);
    std::size_t k = 1;
    for (; k < length && at + k < text.size(); ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!isContinuation(next)) break;
        point = (point << 6) | (next & 0x3Fu);
    }
    *consumed = k;
    const bool valid = k == length && point >= form->smallest && point <= 0x10FFFF &&
                       (point < 0xD800 || point > 0xDFFF);
    return valid ? length : 0;
}

}  // namespace

std::string validUtf8(std::string_view text, bool* replaced) {
    std::string out;
    out.reserve(text.size());
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        std::size_t consumed = 0;
        if (const std::size_t length = validSequence(text, i, &consumed)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // One replacement for the lead byte and the continuation bytes read with it.
            out.append(kReplacement);
            i += consumed;
            any = true;
        }
    }
    if (replaced) *replaced = any;
    return out;
}

}  // namespace gv
