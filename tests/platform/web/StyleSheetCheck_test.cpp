#include "platform/web/StyleSheetCheck.hpp"

#include <gtest/gtest.h>

using platform::checkStyleSheet;

TEST(StyleSheetCheck, OnlyWellFormedRulesOfBoundedSelectorsReachTheRenderer) {
    // Each pair holds a sheet and the text expected from it. Two descendant or general sibling
    // steps are allowed in a selector and a third drops it, but child steps don't count, so four
    // of them pass. In a list only the offending selector goes. After a stray or nested brace,
    // reading picks up again at the next whole rule.
    const std::pair<std::string, std::string> cases[] = {
        {"p { color: red; }", "p { color: red; }\n"},
        {"/* a comment */ a.get:hover , #x>y+z{margin:0}", "a.get:hover, #x>y+z { margin:0 }\n"},
        {"a b c { x: 1 }", "a b c { x: 1 }\n"},
        {"a b c d { x: 1 }", ""},
        {"a ~ b ~ c { x: 1 } a ~ b c { y: 2 } a ~ b c d { z: 3 }",
         "a ~ b ~ c { x: 1 }\na ~ b c { y: 2 }\n"},
        {"a b c d, p { x: 1 }", "p { x: 1 }\n"},
        {"div > div > div > div > div { x: 1 }", "div > div > div > div > div { x: 1 }\n"},
        {"x {a:b} . } . } . } y {c:d}", "x { a:b }\ny { c:d }\n"},
        {"@media (max-width: 100px) { p { color: red } @media print { q {} } }",
         "@media (max-width: 100px) {\np { color: red }\n}\n"},
        {"@import url(x.css); @font-face { font-family: x } p { a: b }", "p { a: b }\n"},
        {"p { a: b { c: d } } q { e: f }", "q { e: f }\n"},
        {"p { color: red !important; x: y ! IMPORTANT; z: !w }",
         "p { color: red ; x: y ; z: !w }\n"},
        // The renderer would end the block at a brace in a string: such a rule is left out.
        {"p { content: \"}\" } q { a: b }", "q { a: b }\n"},
        {"a[href~=\"x y\"] b { c: d }", "a[href~=\"x y\"] b { c: d }\n"},
        {":not(:not(p)) { x: 1 } :not(p) { y: 2 }", ":not(p) { y: 2 }\n"},
        {"p:nth-child(2n + 1) { x: 1 }", "p:nth-child(2n + 1) { x: 1 }\n"},
        {"> p { x: 1 } p > { y: 2 } p >> q { z: 3 }", ""},
        {"p</style><script> { x: 1 }", ""},
        {"p { x: </style> }", ""},
        {"p { unclosed: 1", ""},
        {"/* never closed p { x: 1 }", ""},
        {"", ""},
    };
    for (const auto& [css, kept] : cases) {
        EXPECT_EQ(checkStyleSheet(css).text, kept) << css;
    }
}

TEST(StyleSheetCheck, EachKeptSelectorCountsItsCombinators) {
    // The kept selectors are listed in source order, one entry for each member of a list,
    // including those inside the media block. The child step in a > b adds to neither count, while
    // a ~ b c adds one to both.
    const auto sheet = checkStyleSheet("a { } a b, a > b { } a ~ b c { } @media x { p q { } }");
    ASSERT_EQ(sheet.selectors.size(), 5u);
    const std::pair<int, int> expected[] = {{0, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < sheet.selectors.size(); ++i) {
        EXPECT_EQ(sheet.selectors[i].descendants, expected[i].first) << i;
        EXPECT_EQ(sheet.selectors[i].generalSiblings, expected[i].second) << i;
    }
    // A single name of 201 letters is too long to keep, though its syntax is sound.
    EXPECT_TRUE(checkStyleSheet(std::string(201, 'a') + " { }").selectors.empty());
}
