/*
 * Checks the on-screen debug overlay of GVDebug: where its box and three texts stand, how it stays
 * on top, and what the texts show as frames pass. The fixture loads the module and then sets fixed
 * screen edges, so positions can be worked out by hand. showFPS builds the overlay once, after
 * which the tests move time on with advance() or stepFrame() and read the texts again. Frame
 * counts matter, because the texts are rewritten only on some frames.
 */
#include "gvkit/GVDebug.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/render/Bitmap.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVDebug;
using gv::Value;

namespace {

struct DebugFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<GVDebug> debug;

    DebugFixture() {
        debug = platform::requireAs<GVDebug>("gvkit.GVDebug");
        useScreen();
    }
    // A screen wider and taller than the content area; set after the screen metrics loaded.
    static void useScreen() {
        // With these numbers the screen runs from -20 to 500 across, so its middle is 240, and its
        // top edge lies at -10. The offsets from 0 reveal code that measures from the content area
        // instead.
        gv::setGlobal("centerX", 240);
        gv::setGlobal("screenLeft", -20);
        gv::setGlobal("screenRight", 500);
        gv::setGlobal("screenTop", -10);
    }
    // Gives null if the first child is not a rectangle, so the box has to stay at position 1 of
    // the overlay.
    std::shared_ptr<platform::Rect> box() const {
        return std::dynamic_pointer_cast<platform::Rect>(debug->overlay()->child(1));
    }
    static double texMegabytes(const std::string& text) {
        std::smatch m;
        const std::regex pattern("Tex: ([0-9.]+) mb");
        EXPECT_TRUE(std::regex_match(text, m, pattern)) << text;
        // EXPECT_TRUE does not stop the function, and after a failed match there is no group 1 to
        // read. The -1 keeps the caller going with a value no real reading has.
        return m.size() > 1 ? std::stod(m[1].str()) : -1;
    }
};

}  // namespace

TEST_F(DebugFixture, TheOverlayIsABoxWithThreeTextsAtTheTop) {
    debug->showFPS();
    ASSERT_TRUE(debug->overlay());
    EXPECT_EQ(debug->overlay()->numChildren(), 4u);
    EXPECT_EQ(box()->width(), 105);
    EXPECT_EQ(box()->height(), 45);
    EXPECT_EQ(box()->x(), 240);
    // 22.5 is half the box height of 45, which puts the upper edge of the box on the top of the
    // screen.
    EXPECT_EQ(box()->y(), -10 + 22.5);
    EXPECT_DOUBLE_EQ(box()->alpha(), 0.5);
    EXPECT_EQ(std::get<platform::Colour>(box()->fill()), (platform::Colour{0, 0, 0, 255}));
    for (const auto& text : {debug->textureText(), debug->frameRateText(), debug->memoryText()}) {
        EXPECT_EQ(text->text(), "0");
        EXPECT_EQ(text->font(), "Helvetica");
        EXPECT_EQ(text->fontSize(), 12);
        EXPECT_EQ(text->colour(), platform::Colour::grey(255));
        EXPECT_EQ(text->x(), 240);
    }
    // This position depends on the measured text height, so it is computed here, while the two
    // below use fixed offsets.
    EXPECT_DOUBLE_EQ(debug->textureText()->y(),
                     -10 + debug->textureText()->contentHeight() / 2 + 2);
    EXPECT_EQ(debug->frameRateText()->y(), -10 + 23);
    EXPECT_EQ(debug->memoryText()->y(), -10 + 36);
}

TEST_F(DebugFixture, PositionWordsPickTheEdgeLeftFirst) {
    struct Case {
        Value first, second;
        double x;
    };
    // 52.5 is half the box width of 105, so "left" gives 32.5 and "right" gives 447.5. Left wins
    // in whichever argument it comes, and "bottom" leaves both the centred x and the y at the top
    // unchanged.
    const Case cases[] = {
        {Value(), Value(), 240},         {"left", Value(), -20 + 52.5},
        {"bottom", "right", 500 - 52.5}, {"right", "left", -20 + 52.5},
        {"bottom", Value(), 240},
    };
    for (const auto& c : cases) {
        // The overlay is built by the first showFPS only, so each case needs its own application
        // and module.
        testing_support::TestApp fresh;
        auto module = platform::requireAs<GVDebug>("gvkit.GVDebug");
        useScreen();
        module->showFPS(c.first, c.second);
        EXPECT_EQ(module->overlay()->child(1)->x(), c.x) << c.first.describe();
        EXPECT_EQ(module->overlay()->child(1)->y(), -10 + 22.5);
    }
}

TEST_F(DebugFixture, ASecondCallChangesNothing) {
    debug->showFPS("left");
    const auto overlay = debug->overlay();
    debug->showFPS("right");
    EXPECT_EQ(debug->overlay(), overlay);
    EXPECT_EQ(box()->x(), -20 + 52.5);
}

TEST_F(DebugFixture, AfterAMomentTheOverlayStandsAboveEverything) {
    debug->showFPS();
    // Created after the overlay, and therefore in front of it until the overlay is raised.
    auto later = platform::display::newRect(nullptr, 0, 0, 10, 10);
    auto& root = *platform::display::stageGroup();
    EXPECT_EQ(root.children().back(), later);
    // The two steps bracket the delay: nothing has moved after 150 ms, and the overlay is last, so
    // in front, after 250 ms.
    app.advance(150);
    EXPECT_EQ(root.children().back(), later);
    app.advance(100);
    EXPECT_EQ(root.children().back(), debug->overlay());
}

TEST_F(DebugFixture, TheTextsRefreshEveryFifthFrameAndTheMinimumRemembersThirtyFrames) {
    // A frame lasts 1000/60 ms, which measures as 59 or 60 frames a second.
    const std::regex steady("FPS: (59|60) \\(min: 0\\)");
    const std::regex recovered("FPS: (59|60) \\(min: (59|60)\\)");
    app.advance(2000);  // built more than a second after the start: the first sample is 0
    debug->showFPS();
    // Frame 1 already writes the texts; the next rewrites come on frames 6, 11, 16, 21, 26 and 31.
    app.stepFrame();
    EXPECT_EQ(debug->frameRateText()->text(), "FPS: 0 (min: 0)");
    EXPECT_EQ(debug->memoryText()->text().rfind("Mem: ", 0), 0u);
    for (int frame = 2; frame <= 5; ++frame) app.stepFrame();
    EXPECT_EQ(debug->frameRateText()->text(), "FPS: 0 (min: 0)");  // frames 2-5 change nothing
    app.stepFrame();
    EXPECT_TRUE(std::regex_match(debug->frameRateText()->text(), steady));
    // At frame 26 only 26 samples exist, so the initial 0 still counts as the minimum. At frame 31
    // the latest thirty are samples 2 to 31 and the 0 has dropped out.
    for (int frame = 7; frame <= 26; ++frame) app.stepFrame();
    EXPECT_TRUE(std::regex_match(debug->frameRateText()->text(), steady));
    for (int frame = 27; frame <= 31; ++frame) app.stepFrame();  // 30 newer samples by frame 31
    EXPECT_TRUE(std::regex_match(debug->frameRateText()->text(), recovered))
        << debug->frameRateText()->text();
}

TEST_F(DebugFixture, TextureMemoryIsShownInMegabytesRoundedUpToHundredths) {
    debug->showFPS();
    app.stepFrame();
    const double before = texMegabytes(debug->textureText()->text());
    // 1000 by 1000 pixels of four bytes are 4,000,000 bytes, shown as 4 mb when a megabyte is a
    // million bytes; with 1,048,576 it would be about 3.81. The variable keeps the bitmap alive
    // until the second reading.
    auto picture = platform::Bitmap::fromPixels(1000, 1000, std::vector<std::uint8_t>(4'000'000));
    // The first frame wrote the text, so five more reach the next rewrite.
    for (int i = 0; i < 5; ++i) app.stepFrame();
    // Each reading is rounded up by less than 0.01, so their difference can be off by almost that
    // much.
    EXPECT_NEAR(texMegabytes(debug->textureText()->text()) - before, 4.0, 0.011);
}
