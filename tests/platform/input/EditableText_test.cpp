#include "platform/input/EditableText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::EditableText;

namespace {

// "e" followed by the combining acute accent: one character on screen, two code points.
const std::string kDecomposedE = "e\xCC\x81";
// A flag: two regional indicators, one cluster.
const std::string kFlag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";

}  // namespace

TEST(EditableText, InputIsCheckedAndControlCharactersButLineBreaksGo) {
    struct Case {
        const char* what;
        std::string input;
        std::string kept;
    };
    const Case cases[] = {
        {"plain", "abc", "abc"},
        {"line breaks stay", "a\nb\rc\r\n", "a\nb\rc\r\n"},
        {"tab, bell and escape go",
         "a\tb\x07"
         "c\x1B",
         "abc"},
        {"a NUL inside goes", std::string("a\0b", 3), "ab"},
        {"a stray continuation byte goes",
         "a\x80"
         "b",
         "ab"},
        {"a cut sequence goes", "a\xC3", "a"},
        {"an overlong slash goes",
         "a\xC0\xAF"
         "b",
         "ab"},
        {"a surrogate goes",
         "a\xED\xA0\x80"
         "b",
         "ab"},
        {"accents and emoji stay", "\xC3\xA9" + kDecomposedE + kFlag,
         "\xC3\xA9" + kDecomposedE + kFlag},
        {"a C1 control goes",
         "a\xC2\x85"
         "b",
         "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(EditableText::sanitize(c.input), c.kept) << c.what;
}

TEST(EditableText, ClustersAreWhatAReaderSeesAsOneCharacter) {
    const std::string text = "a" + kDecomposedE + kFlag + "b";
    const std::vector<std::size_t> expected{0, 1, 1 + kDecomposedE.size(),
                                            1 + kDecomposedE.size() + kFlag.size(), text.size()};
    EXPECT_EQ(EditableText::clusterBoundaries(text), expected);
    EXPECT_EQ(EditableText::clusterBoundaries(""), std::vector<std::size_t>{0});
    // "\r\n" is one cluster.
    EXPECT_EQ(EditableText::clusterBoundaries("a\r\nb"), (std::vector<std::size_t>{0, 1, 3, 4}));
}

TEST(EditableText, EditingStepsByWholeClusters) {
    EditableText edit;
    edit.setText("x" + kDecomposedE + kFlag);
    EXPECT_EQ(edit.caret(), edit.text().size());

    EXPECT_TRUE(edit.deleteBackward());  // the whole flag
    EXPECT_EQ(edit.text(), "x" + kDecomposedE);
    EXPECT_TRUE(edit.deleteBackward());  // "e" and its accent together
    EXPECT_EQ(edit.text(), "x");

    edit.setText("ab" + kDecomposedE + "c");
    EXPECT_TRUE(edit.moveHome());
    EXPECT_FALSE(edit.moveLeft());
    EXPECT_FALSE(edit.deleteBackward());
    EXPECT_TRUE(edit.moveRight());
    EXPECT_TRUE(edit.moveRight());
    EXPECT_EQ(edit.caret(), 2u);
    EXPECT_TRUE(edit.moveRight());
    EXPECT_EQ(edit.caret(), 2 + kDecomposedE.size());
    EXPECT_TRUE(edit.moveLeft());
    EXPECT_TRUE(edit.deleteForward());  // the accented e at once
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_EQ(edit.caret(), 2u);
    EXPECT_TRUE(edit.insert("X\tY"));
    EXPECT_EQ(edit.text(), "abXYc");
    EXPECT_EQ(edit.caret(), 4u);
    EXPECT_FALSE(edit.insert("\x01\xFF"));  // nothing usable
    EXPECT_TRUE(edit.moveEnd());
    EXPECT_FALSE(edit.moveEnd());
    EXPECT_FALSE(edit.deleteForward());

    // A combining mark typed after "e" joins it; one Backspace takes both.
    edit.setText("e");
    EXPECT_TRUE(edit.insert("\xCC\x81"));
    EXPECT_EQ(edit.caret(), kDecomposedE.size());
    EXPECT_TRUE(edit.deleteBackward());
    EXPECT_EQ(edit.text(), "");

    // A caret set inside a cluster falls back to its start.
    edit.setText(kFlag);
    edit.setCaret(5);
    EXPECT_EQ(edit.caret(), 0u);
    edit.setCaret(100);
    EXPECT_EQ(edit.caret(), kFlag.size());
}

TEST(EditableText, ACompositionShowsAtTheCaretWithoutBeingText) {
    EditableText edit;
    edit.setText("ad");
    edit.moveLeft();
    // Two code points of three bytes each, the input method's cursor after the first.
    edit.setComposition("\xE3\x81\x8B\xE3\x81\xAA", 1);
    EXPECT_EQ(edit.text(), "ad");
    EXPECT_EQ(edit.shownText(),
              "a\xE3\x81\x8B\xE3\x81\xAA"
              "d");
    EXPECT_EQ(edit.compositionCursor(), 3u);
    EXPECT_EQ(edit.shownCaret(), 4u);
    edit.clearComposition();
    EXPECT_EQ(edit.shownText(), "ad");
    EXPECT_EQ(edit.shownCaret(), 1u);
}
