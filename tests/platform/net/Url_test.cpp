/*
 * Checks the address helpers as functions of their input alone: resolving references, encoding
 * form values and converting between file addresses and paths. Those tests walk tables of input
 * and expected output and print the input of a failing row, so a new rule can be added as a row.
 * The last test builds real folders and symbolic links in the temporary directory of a TestApp,
 * because whether a file is inside a folder depends on where links on disk lead.
 */
#include "platform/net/Url.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestApp.hpp"

TEST(Url, ReferencesResolveAgainstThePageAddress) {
    // The base ends in a segment with parameters and a query, so the rows show what a reference
    // keeps: "g" replaces all after "/b/c/", "?y" keeps "d;p" but swaps the query, and "#s" keeps
    // the query too. Surplus ".." steps stop at the root.
    const std::string base = "http://a.example/b/c/d;p?q";
    const std::pair<std::string, std::string> cases[] = {
        {"g", "http://a.example/b/c/g"},
        {"./g", "http://a.example/b/c/g"},
        {"g/", "http://a.example/b/c/g/"},
        {"/g", "http://a.example/g"},
        {"//g.example/x", "http://g.example/x"},
        {"?y", "http://a.example/b/c/d;p?y"},
        {"g?y#s", "http://a.example/b/c/g?y#s"},
        {"#s", "http://a.example/b/c/d;p?q#s"},
        {"", "http://a.example/b/c/d;p?q"},
        {"..", "http://a.example/b/"},
        {"../..", "http://a.example/"},
        {"../../../../g", "http://a.example/g"},
        {"/./g/../h", "http://a.example/h"},
        {"  g  ", "http://a.example/b/c/g"},
        {"HTTPS://other.example/x/../y", "https://other.example/y"},
        {"market://details?id=x", "market://details?id=x"},
    };
    for (const auto& [reference, resolved] : cases) {
        EXPECT_EQ(platform::resolveUrl(base, reference), resolved) << reference;
    }
    // A page in a folder, opened with a cache-busting query.
    EXPECT_EQ(platform::resolveUrl("file:///tmp/z/webview.html?1700000000", "next.html"),
              "file:///tmp/z/next.html");
    // Resolving does not confine a reference to the page's folder: two steps up from /tmp/z/ reach
    // the root. Containment is a separate question, put to isInsideFolder below.
    EXPECT_EQ(platform::resolveUrl("file:///tmp/z/webview.html", "../../etc/passwd"),
              "file:///etc/passwd");
    // A base without a path counts as the root, so a slash must come between host and name.
    EXPECT_EQ(platform::resolveUrl("http://host.example", "a"), "http://host.example/a");
}

TEST(Url, FormEncodingKeepsLettersDigitsAndBlanksAsPlus) {
    // Bytes are encoded one at a time: a line feed becomes the pair %0D%0A even after a carriage
    // return, hence the doubled %0D for "\r\n". The NUL row gives its length, since the literal
    // alone would make an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"a b", "a+b"},
        {"-", "%2D"},
        {"\n", "%0D%0A"},
        {"\r\n", "%0D%0D%0A"},
        {"a&b=c", "a%26b%3Dc"},
        {"+", "%2B"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0", 1), "%00"},
        {"", ""},
    };
    for (const auto& [value, encoded] : cases) {
        EXPECT_EQ(platform::formEncode(value), encoded) << value;
    }
}

TEST(Url, FileAddressesNameAbsolutePathsOnThisMachine) {
    struct Case {
        std::string address;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file:///tmp/a.html", "/tmp/a.html"},
        {"file://localhost/tmp/a.html", "/tmp/a.html"},
        {"FILE:///tmp/a%20b.html?x=1#top", "/tmp/a b.html"},
        {"file://elsewhere.example/tmp/a.html", std::nullopt},
        {"file:relative.html", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
        {"http://host/a", std::nullopt},
        {"/tmp/a.html", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = platform::filePathOfUrl(c.address);
        // The ASSERT ends the test on a mismatch, so c.path has a value wherever it is
        // dereferenced below.
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.address;
        if (path) {
            EXPECT_EQ(path->string(), *c.path) << c.address;
        }
    }
    // The round trip must restore both a blank and a letter outside ASCII.
    const std::filesystem::path odd = "/tmp/dir with space/é.html";
    EXPECT_EQ(platform::filePathOfUrl(platform::fileUrlOf(odd)), odd);
}

TEST(Url, AFileIsInsideAFolderOnlyOnceLinksAndDotsAreFollowed) {
    testing_support::TestApp app;
    namespace fs = std::filesystem;
    const fs::path base = app.temporaryDirectory() / "base";
    const fs::path outside = app.temporaryDirectory() / "outside";
    fs::create_directories(base / "sub");
    fs::create_directories(outside);
    std::ofstream(base / "page.html") << "x";
    std::ofstream(outside / "secret.txt") << "x";
    fs::create_symlink(outside / "secret.txt", base / "link.txt");
    fs::create_directory_symlink(outside, base / "door");

    // A file that does not exist can still be inside, while the folder is not inside itself.
    // "base2" begins with the same text as "base", so comparing the paths as plain strings would
    // wrongly accept it.
    const std::pair<fs::path, bool> cases[] = {
        {base / "page.html", true},
        {base / "sub" / "missing.png", true},
        {base / "sub" / ".." / "page.html", true},
        {base / ".." / "outside" / "secret.txt", false},
        {base / "link.txt", false},
        {base / "door" / "secret.txt", false},
        {base, false},
        {app.temporaryDirectory() / "base2" / "x", false},
    };
    for (const auto& [file, inside] : cases) {
        EXPECT_EQ(platform::isInsideFolder(file, base), inside) << file;
    }
}
