/*
 * Checks that masked groups come out pixel for pixel the same from the app's ordinary drawing and
 * from a slower reference drawing that works on the whole output. Each test builds a scene on the
 * stage, lets TestApp::drawFrame draw it, then has drawStagePlainly draw the same stage with the
 * same renderer and metrics, and counts the differing pixels. The reference walks the stage's
 * children and handles masked groups itself, one layer inside another. The scene must stay
 * unchanged between the two drawings, or the comparison means nothing.
 */
#include "platform/display/DrawContext.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

using fixtures::Paint;

Bitmap::Pixel grey(double v) {
    const auto c = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    return Bitmap::Pixel{c, c, c, 255};
}

// A soft disc on black with a black margin, like the spotlights of the game.
BitmapPtr softDisc(int size, double margin) {
    // With size 64 and margin 8, r is 24: the disc is white up to 16 from the centre, fades over
    // the next 8 (r / 3) and is black from 24 outwards.
    return fixtures::bitmap(size, size, [=](int x, int y) {
        const double r = size / 2.0 - margin;
        const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
        return grey(255 * std::clamp((r - d) / (r / 3), 0.0, 1.0));
    });
}

// The same frame drawn the plain way: every masked group through layers as large as the
// output, the mask copied into a layer of its own and multiplied in everywhere.
void drawPlainly(DrawContext& context, const DisplayObject& object, const Affine& parentToPixels,
                 double parentAlpha) {
    if (!object.isShown()) return;
    const auto* group = object.asGroup();
    // The recursion goes down through masked groups only; any other object, an unmasked group
    // included, is handed over whole to its own draw.
    if (!group || !object.mask()) {
        object.draw(context, parentToPixels, parentAlpha);
        return;
    }
    const Affine toPixels = parentToPixels * object.localTransform();
    // The group's alpha goes into its children, as the mask below is drawn with alpha 1.0;
    // applying it in both places would fade the group twice.
    const double alpha = parentAlpha * object.alpha();
    Renderer& renderer = context.renderer();
    renderer.pushLayer(PixelRect{0, 0, renderer.width(), renderer.height()});
    // The children have to be in the layer before the mask layer begins, since the mask is
    // multiplied into what is already there. Popping the layer comes last, when the content has
    // been cut.
    for (const auto& child : group->children()) drawPlainly(context, *child, toPixels, alpha);
    renderer.beginMaskLayer();
    const Mask& mask = *object.mask();
    context.drawBitmap(toPixels * object.maskTransform(), mask.alphaBitmap(),
                       Bounds::centred(mask.width(), mask.height()), TextureRegion{}, Colour{}, 1.0,
                       Blend::Copy);
    renderer.applyMaskLayer();
    renderer.popLayer();
}

// The whole stage drawn plainly, read back.
std::shared_ptr<Bitmap> drawStagePlainly(TestApp& app) {
    Renderer& renderer = app.renderer();
    renderer.beginFrame(0, 0, 0);
    const auto& m = app.stage().metrics();
    DrawContext context(renderer, m.pixelScale);
    for (const auto& child : display::stageGroup()->children()) {
        drawPlainly(context, *child, m.contentToPixels(), 1.0);
    }
    return renderer.readPixels();
}

}  // namespace

TEST(DrawContext, MaskedGroupsLookExactlyAsWhenEveryPixelIsMasked) {
    struct Case {
        const char* what;
        BitmapPtr mask;
        double maskX, maskY, maskScale, maskRotation;
        double groupRotation;
    };
    const auto disc = softDisc(64, 8);
    // The values run from 0 at the top left to 47 * 5 + 31 * 2 = 297, clamped to 255, at the
    // bottom right, so unlike the disc this mask has no black margin to hide errors at its border.
    const auto edgeToEdge =
        fixtures::bitmap(48, 32, [](int x, int y) { return grey(x * 5 + y * 2); });
    const auto opaque = fixtures::bitmap(40, 24, [](int, int) { return grey(255); });
    const auto hardWindow = fixtures::bitmap(
        40, 40, [](int x, int y) { return grey(x >= 6 && x < 34 && y >= 10 && y < 30 ? 255 : 0); });
    // The opaque mask at (80, 60) covers x 60 to 100 and y 48 to 72, exactly on pixel edges; at
    // (80.3, 60.6) the same mask cuts through pixels. The disc at x 400 covers 368 to 432, clear
    // of the group's rectangle at 20 to 200, so the group adds nothing to the picture.
    const Case cases[] = {
        {"a soft disc between pixels", disc, 101.37, 83.71, 1.08, 0, 0},
        {"a soft disc turned", disc, 140.2, 90.6, 1.3, 33, 0},
        {"a soft disc in a turned group", disc, 120.5, 100.25, 0.9, 0, 17},
        {"a soft disc shrunk", disc, 60.1, 60.3, 0.37, 0, 0},
        {"a soft disc half out of the window", disc, 232.4, 20.2, 1.5, 0, 0},
        {"a soft disc wholly out of the window", disc, 400, 100, 1, 0, 0},
        {"a mask that shows to its edges", edgeToEdge, 90.3, 70.6, 1.4, 0, 0},
        {"a mask that shows to its edges, turned", edgeToEdge, 90.3, 70.6, 1.4, 21, 0},
        {"an opaque mask on whole pixels", opaque, 80, 60, 1, 0, 0},
        {"an opaque mask on whole pixels, stretched", opaque, 100, 62, 2, 0, 0},
        {"an opaque mask between pixels", opaque, 80.3, 60.6, 1, 0, 0},
        {"an opaque mask turned", opaque, 80, 60, 1, 12, 0},
        {"a hard window", hardWindow, 110.5, 90, 1, 0, 0},
        {"a hard window mirrored", hardWindow, 110.5, 90, -1, 0, 0},
    };
    TestApp app;
    // 480 x 320 pixels for the 480 x 320 content units: masks are sampled texel for pixel too.
    app.enableDisplay(480, 320);
    auto backdrop = display::newRect(nullptr, 0, 0, 480, 320);
    backdrop->setFill(display::newGradient({30, 60, 90}, {200, 180, 40}, "right"));
    // Alpha runs from 128 to 128 + 31 * 4 = 252, so every pixel of the image is translucent and
    // blending errors show up as well.
    const auto art = fixtures::bitmap(32, 32, [](int x, int y) {
        return Bitmap::Pixel{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8),
                             static_cast<std::uint8_t>(255 - x * 4),
                             static_cast<std::uint8_t>(128 + (x ^ y) * 4)};
    });
    for (const auto& c : cases) {
        auto group = display::newGroup();
        group->setPosition(120, 80);
        group->setRotation(c.groupRotation);
        auto rect = display::newRect(group, -100, -60, 180, 130);
        rect->setFillColour(250, 40, 60, 200);
        auto image = Image::create(art, 70, 50);
        image->setPosition(-10, 5);
        image->setRotation(25);
        group->insert(image);
        group->setMask(std::make_shared<Mask>(*c.mask));
        // The mask is placed in the group's frame.
        group->setMaskX(c.maskX - 120);
        group->setMaskY(c.maskY - 80);
        group->setMaskScaleX(c.maskScale);
        // Only the horizontal scale keeps its sign: -1 mirrors the mask left to right, while
        // flipping both axes would amount to a half turn.
        group->setMaskScaleY(std::abs(c.maskScale));
        group->setMaskRotation(c.maskRotation);

        const auto bounded = app.drawFrame();
        EXPECT_EQ(fixtures::differingPixels(*bounded, *drawStagePlainly(app)), 0) << c.what;
        // Without this the groups of earlier cases would stay on the stage and be drawn in the
        // later ones too.
        group->removeSelf();
    }
}

TEST(DrawContext, NestedMasksCutEachOtherExactly) {
    TestApp app;
    app.enableDisplay(480, 320);
    auto backdrop = display::newRect(nullptr, 0, 0, 480, 320);
    backdrop->setFillColour(20, 90, 40, 255);
    auto outer = display::newGroup();
    outer->setMask(std::make_shared<Mask>(*softDisc(128, 10)));
    outer->setMaskX(200.4);
    outer->setMaskY(150.2);
    auto inner = display::newGroup(outer);
    inner->setMask(std::make_shared<Mask>(*softDisc(64, 4)));
    inner->setMaskX(250.7);
    inner->setMaskY(170.1);
    inner->setMaskScaleX(1.6);
    inner->setMaskScaleY(1.2);
    display::newRect(inner, 100, 60, 260, 200)->setFillColour(255, 220, 0, 255);
    // This rectangle follows the inner group among the outer one's children, so it is drawn once
    // the inner layer is finished and must be cut by the outer disc alone.
    display::newRect(outer, 120, 80, 60, 200)->setFillColour(0, 60, 255, 180);

    const auto bounded = app.drawFrame();
    EXPECT_EQ(fixtures::differingPixels(*bounded, *drawStagePlainly(app)), 0);
    // Something of the inner rectangle shows where both discs overlap, nothing outside them.
    EXPECT_EQ(app.pixelAt(230, 160)[0], 255);
    // The inner rectangle covers this point too and would give a green of 220 if uncut; 90 is the
    // backdrop's.
    EXPECT_EQ(app.pixelAt(110, 70)[1], 90);
}
