/*
 * Draws small scenes, reads the frame back and compares it pixel by pixel with what the source
 * bitmaps predict. Some tests put display objects on the stage and let TestApp draw the frame;
 * others drive the renderer directly with beginFrame, quads, balanced pushLayer and popLayer
 * calls, then readPixels. Between them they cover texel accuracy, the choice of sampling, culling,
 * layer bounds, opacity and the order of draws. The comparison loops count wrong pixels and check
 * the total once, so a fault gives one message instead of thousands.
 */
#include "platform/render/Renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

using fixtures::Paint;

// Every texel of its own, so that any blur or shift shows.
Paint noise(unsigned seed) {
    // The colour depends on position and seed alone, so the bitmap can serve as its own expected
    // result. The products are unsigned because they may wrap, which would be undefined for int.
    return [=](int x, int y) {
        const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^
                           (static_cast<unsigned>(y) * 19349663u) ^ (seed * 83492791u);
        return Bitmap::Pixel{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                             static_cast<std::uint8_t>(h >> 16), 255};
    };
}

Paint checkerboard() {
    // Neighbours are as far apart as a byte allows, so blending two of them gives a clear grey.
    return [](int x, int y) {
        const std::uint8_t v = (x + y) % 2 ? 255 : 0;
        return Bitmap::Pixel{v, v, v, 255};
    };
}

std::shared_ptr<Image> addImage(const BitmapPtr& bitmap, double width, double height) {
    auto image = Image::create(bitmap, width, height);
    // The stage keeps the image alive and draws it in the following frames until removeSelf, even
    // if the caller drops the returned pointer.
    display::stageGroup()->insert(image);
    return image;
}

}  // namespace

TEST(Renderer, PicturesDrawnTexelForPixelOnWholePixelsKeepEveryTexel) {
    // 480 x 320 pixels: one pixel per content unit.
    struct Case {
        const char* what;
        double x, y;  // centre of a 16 x 12 picture, in content units
        double xScale;
        bool sheetFrame;
    };
    const Case cases[] = {
        {"an image file", 100, 50, 1, false},
        {"an image at an odd place", 37, 211, 1, false},
        {"a mirrored image", 300, 100, -1, false},
        {"a sheet frame", 200, 200, 1, true},
        {"a mirrored sheet frame", 400, 250, -1, true},
    };
    TestApp app;
    app.enableDisplay(480, 320);
    const auto texels = fixtures::bitmap(16, 12, noise(7));
    // The same texels as the second frame of a padded three-frame strip.
    const auto strip = fixtures::bitmap(3 * 20, 16, [&](int x, int y) {
        // Each strip frame is 20 x 16: the 16 x 12 picture with a border of two texels that
        // repeats the nearest edge texel. Strip texel (22, 2) is picture texel (0, 0), and (39, 2)
        // is clamped from 17 to column 15. The outer frames are magenta, so choosing the wrong
        // frame is obvious.
        const int fx = std::clamp(x % 20 - 2, 0, 15), fy = std::clamp(y - 2, 0, 11);
        return x / 20 == 1 ? texels->pixel(fx, fy) : Bitmap::Pixel{255, 0, 255, 255};
    });
    const auto sheet = ImageSheet::fromTable(
        strip,
        gv::json::decode(R"({"frames": [{"x": 2, "y": 2, "width": 16, "height": 12},
            {"x": 22, "y": 2, "width": 16, "height": 12}, {"x": 42, "y": 2, "width": 16,
            "height": 12}]})")
            ->asTable(),
        nullptr);
    ASSERT_TRUE(sheet);
    for (const auto& c : cases) {
        std::shared_ptr<Image> image;
        if (c.sheetFrame) {
            // Frames are counted from 1: frame 2 is the one at x = 22, which holds the noise.
            image = display::newImage(nullptr, sheet, 2);
        } else {
            image = addImage(texels, 16, 12);
        }
        image->setPosition(c.x, c.y);
        image->setXScale(c.xScale);
        const auto frame = app.drawFrame();
        int wrong = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                // A negative scale mirrors about the centre, so the leftmost pixel shows texel 15.
                const int tx = c.xScale < 0 ? 15 - x : x;
                // The position is the centre, so half the size comes off: at (100, 50) the picture
                // covers pixels 92 to 107 across and 44 to 55 down. Even sizes and whole positions
                // put its edges on pixel boundaries.
                const int px = static_cast<int>(c.x) - 8 + x, py = static_cast<int>(c.y) - 6 + y;
                if (frame->pixel(px, py) != texels->pixel(tx, y)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
        // Without this the image would stay on the stage for the later cases.
        image->removeSelf();
    }
}

TEST(Renderer, PicturesSwitchingBetweenNearestAndLinearSamplingEachKeepTheirOwn) {
    TestApp app;
    app.enableDisplay(480, 320);
    const auto red = fixtures::bitmap(8, 8, fixtures::solid(255, 0, 0));
    const auto green = fixtures::bitmap(8, 8, fixtures::solid(0, 255, 0));
    const auto board = fixtures::bitmap(16, 16, checkerboard());
    // Each its own batch (the picture changes from one to the next), in turn one-to-one
    // (sampled nearest) and turned (sampled linear).
    struct Placed {
        BitmapPtr bitmap;
        double x, y, rotation;
    };
    const std::vector<Placed> scene = {
        {red, 20, 20, 0},    {green, 40, 20, 30}, {red, 60, 20, 30},     {green, 80, 20, 0},
        {red, 100, 20, 0},   {green, 120, 20, 0}, {red, 140, 20, 45},    {green, 160, 20, 45},
        {board, 200, 60, 0}, {red, 180, 20, 0},   {board, 240, 60, 20},  {green, 200, 20, 0},
        {board, 280, 60, 0}, {red, 220, 20, 0},   {board, 320.5, 60, 0},
    };
    for (const auto& p : scene) {
        // Images are as large as their bitmaps, so an upright one on whole pixels maps one texel
        // to one pixel.
        const double size = p.bitmap == board ? 16 : 8;
        auto image = addImage(p.bitmap, size, size);
        image->setPosition(p.x, p.y);
        image->setRotation(p.rotation);
    }
    app.drawFrame();
    for (const auto& p : scene) {
        // Boards have no single colour to expect; they are judged by their greys below.
        if (p.bitmap == board) continue;
        const auto pixel = app.pixelAt(p.x, p.y);
        const bool isRed = p.bitmap == red;
        // The middle of a plain picture looks the same under either sampling, so a failure here
        // points to the wrong texture or a lost picture.
        EXPECT_EQ(pixel[0], isRed ? 255 : 0) << "the picture at x " << p.x;
        EXPECT_EQ(pixel[1], isRed ? 0 : 255) << "the picture at x " << p.x;
    }
    // The turned board is filtered: greys between its black and white texels; so is the one
    // half a pixel off. The upright ones on whole pixels are not.
    const auto greys = [&](double cx, double cy) {
        // The 10 x 10 samples reach about 7.1 from the centre, less than the board's half width of
        // 8, so they stay on the board even when it is turned.
        int count = 0;
        for (double y = cy - 5; y < cy + 5; ++y) {
            for (double x = cx - 5; x < cx + 5; ++x) {
                const int v = app.pixelAt(x, y)[0];
                // The margins of 20 keep values close to pure black or white from counting as
                // grey.
                if (v > 20 && v < 235) ++count;
            }
        }
        return count;
    };
    // More than 20 of the 100 samples must be blended. The upright boards below allow none, which
    // would catch linear sampling carried over from a turned neighbour.
    EXPECT_GT(greys(240, 60), 20);
    EXPECT_GT(greys(320.5, 60), 20);
    EXPECT_EQ(greys(200, 60), 0);
    EXPECT_EQ(greys(280, 60), 0);
}

TEST(Renderer, WhatCannotBeSeenIsNotDrawnAndTheFrameStaysTheSame) {
    struct Case {
        const char* what;
        double x, y, rotation, alpha, tintAlpha;
        bool culled;
    };
    // Squares are 20 x 20 about their centre. At x = -12 the right edge is at -2, just outside;
    // turned by 45 degrees the reach grows to about 14.1, so x = -20 still misses the window while
    // y = 325 reaches into it. An alpha of 0.001 is about a quarter of one 8-bit step, and 0.01 is
    // about two and a half.
    const Case cases[] = {
        {"left of the window", -12, 100, 0, 1, 255, true},
        {"right of the window", 492, 100, 0, 1, 255, true},
        {"above the window", 200, -30, 0, 1, 255, true},
        {"below the window", 200, 331, 0, 1, 255, true},
        {"turned, still outside", -20, 100, 45, 1, 255, true},
        {"a transparent fill", 200, 100, 0, 1, 0, true},
        {"alpha too small to show", 200, 100, 0, 0.001, 255, true},
        {"across the left edge", -5, 100, 0, 1, 255, false},
        {"turned across the bottom edge", 200, 325, 45, 1, 255, false},
        {"faint but showing", 200, 100, 0, 0.01, 255, false},
    };
    TestApp app;
    app.enableDisplay(480, 320);
    auto backdrop = display::newRect(nullptr, 0, 0, 480, 320);
    backdrop->setFillColour(40, 80, 120, 255);
    for (const auto& c : cases) {
        auto rect = display::newRect(nullptr, 0, 0, 20, 20);
        rect->setFillColour(255, 255, 0, c.tintAlpha);
        rect->setPosition(c.x, c.y);
        rect->setRotation(c.rotation);
        rect->setAlpha(c.alpha);
        // The counter runs on from frame to frame, so it is read before and after the single frame
        // that contains the square.
        const auto before = app.renderer().culledDraws();
        const auto with = app.drawFrame();
        const auto culled = app.renderer().culledDraws() - before;
        // Hiding the square gives the reference frame. The culled count has already been taken, so
        // this second frame cannot affect it.
        rect->setVisible(false);
        const auto without = app.drawFrame();
        EXPECT_EQ(culled, c.culled ? 1u : 0u) << c.what;
        if (c.culled) {
            // Pixels back up the counter in both directions: a culled square must leave no trace,
            // and one that was drawn must change something, even at the faintest alpha.
            EXPECT_EQ(fixtures::differingPixels(*with, *without), 0) << c.what;
        } else {
            EXPECT_GT(fixtures::differingPixels(*with, *without), 0) << c.what;
        }
        rect->removeSelf();
    }
}

TEST(Renderer, LayersWorkOnlyInsideTheirBoundsAndStartClearThere) {
    TestApp app;
    app.enableDisplay(64, 48);
    Renderer& renderer = app.renderer();
    const auto red = fixtures::bitmap(4, 4, fixtures::solid(255, 0, 0));
    // Corners run clockwise from the top left, with position, colour, alpha and texture
    // coordinates. The quad covers the whole 64 x 48 output, so whatever limits the result has to
    // be the layer.
    const RenderVertex full[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                  {64, 0, 255, 255, 255, 255, 1, 0},
                                  {64, 48, 255, 255, 255, 255, 1, 1},
                                  {0, 48, 255, 255, 255, 255, 0, 1}};
    // Pixels are collected row by row, so the first entry is the top left of a red block and the
    // last its bottom right, which the checks at the end rely on.
    const auto redPixels = [](const Bitmap& frame) {
        std::vector<std::pair<int, int>> at;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.pixel(x, y)[0] > 128) at.emplace_back(x, y);
            }
        }
        return at;
    };

    // A layer over the whole output, painted red everywhere.
    renderer.beginFrame(0, 0, 0);
    // This frame also fills the layer with red, so that leftovers would show in the bounded layers
    // of the next frame.
    renderer.pushLayer();
    renderer.drawQuad(red, full);
    renderer.popLayer();
    EXPECT_EQ(redPixels(*renderer.readPixels()).size(), 64u * 48u);

    // Bounded layers, one inside another: drawing reaches the pixels of both bounds only, and
    // what the earlier frame left in the layer does not come back.
    renderer.beginFrame(0, 0, 0);
    renderer.pushLayer(PixelRect{10, 5, 20, 30});
    EXPECT_EQ(renderer.clip(), (PixelRect{10, 5, 20, 30}));
    renderer.pushLayer(PixelRect{25, 0, 30, 10});
    // Bounds are in output pixels and nest by intersection: x 10 to 30 meets 25 to 55, and y 5 to
    // 35 meets 0 to 10, leaving 5 x 5 pixels at (25, 5).
    EXPECT_EQ(renderer.clip(), (PixelRect{25, 5, 5, 5}));
    renderer.drawQuad(red, full);
    renderer.popLayer();
    renderer.popLayer();
    // Each pop restores the clip of the layer around it, so after two the whole output is open
    // again.
    EXPECT_EQ(renderer.clip(), (PixelRect{0, 0, 64, 48}));
    const auto shown = redPixels(*renderer.readPixels());
    // An ASSERT, because front() and back() must not be called on an empty list.
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown.front(), std::make_pair(25, 5));
    EXPECT_EQ(shown.back(), std::make_pair(29, 9));
}

TEST(Renderer, TheFrameReadBackIsOpaqueWhateverWasBlendedIntoIt) {
    TestApp app;
    app.useTemporaryResources();
    app.enableDisplay(240, 160);
    auto veil = display::newRect(nullptr, 10, 10, 100, 100);
    // Three ways of blending go into the frame: a translucent fill, a turned picture with
    // translucent texels, and a group behind a graded mask.
    veil->setFillColour(0, 0, 255, 100);
    auto faint = addImage(fixtures::bitmap(8, 8, fixtures::solid(255, 255, 255, 30)), 40, 40);
    faint->setPosition(60, 60);
    faint->setRotation(20);
    auto masked = display::newGroup();
    display::newRect(masked, 100, 20, 100, 100)->setFillColour(255, 0, 0, 128);
    masked->setMask(std::make_shared<Mask>(*fixtures::bitmap(64, 64, [](int x, int) {
        // The ramp ends at 63 * 4 = 252, so it fits a byte and gives the mask many partial values.
        const auto v = static_cast<std::uint8_t>(x * 4);
        return Bitmap::Pixel{v, v, v, 255};
    })));
    masked->setMaskX(150);
    masked->setMaskY(70);
    const auto frame = app.drawFrame();
    int seeThrough = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            if (frame->pixel(x, y)[3] != 255) ++seeThrough;
        }
    }
    EXPECT_EQ(seeThrough, 0);
}

TEST(Renderer, AFrameOfManyDrawsKeepsEveryDrawInOrderAcrossHandOversLayersAndTextures) {
    // Thousands of triangles, so that the frame reaches the rasteriser in several portions. Cells
    // of 2 x 2 pixels: the first pass paints every cell once, the second paints every other cell
    // over again in another order; draws come from two textures and plain fills, now and then
    // inside a layer. A draw lost shows as a black cell, one out of order as a first-pass colour.
    TestApp app;
    app.enableDisplay(120, 100);
    Renderer& renderer = app.renderer();
    const auto white = fixtures::bitmap(4, 4, fixtures::solid(255, 255, 255));
    const auto grey = fixtures::bitmap(4, 4, fixtures::solid(128, 128, 128));
    // 60 columns by 50 rows of 2-pixel cells fill the 120 x 100 output exactly. The two passes
    // make 3000 + 1500 = 4500 quads.
    constexpr int kColumns = 60, kCells = 60 * 50;
    using Colour = std::array<std::uint8_t, 3>;
    const auto colourOf = [](int cell, int pass) {
        // The casts keep the low byte, so red moves by 7 from cell to cell. Blue tells the passes
        // apart, even under the grey texture, where 60 becomes 30 and 200 becomes 100.
        return Colour{static_cast<std::uint8_t>(cell * 7 + 1), static_cast<std::uint8_t>(cell >> 4),
                      static_cast<std::uint8_t>(pass == 0 ? 60 : 200)};
    };
    std::vector<Colour> expected(kCells);
    int draws = 0;
    const auto paint = [&](int cell, int pass) {
        // Cell 61 is column 1 of row 1, so its quad starts at (2, 2).
        const auto x = static_cast<float>(cell % kColumns * 2);
        const auto y = static_cast<float>(cell / kColumns * 2);
        const auto [r, g, b] = colourOf(cell, pass);
        const RenderVertex quad[4] = {{x, y, r, g, b, 255, 0, 0},
                                      {x + 2, y, r, g, b, 255, 1, 0},
                                      {x + 2, y + 2, r, g, b, 255, 1, 1},
                                      {x, y + 2, r, g, b, 255, 0, 1}};
        // The draw counter runs through both passes, so draws 0, 700 and so on up to 4200 go
        // through a layer just as large as their cell.
        const bool inLayer = draws % 700 == 0;
        if (inLayer) renderer.pushLayer(PixelRect{static_cast<int>(x), static_cast<int>(y), 2, 2});
        // The plain fill takes precedence: draw 97 is grey, but draw 194 leaves 4 when divided by
        // 5 and has no texture. The expected colour below repeats this choice, so the two must
        // change together.
        renderer.drawQuad(draws % 5 == 4 ? nullptr : draws % 97 == 0 ? grey : white, quad);
        if (inLayer) renderer.popLayer();
        // The quads are opaque, so a later draw replaces the expected colour of an earlier one.
        expected[static_cast<std::size_t>(cell)] =
            draws % 97 == 0 && draws % 5 != 4 ? Colour{static_cast<std::uint8_t>(r * 128 / 255),
                                                       static_cast<std::uint8_t>(g * 128 / 255),
                                                       static_cast<std::uint8_t>(b * 128 / 255)}
                                              : Colour{r, g, b};
        ++draws;
    };
    renderer.beginFrame(0, 0, 0);
    for (int cell = 0; cell < kCells; ++cell) paint(cell, 0);
    // 37 and 1500 share no factor, so the 1500 steps visit every even cell exactly once in
    // scattered order: i = 41 gives 1517 % 1500 = 17, which is cell 34.
    for (int i = 0; i < kCells / 2; ++i) paint((i * 37 % (kCells / 2)) * 2, 1);
    const auto frame = renderer.readPixels();
    ASSERT_TRUE(frame);
    int wrong = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const Colour want = expected[static_cast<std::size_t>(cell)];
        const int left = cell % kColumns * 2, top = cell / kColumns * 2;
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                const auto pixel = frame->pixel(left + dx, top + dy);
                for (std::size_t c = 0; c < 3; ++c) {
                    // Tinting by the grey texture may round either way.
                    if (std::abs(pixel[c] - want[c]) > 1) {
                        ++wrong;
                        // One channel is enough to make the pixel wrong, so it is counted once.
                        break;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Renderer, DrawingThroughALayerGivesTheSamePixelsWhereverItsBoundsLie) {
    // A picture at odd places, drawn straight into the frame and through a layer whose bounds
    // cover part of it: inside the bounds the pixels are the same, outside nothing is drawn. The
    // cases run in one renderer, one layer after another.
    struct Case {
        const char* what;
        PixelRect bounds;
    };
    // Sizes grow and then shrink, so anything a larger layer left behind would show in a smaller
    // one after it. The last two bounds share no pixel with the output and must leave the plain
    // background.
    const Case cases[] = {
        {"small, at an odd place", {13, 7, 21, 17}},
        {"larger than the first", {3, 2, 150, 90}},
        {"the whole output", {0, 0, 160, 100}},
        {"back to small", {40, 30, 9, 5}},
        {"empty", {50, 50, 0, 0}},
        {"outside the output", {170, 10, 20, 20}},
    };
    TestApp app;
    app.enableDisplay(160, 100);
    Renderer& renderer = app.renderer();
    const auto picture = fixtures::bitmap(64, 48, noise(3));
    const auto corners = [](float x, float y, float turn) {
        // Turns the 64 x 48 picture about its top left corner by an angle in radians. With no
        // turn, a picture at (20, 10) has its far corner at (84, 58). The vertex alpha of 200 lets
        // the background through, so blending is tested too.
        const float c = std::cos(turn), s = std::sin(turn);
        const auto at = [&](float dx, float dy, float u, float v) {
            return RenderVertex{x + dx * c - dy * s, y + dx * s + dy * c, 255, 255, 255, 200, u, v};
        };
        return std::array<RenderVertex, 4>{at(0, 0, 0, 0), at(64, 0, 1, 0), at(64, 48, 1, 1),
                                           at(0, 48, 0, 1)};
    };
    const auto draw = [&](std::optional<PixelRect> layer) {
        renderer.beginFrame(10, 20, 30);
        if (layer) renderer.pushLayer(*layer);
        // The first quad lies on whole pixels and the second is turned and off the grid, so both
        // kinds of sampling are met. They overlap, so translucent colour is also blended over
        // itself inside the layer.
        for (const auto& q : {corners(20, 10, 0), corners(70.5f, 30.25f, 0.4f)}) {
            const RenderVertex quad[4] = {q[0], q[1], q[2], q[3]};
            renderer.drawQuad(picture, quad);
        }
        // The layer must be popped before reading back, since that is what puts its content into
        // the frame.
        if (layer) renderer.popLayer();
        return renderer.readPixels();
    };
    // One frame drawn without a layer serves as the reference for all the cases.
    const auto direct = draw(std::nullopt);
    const auto blank = fixtures::bitmap(160, 100, fixtures::solid(10, 20, 30));
    for (const auto& c : cases) {
        const auto layered = draw(c.bounds);
        // Bounds may reach past the output or be empty; the part they share with it is where the
        // picture may appear.
        const PixelRect inside = c.bounds.intersect(PixelRect{0, 0, 160, 100});
        int wrong = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 160; ++x) {
                const bool in = inside.contains(PixelRect{x, y, 1, 1});
                const auto want = in ? direct->pixel(x, y) : blank->pixel(x, y);
                // Through a layer the picture is blended twice, the first time into 8-bit
                // premultiplied colour: up to two steps of rounding either way.
                const auto got = layered->pixel(x, y);
                for (std::size_t i = 0; i < 4; ++i) {
                    // All four channels are compared, alpha included, and a pixel that fails in
                    // several counts once.
                    if (std::abs(got[i] - want[i]) > 2) {
                        ++wrong;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}
