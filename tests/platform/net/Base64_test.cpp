/*
 * Checks base64Encode on inputs of each remainder modulo three, padding included, and
 * percentEncode on characters it keeps and characters it escapes.
 */
#include "platform/net/Base64.hpp"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"key:secret", "a2Y8NySsW8PmrF=="},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(platform::base64Encode(in), out) << in;
}

TEST(Base64, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(platform::percentEncode("abcDEF123-._~"), "abcDEF123-._~");
    // Dots are kept but slashes are not, so "../" becomes "..%2F".
    EXPECT_EQ(platform::percentEncode("../a b?c#d/%"), "..%2Fa%20b%3Fc%23d%2F%25");
}
