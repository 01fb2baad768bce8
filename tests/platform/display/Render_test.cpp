#include <gtest/gtest.h>

#include <cmath>

#include "Fixtures.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "platform/render/Renderer.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

// Reads a pixel of a written frame at content coordinates.
struct Frame {
    BitmapPtr picture;
    DisplayMetrics metrics;
    Bitmap::Pixel at(double x, double y) const {
        return picture->pixel(
            static_cast<int>(std::floor(x * metrics.pixelScale + metrics.offsetX)),
            static_cast<int>(std::floor(y * metrics.pixelScale + metrics.offsetY)));
    }
};

void expectColour(const Bitmap::Pixel& p, int r, int g, int b, const char* what, int slack = 6) {
    EXPECT_NEAR(p[0], r, slack) << what;
    EXPECT_NEAR(p[1], g, slack) << what;
    EXPECT_NEAR(p[2], b, slack) << what;
}

// The background's grey at a height: white at the top of the visible area, black at the bottom.
int grey(double y) {
    return static_cast<int>(std::lround(255 * (1 - y / 320)));
}

}  // namespace

TEST(Render, ASceneOfEveryKindOfObjectLandsWhereItShouldInTheWrittenPicture) {
    TestApp app;
    app.useTemporaryResources();
    // 1040 x 640: scale 2, the content area centred with 40-pixel margins left and right.
    app.enableDisplay(1040, 640);
    const auto dir = app.temporaryDirectory();
    fixtures::writePng(dir / "magenta.png", 20, 20, fixtures::solid(255, 0, 255));
    fixtures::writePng(dir / "strip.png", 64, 16, fixtures::fourColourStrip());
    fixtures::writePng(dir / "spot.png", 64, 64, [](int x, int y) {
        const bool in = std::hypot(x - 31.5, y - 31.5) < 20;
        return in ? Bitmap::Pixel{255, 255, 255, 255} : Bitmap::Pixel{0, 0, 0, 255};
    });
    const auto sheetTable =
        gv::json::decode(fixtures::fourColourDescriptor())->asTable()->table("sheet");

    // A gradient from white at the top to black at the bottom of the visible area (0..320 here).
    const auto& m = app.stage().metrics();
    auto background = display::newRect(nullptr, m.screenOriginX, m.screenOriginY,
                                       m.actualContentWidth, m.actualContentHeight);
    background->setFill(display::newGradient({255, 255, 255}, {0, 0, 0}, "down"));
    // In the left margin, outside the content area.
    display::newRect(nullptr, -20, 100, 20, 20)->setFillColour(255, 128, 0, 255);

    auto picture = display::newImageRect(nullptr, "magenta.png", 40, 40);
    picture->setPosition(60, 60);
    auto sheet = display::newImageSheet("strip.png", sheetTable);
    auto frame = display::newImageRect(nullptr, sheet, 2, 32, 32);  // green
    frame->setPosition(140, 60);
    frame->setRotation(45);
    auto sprite = display::newSprite(nullptr, sheet,
                                     gv::json::decode(R"({"name": "cycle", "start": 1, "count": 3,
                                             "time": 300, "loopCount": 1})")
                                         ->asTable());
    sprite->setPosition(220, 60);
    sprite->setScale(2, 2);
    sprite->play();

    auto plate = display::newRect(nullptr, 280, 30, 180, 60);
    plate->setFillColour(255, 255, 255, 255);
    auto text = display::newText(nullptr, TextOptions{"WWWW", kSystemFontBold, 36});
    text->setFillColour(0, 0, 0, 255);
    text->setPosition(370, 60);

    auto masked = display::newGroup();
    auto red = display::newRect(masked, 40, 180, 120, 80);
    red->setFillColour(255, 0, 0, 255);
    masked->setMask(display::newMask("spot.png"));
    masked->setMaskX(100);
    masked->setMaskY(220);

    auto veil = display::newRect(nullptr, 200, 180, 80, 80);
    veil->setFillColour(0, 0, 255, 255);
    veil->setAlpha(0.5);

    app.advance(250);  // the sprite shows its third frame (blue)
    ASSERT_EQ(sprite->sheetFrame(), 3u);
    const auto file = app.writeFrame("render-scene.png");
    Frame shot{Bitmap::load(file, nullptr), app.stage().metrics()};
    ASSERT_TRUE(shot.picture);
    ASSERT_EQ(shot.picture->width(), 1040);

    expectColour(shot.at(-10, 110), 255, 128, 0, "the rectangle in the margin");
    expectColour(shot.at(60, 60), 255, 0, 255, "the image file");
    expectColour(shot.at(60, 82), grey(82), grey(82), grey(82), "below the image: the background");
    expectColour(shot.at(140, 60), 0, 255, 0, "the sheet frame");
    expectColour(shot.at(140 + 20, 60), 0, 255, 0, "a corner of the rotated frame");
    expectColour(shot.at(140 + 20, 60 + 20), grey(80), grey(80), grey(80),
                 "beside the turned frame");
    expectColour(shot.at(220, 60), 0, 0, 255, "the sprite's third frame");
    // Its pixels reach well past the 8 units of its own half size (the strip has no padding, so
    // the outermost half texel takes some of its neighbour).
    expectColour(shot.at(220 + 14, 60 + 14), 0, 0, 255, "the sprite at twice its size");
    expectColour(shot.at(100, 220), 255, 0, 0, "inside the mask");
    expectColour(shot.at(45, 185), grey(185), grey(185), grey(185), "outside the mask");
    expectColour(shot.at(240, 220), grey(220) / 2, grey(220) / 2, 127 + grey(220) / 2,
                 "half a blue veil over the grey");
    expectColour(shot.at(240, 318), 0, 0, 0, "the bottom of the gradient");
    expectColour(shot.at(240, 1), 255, 255, 255, "the top of the gradient");

    // The text darkens a fair part of its plate, and only inside its own bounds.
    const Bounds tb = text->contentBounds();
    int dark = 0, samples = 0;
    for (double y = tb.yMin; y < tb.yMax; y += 1) {
        for (double x = tb.xMin; x < tb.xMax; x += 1) {
            ++samples;
            if (shot.at(x, y)[0] < 100) ++dark;
        }
    }
    EXPECT_GT(dark, samples / 8);
    expectColour(shot.at(tb.xMax + 3, 60), 255, 255, 255, "the plate beside the text");
}

TEST(Render, NestedMasksEachCutTheirOwnContent) {
    TestApp app;
    app.useTemporaryResources();
    app.enableDisplay(480, 320);
    fixtures::writePng(app.temporaryDirectory() / "left.png", 40, 40, [](int x, int) {
        return x < 20 ? Bitmap::Pixel{255, 255, 255, 255} : Bitmap::Pixel{0, 0, 0, 255};
    });
    fixtures::writePng(app.temporaryDirectory() / "top.png", 40, 40, [](int, int y) {
        return y < 20 ? Bitmap::Pixel{255, 255, 255, 255} : Bitmap::Pixel{0, 0, 0, 255};
    });
    auto outer = display::newGroup();
    outer->setPosition(100, 100);
    outer->setMask(display::newMask("left.png"));
    auto inner = display::newGroup(outer);
    inner->setMask(display::newMask("top.png"));
    display::newRect(inner, -20, -20, 40, 40)->setFillColour(0, 255, 0, 255);
    app.drawFrame();
    expectColour(app.pixelAt(90, 90), 0, 255, 0, "shown by both masks");
    expectColour(app.pixelAt(110, 90), 0, 0, 0, "cut by the outer mask");
    expectColour(app.pixelAt(90, 110), 0, 0, 0, "cut by the inner mask");
}

// A masked group's layer only works within the pixels its mask covers, so every way of placing
// the mask must still show all of the window and nothing beyond it.
TEST(Render, AMaskShowsExactlyItsWindowWhereverItIsPlaced) {
    struct Case {
        const char* what;
        double x, y, scale, rotation;
        std::vector<std::pair<double, double>> shown, hidden;
    };
    const std::vector<Case> cases = {
        {"plain", 200, 160, 1, 0, {{181, 141}, {218, 178}}, {{178, 160}, {222, 160}}},
        {"turned by 45 degrees: the tips stick out of the unturned square",
         200,
         160,
         1,
         45,
         {{226, 160}, {200, 134}, {174, 160}},
         {{222, 182}, {178, 138}, {231, 160}}},
        {"a quarter pixel off the grid: the edge pixels go by their centres",
         200.25,
         160,
         1,
         0,
         {{180, 160}, {219, 160}},
         {{179, 160}, {220, 160}}},
        {"scaled by 2", 200, 160, 2, 0, {{238, 160}, {162, 121}}, {{242, 160}, {200, 118}}},
        {"half beyond the right edge", 470, 160, 1, 0, {{478, 160}, {451, 141}}, {{448, 160}}},
        {"half above the top edge", 100, 5, 1, 0, {{100, 1}, {100, 23}}, {{100, 27}}},
    };
    TestApp app;
    app.useTemporaryResources();
    app.enableDisplay(480, 320);
    fixtures::writePng(app.temporaryDirectory() / "window.png", 40, 40,
                       fixtures::solid(255, 255, 255));
    auto masked = display::newGroup();
    // Far larger than the window: everything outside it is cut.
    display::newRect(masked, -100, -100, 700, 500)->setFillColour(255, 0, 0, 255);
    masked->setMask(display::newMask("window.png"));
    // A second masked group at the same depth, drawn after the first into the same layer.
    auto beside = display::newGroup();
    display::newRect(beside, 0, 290, 40, 30)->setFillColour(0, 255, 0, 255);
    beside->setMask(display::newMask("window.png"));
    beside->setMaskX(20);
    beside->setMaskY(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        masked->setMaskX(c.x);
        masked->setMaskY(c.y);
        masked->setMaskScaleX(c.scale);
        masked->setMaskScaleY(c.scale);
        masked->setMaskRotation(c.rotation);
        app.drawFrame();
        for (const auto& [x, y] : c.shown) {
            expectColour(app.pixelAt(x, y), 255, 0, 0, "inside the window");
        }
        for (const auto& [x, y] : c.hidden) {
            expectColour(app.pixelAt(x, y), 0, 0, 0, "outside the window");
        }
        // The first case's window is at the centre: what it showed there is gone in the others.
        if (std::abs(c.x - 200) > 30)
            expectColour(app.pixelAt(200, 160), 0, 0, 0, "where the window was");
        expectColour(app.pixelAt(20, 300), 0, 255, 0, "the second masked group");
    }
}
