// The scroll views as they look: written to the test output folder as PNGs and checked by pixels.

#include <gtest/gtest.h>

#include "../platform/display/Fixtures.hpp"
#include "MapScrollFixture.hpp"
#include "gvkit/GVBigMapScroll.hpp"
#include "gvkit/GVMapScroll.hpp"
#include "platform/render/Bitmap.hpp"

using gv::Table;
using gv::Value;
using platform::Bitmap;

namespace {

// The three colour channels may each be off by 3, which absorbs rounding in blending and scaling;
// alpha is not compared. The label is printed on failure because several calls in one test check
// different spots.
void expectColour(const Bitmap::Pixel& p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 3) << what;
    EXPECT_NEAR(p[1], g, 3) << what;
    EXPECT_NEAR(p[2], b, 3) << what;
}

// A map of 4 x 4 tiles 240 by 160, each of its own colour, with a white spot in tile (1, 1).
platform::GroupPtr tiledMap() {
    // Red tells the column and green the row, so one pixel identifies its tile: column 1, row 1
    // gives (100, 150, 120). The white spot is added after the tiles so that it is drawn over
    // them, with its centre at (120, 80).
    auto map = platform::display::newGroup();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            auto tile = platform::display::newRect(map, column * 240.0, row * 160.0, 240, 160);
            tile->setFillColour(40 + column * 60, 200 - row * 50, 120, 255);
        }
    }
    platform::display::newRect(map, 100, 60, 40, 40)->setFillColour(255, 255, 255, 255);
    return map;
}

struct Pictures : MapScrollWorld, ::testing::Test {
    Pictures() {
        app.useTemporaryResources();
        app.enableDisplay(960, 640);
        const auto dir = app.temporaryDirectory();
        // The mask: white where the window is, black around it.
        fixtures::writePng(dir / "window-mask.png", 400, 280, [](int x, int y) {
            // The tests centre this 400 by 280 picture at (200, 140), so its pixels line up with
            // content coordinates. The white part then matches window(20, 20, 380, 260); change
            // one and the other must follow.
            const bool inside = x >= 20 && x < 380 && y >= 20 && y < 260;
            return inside ? Bitmap::Pixel{255, 255, 255, 255} : Bitmap::Pixel{0, 0, 0, 255};
        });
        fixtures::writePng(dir / "track.png", 8, 8, fixtures::solid(70, 70, 160));
        fixtures::writePng(dir / "arrow.png", 8, 8, fixtures::solid(250, 230, 0));
    }
};

}  // namespace

TEST_F(Pictures, AMaskedViewWithImageTracksSlidersAndArrowsAfterADragAndAZoom) {
    const auto module = platform::requireAs<gv::GVMapScroll>("gvkit.GVMapScroll");
    const auto map = tiledMap();
    const auto bars = Table::of(
        {{"width", 8},
         {"customSliderRGB", Table::list({230, 60, 60})},
         {"customArrow", Table::of({{"file", "arrow.png"}, {"width", 6}, {"height", 6}})},
         {"bottomBarBG", Table::of({{"file", "track.png"}, {"width", 360}, {"height", 8}})},
         {"sideBarBG", Table::of({{"file", "track.png"}, {"width", 8}, {"height", 240}})}});
    const auto mask =
        Table::of({{"maskFile", "window-mask.png"}, {"centerX", 200}, {"centerY", 140}});
    const auto view =
        module->addMapScrolling(map, window(20, 20, 380, 260), bars, mask, Value(3), false);
    // The finger travels (-100, -50), so the map moves left and up before the zoom is applied on
    // top.
    drag(300, 200, 200, 150);
    view->zoom(1.05);
    app.advance(100);
    const auto file = app.writeFrame("map-scroll-masked.png");
    ASSERT_TRUE(std::filesystem::exists(file));

    // The slider bounds are read from the map after the frame is drawn, so the checks follow the
    // sliders wherever the drag and the zoom left them.
    const auto bottom = objectField(map, "bottomSlider")->contentBounds();
    const auto side = objectField(map, "sideSlider")->contentBounds();
    expectColour(app.pixelAt(bottom.centre().x, bottom.centre().y), 250, 230, 0,
                 "the arrow on the bottom slider");
    // The arrow is 6 wide and reaches 3 to each side of the centre. A point 8 in from the left end
    // therefore shows the plain slider as long as the slider is longer than 22.
    expectColour(app.pixelAt(bottom.xMin + 8, bottom.centre().y), 230, 60, 60,
                 "the bottom slider beside its arrow");
    expectColour(app.pixelAt(side.centre().x, side.yMax - 8), 230, 60, 60, "the side slider");
    expectColour(app.pixelAt(bottom.xMax + 12, bottom.centre().y), 70, 70, 160,
                 "the bottom track beyond its slider");
    expectColour(app.pixelAt(10, 140), 0, 0, 0, "the map outside the mask");
    expectColour(app.pixelAt(200, 10), 0, 0, 0, "above the window");
    // Inside the window the map shows, moved and zoomed: the white spot left the window.
    const auto spot = map->localToContent({120, 80});
    // The drag by itself would put the spot's centre at 120 - 100 = 20, right on the window's
    // edge, so the strict comparison also needs the zoom to push it further left.
    EXPECT_LT(spot.x, 20);
    // Undoing the drag, (200, 140) is the map point (300, 190), which lies in the tile from (240,
    // 160) to (480, 320).
    expectColour(app.pixelAt(200, 140), 40 + 60, 200 - 50, 120, "tile (1, 1) under the centre");
}

TEST_F(Pictures, ABigMapWithGreyTracks) {
    const auto module = platform::requireAs<gv::GVBigMapScroll>("gvkit.GVBigMapScroll");
    const auto map = tiledMap();
    module->addMapScrolling(map, window(20, 20, 380, 260), nullptr, nullptr, Value(2));
    drag(300, 200, 260, 180);
    const auto file = app.writeFrame("big-map-scroll.png");
    ASSERT_TRUE(std::filesystem::exists(file));

    const auto bottom = objectField(map, "bottomSlider")->contentBounds();
    const auto bottomTrack = objectField(map, "bottomBar")->contentBounds();
    const auto side = objectField(map, "sideSlider")->contentBounds();
    // Grey 175 at three quarters over the map's tile (1, 1), which shows through.
    auto over = [](double tile) { return static_cast<int>(175 * 0.75 + tile * 0.25); };
    // With tile (100, 150, 120) the blend comes to (156, 168, 161) after the cast cuts the
    // fractions, and the tolerance of 3 covers that cut.
    expectColour(app.pixelAt(bottomTrack.xMax - 6, bottomTrack.centre().y), over(100), over(150),
                 over(120), "the grey bottom track");
    expectColour(app.pixelAt(bottom.centre().x, bottom.centre().y), 75, 75, 75,
                 "the bottom slider");
    expectColour(app.pixelAt(side.centre().x, side.centre().y), 75, 75, 75, "the side slider");
    // Without a mask the map shows beyond the window.
    expectColour(app.pixelAt(10, 150), 40, 150, 120, "the map outside the window");
}
