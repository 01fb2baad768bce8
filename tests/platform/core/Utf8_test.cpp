/*
 * Repairs byte strings that may not be valid UTF-8 and checks both the text and the changed flag.
 * A broken sequence gets one replacement for all its bytes, such as C0 AF, while FF FE gets two
 * because neither byte can lead.
 */
#include "platform/core/Utf8.hpp"

#include <gtest/gtest.h>

TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"plain text", "coins 12", "coins 12"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a stray continuation byte", "a\x80z", "a" + r + "z"},
        {"a lead byte without its continuation", "a\xE2\x82z", "a" + r + "z"},
        {"a sequence cut at the end", "a\xF0\x9F", "a" + r},
        {"an overlong slash", "\xC0\xAF", r},
        {"a surrogate", "\xED\xA0\x80", r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r},
        {"a byte that leads nothing", "\xFF\xFE", r + r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts true so that valid text passes only if the call itself clears it.
        bool replaced = true;
        EXPECT_EQ(gv::validUtf8(c.text, &replaced), c.expected);
        EXPECT_EQ(replaced, c.text != c.expected);
    }
}
