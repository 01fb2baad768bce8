/*
 * These tests check how text objects measure, wrap and convert their content, and how font names
 * are resolved to files. Widths and heights come from real font metrics, so most checks compare
 * one measurement with another instead of fixing exact numbers. The font test talks to the
 * registry service directly and reads the app's captured output for warnings.
 */
#include "platform/display/Text.hpp"

#include <gtest/gtest.h>

#include "platform/display/Display.hpp"
#include "platform/display/FontRegistry.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

TEST(Text, ALineGrowsWithItsTextAndItsSize) {
    TestApp app;
    auto text = display::newText(nullptr, TextOptions{"0", kSystemFont, 18});
    const double one = text->width();
    text->setText("1000");
    // Four digits should be about four times as wide as one; asking only for more than three
    // leaves room for differing digit widths and rounding.
    EXPECT_GT(text->width(), 3 * one);
    const double height = text->height();
    text->setFontSize(36);
    // Line heights need not double exactly with the font size, so a difference of 2 is accepted.
    EXPECT_NEAR(text->height(), 2 * height, 2);
    EXPECT_GT(height, 18 * 0.9);
}

TEST(Text, ABoxWrapsAtItsWidthAndAFixedHeightStays) {
    TestApp app;
    // The fourth value is the wrapping width; the single line below leaves it out and so gives the
    // height of one unwrapped line.
    TextOptions options{"one two three four five six seven eight", kSystemFont, 14, 60};
    auto box = display::newText(nullptr, options);
    EXPECT_EQ(box->width(), 60);
    auto line = display::newText(nullptr, TextOptions{options.text, kSystemFont, 14});
    EXPECT_GT(box->height(), 3 * line->height());
    // 24 is less than the wrapped text needs, so this shows that a set height wins over the
    // measured one.
    box->setHeight(24);
    EXPECT_EQ(box->height(), 24);
}

TEST(Text, NumbersWrittenAsTextShowTheirNumberForm) {
    TestApp app;
    auto text = display::newText(nullptr, TextOptions{});
    // Written through the property interface, a number is stored as a string, and reading it back
    // gives the string and not the number 12.5.
    text->set("text", gv::Value(12.5));
    EXPECT_EQ(text->text(), "12.5");
    EXPECT_EQ(text->get("text"), gv::Value("12.5"));
    text->set("size", gv::Value(20));
    EXPECT_EQ(text->fontSize(), 20);
}

TEST(Text, UnknownFontsFallBackToTheSystemFontWithOneWarning) {
    struct Case {
        const char* name;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {kSystemFont, ""},
        {kSystemFontBold, ""},
        {"Helvetica", ""},
        {"Helvetica-Bold", ""},
        {"NoSuchFace",
         "WARNING : display : font - unknown font \"NoSuchFace\", using the system font"},
        {"registered-but-missing",
         "WARNING : display : font - the file of font \"registered-but-missing\" is missing, "
         "using the system font"},
    };
    TestApp app;
    auto& fonts = app.runtime().service<FontRegistry>();
    // Registering a name whose file is absent is accepted; the warning comes later, when the name
    // is resolved.
    fonts.registerFont("registered-but-missing", "nothing-here.ttf");
    const auto regular = fonts.resolve(kSystemFont);
    ASSERT_FALSE(regular.empty());
    EXPECT_EQ(regular.filename(), "DejaVuSans.ttf");
    EXPECT_EQ(fonts.resolve("Helvetica-Bold").filename(), "DejaVuSans-Bold.ttf");
    for (const auto& c : cases) {
        // Clearing the output for each row keeps one font's warning from being counted against the
        // next.
        app.clearPrinted();
        EXPECT_FALSE(fonts.resolve(c.name).empty());
        // The second call is there to prove that a warning is not repeated: printing on each call
        // would leave two lines where one is expected.
        fonts.resolve(c.name);
        if (*c.warning) {
            EXPECT_EQ(app.printed(), std::vector<std::string>{c.warning}) << c.name;
            EXPECT_EQ(fonts.resolve(c.name), regular);
        } else {
            EXPECT_TRUE(app.printed().empty()) << c.name;
        }
    }
    // A text in an unknown font is still measured and drawn.
    auto text = display::newText(nullptr, TextOptions{"abc", "NoSuchFace", 14});
    EXPECT_GT(text->width(), 0);
}
