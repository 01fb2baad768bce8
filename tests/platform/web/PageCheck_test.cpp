/*
 * Feeds pages to the checks that stand before layout and compares the reason for refusal.
 * checkPageSource judges the source by size, depth, node count and estimated work, and can hand
 * back a prepared page with its styles rewritten. HtmlPage::create goes further and refuses on the
 * styled tree, returning null and filling in the reason.
 */
#include "platform/web/PageCheck.hpp"

#include <gtest/gtest.h>

#include "platform/web/HtmlPage.hpp"
#include "support/TestApp.hpp"

namespace {

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Opens depth elements, puts inner in the deepest and closes them all, so inner sits one level
// below the last element.
std::string nested(const std::string& open, const std::string& close, std::size_t depth,
                   const std::string& inner = "x") {
    return repeated(open, depth) + inner + repeated(close, depth);
}

// Stands in for the picture source: requests are ignored and every picture is absent, so pages are
// built and laid out with no files or network.
struct NoImages : platform::PageImages {
    void request(const std::string&) override {}
    platform::BitmapPtr picture(const std::string&) const override { return nullptr; }
};

}  // namespace

// html, head and body are implied: a div directly in the text sits at depth 3, so 61 divs reach
// depth 63 and their text 64.
TEST(PageCheck, SizeDepthAndNodeCountBoundThePagesThatAreLaidOut) {
    struct Case {
        const char* name;
        std::string html;
        // No value means that the page is accepted.
        std::optional<std::string> refusal;
    };
    // Most cases come in pairs around a limit. With 62 divs the text lands at depth 65, one too
    // deep. The three bytes of the p tag make the first size case exactly 131,072 bytes and the
    // next one byte more. Markup inside a script or a comment adds no nodes, even when the closing
    // script tag has capitals and a space. The last string is given its length of 6 because it
    // begins with a zero byte, which would otherwise end it at once.
    const Case cases[] = {
        {"a banner page", "<html><head></head><body><div id='adContainer'>Ad</div></body></html>",
         std::nullopt},
        {"empty", "", std::nullopt},
        {"text alone", "hello", std::nullopt},
        {"61 nested divs", nested("<div>", "</div>", 61), std::nullopt},
        {"62 nested divs", nested("<div>", "</div>", 62), "deeper than 64 levels"},
        {"unclosed nesting", repeated("<b><i>", 2000), "deeper than 64 levels"},
        {"10,000 nested divs", nested("<div>", "</div>", 10000), "more than 4000 nodes"},
        {"tags in a script are text", "<script>" + repeated("<div>", 5000) + "</SCRIPT ><p>after",
         std::nullopt},
        {"tags in a comment", "<!--" + repeated("<div>", 5000) + "-->", std::nullopt},
        {"3,990 flat spans", repeated("<span></span>", 3990), std::nullopt},
        {"4,000 flat spans", repeated("<span></span>", 4000), "more than 4000 nodes"},
        {"exactly 128 KiB", "<p>" + std::string(128 * 1024 - 3, 'a'), std::nullopt},
        {"over 128 KiB", "<p>" + std::string(128 * 1024 - 2, 'a'), "larger than 128 KiB"},
        {"not text at all", std::string("\0\xff\xfe<\x80>", 6), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::checkPageSource(c.html), c.refusal) << c.name;
    }
}

// Nested tables multiply layout time, so they are counted on the styled tree: boxes that style
// displays as tables count as much as table elements.
TEST(PageCheck, TablesNestedMoreThanFourDeepAreRefusedAfterStylesApply) {
    testing_support::TestApp app;
    auto& engine = app.runtime().service<platform::PageEngine>();
    NoImages images;
    const std::string table = "<table><tr><td>";
    const std::string tableEnd = "</td></tr></table>";
    struct Case {
        const char* name;
        std::string html;
        bool accepted;
    };
    // Only nesting counts, not number: five tables side by side have a depth of one and pass,
    // while five elements styled as tables or inline tables are refused like real ones.
    const Case cases[] = {
        {"four tables", nested(table, tableEnd, 4), true},
        {"five tables", nested(table, tableEnd, 5), false},
        {"five styled tables", nested("<div style='display:table'>", "</div>", 5), false},
        {"inline tables", nested("<span style='display:inline-table'>", "</span>", 5), false},
        {"five tables side by side", repeated(nested(table, tableEnd, 1), 5), true},
    };
    for (const auto& c : cases) {
        std::string refusal;
        const auto page =
            platform::HtmlPage::create(engine, c.html, "file:///p.html", images, &refusal);
        EXPECT_EQ(page != nullptr, c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(refusal, "tables nested more than 4 deep") << c.name;
        }
    }
}

// The prepared page loses the attributes of the html element, so no inline style remains on the
// root. The rule with three descendant steps disappears, and so does the important mark, whose
// spaces on both sides stay behind as two. A style element in the body gets the same treatment as
// one in the head.
TEST(PageCheck, TheRendererGetsCleanStyleSheetsAndAPlainRoot) {
    platform::PreparedPage prepared;
    const std::string page =
        "<html lang='en' style='display:table-cell'><head><style>p { color: red !important }"
        " a b c d { x: 1 }</style></head><body><style>q {}</style><p>x</p></body></html>";
    // The result is empty when nothing is refused, so false here means accepted.
    ASSERT_FALSE(platform::checkPageSource(page, {}, &prepared));
    EXPECT_GT(prepared.styleWorkMs, 0);
    EXPECT_EQ(prepared.html,
              "<html><head><style>p { color: red  }\n</style></head><body><style>q {  }\n"
              "</style><p>x</p></body></html>");
}

// Styles that would make the renderer take apart the document's root, and style work beyond
// what a frame can afford.
TEST(PageCheck, StylesCannotBreakTheRootNorTakeTooLong) {
    testing_support::TestApp app;
    auto& engine = app.runtime().service<platform::PageEngine>();
    NoImages images;
    // The three pages try to turn the root into a table part by a rule for everything, by a rule
    // for html and by an inline style. A height above zero after layout shows that the text still
    // got its place.
    for (const std::string html : {"<style>* { display: table-cell }</style><p>x</p>",
                                   "<style>html { display: table-row !important }</style><p>x</p>",
                                   "<html style='display:table-cell !important'><p>x</p>"}) {
        std::string refusal;
        auto page = platform::HtmlPage::create(engine, html, "file:///p.html", images, &refusal);
        ASSERT_TRUE(page) << html;
        page->layout(320, 50);
        EXPECT_GT(page->height(), 0) << html;
    }
    // Both node count and depth are within their limits here: about 3,060 nodes, with the spans at
    // depth 61. The same 3,000 spans without the divs pass below, so it is the depth multiplied
    // over many nodes that costs too much.
    const std::string deep = repeated("<div>", 58) + repeated("<span></span>", 3000);
    EXPECT_EQ(platform::checkPageSource(deep), "too much work to lay out");
    const std::string shallow = repeated("<span></span>", 3000);
    EXPECT_FALSE(platform::checkPageSource(shallow));
    // A small page can be costly as well: 60 rules with two descendant steps each may have to
    // search 40 ancestors for each of 300 elements.
    const std::string costly = "<style>" + repeated("p q r { x: 1 } ", 60) + "</style>" +
                               repeated("<div>", 40) + repeated("<b></b>", 300);
    EXPECT_EQ(platform::checkPageSource(costly), "too much work to lay out");
}
