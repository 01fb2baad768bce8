/*
 * Tests how sprite sheets are built from descriptor tables, which picture file is chosen for an
 * output size, and how frames turn into texture regions, boxes and images. Most tests write small
 * PNG files into the app's temporary directory, load them through the display functions and look
 * at the picture's width to tell which file was taken. The two that call ImageSheet::fromTable
 * directly need no file, only a 1 x 1 picture in memory. The output size has to be set before a
 * sheet or image is created, because the file is chosen at that point.
 */
#include "platform/display/ImageSheet.hpp"

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

gv::TablePtr descriptorSheet() {
    // Only the inner "sheet" table is kept, with the frames and the content size; the frame names
    // lie beside it in the descriptor and are left out.
    return gv::json::decode(fixtures::fourColourDescriptor())->asTable()->table("sheet");
}

}  // namespace

TEST(ImageSheet, MalformedSheetRecordsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Frames are counted from 1 in the messages. The last record has a complete frame, so that
    // only the content size is left to be refused.
    const Case cases[] = {
        {R"({})", "the sheet has no frames"},
        {R"({"frames": []})", "the sheet has no frames"},
        {R"({"frames": [7]})", "frame 1 is not a record"},
        {R"({"frames": [{"x": 0, "y": 0, "width": 4}]})", "frame 1 lacks x, y, width or height"},
        {R"({"frames": [{"x": 0, "y": 0, "width": 4, "height": 4}], "sheetContentWidth": 0})",
         "the sheet content size must be positive"},
    };
    auto picture = Bitmap::fromPixels(1, 1, {0, 0, 0, 255});
    for (const auto& c : cases) {
        // A fresh string for each case, so a reason left by the previous one cannot pass for this
        // one's.
        std::string error;
        EXPECT_EQ(ImageSheet::fromTable(picture, gv::json::decode(c.json)->asTable(), &error),
                  nullptr);
        EXPECT_EQ(error, c.reason) << c.json;
    }
}

TEST(ImageSheet, VariantFollowsTheOutputScaleAndFramesMapThroughTheContentSize) {
    struct Case {
        int width, height;
        int pictureWidth;  // which file was taken
    };
    // The scale is the smaller of width / 480 and height / 320: 700 x 480 gives 1.458 and stays on
    // the base file, while 720 x 480 gives exactly 1.5, which is already enough for the next one.
    const Case cases[] = {
        {480, 320, 64},     // scale 1: the base file
        {700, 480, 64},     // scale 1.46: still the base file
        {720, 480, 128},    // scale 1.5: "-ipad"
        {960, 640, 128},    // scale 2
        {1920, 1280, 256},  // scale 4: "-ipadhd"
        {3000, 1280, 256},  // the narrower side decides: still 4
    };
    TestApp app;
    app.useTemporaryResources();
    const auto dir = app.temporaryDirectory() / "art";
    fixtures::writePng(dir / "strip.png", 64, 16, fixtures::fourColourStrip());
    fixtures::writePng(dir / "strip-ipad.png", 128, 32, fixtures::fourColourStrip());
    fixtures::writePng(dir / "strip-ipadhd.png", 256, 64, fixtures::fourColourStrip());
    for (const auto& c : cases) {
        app.setOutputSize(c.width, c.height);
        auto sheet = display::newImageSheet("art/strip.png", descriptorSheet());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->picture()->width(), c.pictureWidth) << c.width << "x" << c.height;
        // The base rectangle 16..32 of 64, whole, on whichever picture was taken.
        const auto region = sheet->region(2);
        // Frame 2 is divided by the descriptor's content width, 16 / 64 and 32 / 64. Dividing by
        // the width of the 128-pixel picture would give 0.125 and 0.25 and show the wrong part.
        EXPECT_DOUBLE_EQ(region.u0, 0.25);
        EXPECT_DOUBLE_EQ(region.u1, 0.5);
        EXPECT_DOUBLE_EQ(region.v0, 0);
        EXPECT_DOUBLE_EQ(region.v1, 1);
    }
}

TEST(ImageSheet, AMissingVariantFallsBackToTheNextOneDown) {
    TestApp app;
    app.useTemporaryResources();
    fixtures::writePng(app.temporaryDirectory() / "strip.png", 64, 16, fixtures::solid(1, 2, 3));
    fixtures::writePng(app.temporaryDirectory() / "strip-ipad.png", 128, 32,
                       fixtures::solid(1, 2, 3));
    // Scale 4 asks for the "-ipadhd" file, which was not written, so the "-ipad" one is expected
    // and not the base file.
    app.setOutputSize(1920, 1280);
    EXPECT_EQ(display::newImageSheet("strip.png", descriptorSheet())->picture()->width(), 128);
    auto image = display::newImageRect(nullptr, "strip.png", 32, 8);
    EXPECT_EQ(image->picture()->width(), 128);
    // The size in content units is the one asked for, whichever file supplies the pixels.
    EXPECT_EQ(image->width(), 32);
}

TEST(ImageSheet, OneFileIsReadOnceWhileItsPictureIsHeld) {
    TestApp app;
    app.useTemporaryResources();
    fixtures::writePng(app.temporaryDirectory() / "dot.png", 2, 2, fixtures::solid(9, 9, 9));
    auto first = display::newImage(nullptr, "dot.png");
    auto second = display::newImage(nullptr, "dot.png");
    // The pointers are compared, not the pixels: both images must share one picture, which the
    // first keeps alive while the second is made.
    EXPECT_EQ(first->picture(), second->picture());
    EXPECT_EQ(first->width(), 2);
}

TEST(ImageSheet, AFileThatCannotBeReadGivesNothingAndAWarning) {
    TestApp app;
    app.useTemporaryResources();
    fixtures::writeText(app.temporaryDirectory() / "broken.png", "not a picture");
    EXPECT_EQ(display::newImage(nullptr, "missing.png"), nullptr);
    EXPECT_EQ(display::newImageSheet("broken.png", descriptorSheet()), nullptr);
    EXPECT_TRUE(app.printedLine(
        "WARNING : display : image - could not read the image file \"missing.png\""));
    EXPECT_TRUE(app.printedLine(
        "WARNING : display : image - could not read the image file \"broken.png\""));
    // A failed load must not leave an empty object behind on the stage.
    EXPECT_EQ(display::stageGroup()->numChildren(), 0u);
}

TEST(ImageSheet, FrameImagesTakeTheStoredSizeOrAGivenOneAndHoldTheirSheet) {
    TestApp app;
    app.useTemporaryResources();
    fixtures::writePng(app.temporaryDirectory() / "strip.png", 64, 16, fixtures::fourColourStrip());
    auto sheet = display::newImageSheet("strip.png", descriptorSheet());
    std::weak_ptr<ImageSheet> weakSheet = sheet;
    auto stored = display::newImage(nullptr, sheet, 4);
    EXPECT_EQ(stored->width(), 16);  // the trimmed frame's stored size
    auto sized = display::newImageRect(nullptr, sheet, 1, 30, 20);
    EXPECT_EQ(sized->width(), 30);
    EXPECT_EQ(sized->height(), 20);
    // The sheet has four frames, so 5 is one past the end and gives null.
    EXPECT_EQ(display::newImage(nullptr, sheet, 5), nullptr);
    sheet.reset();
    // The test has given up its own pointer, so it is the two images that keep the sheet alive.
    EXPECT_FALSE(weakSheet.expired());
    // The stage holds the images as well, so each must be taken off it and its local pointer
    // dropped before the sheet can go.
    stored->removeSelf();
    sized->removeSelf();
    stored.reset();
    sized.reset();
    EXPECT_TRUE(weakSheet.expired());
}

TEST(ImageSheet, ATrimmedFrameIsPlacedWhereItLiesInItsUntrimmedPicture) {
    TestApp app;
    const auto picture = Bitmap::fromPixels(1, 1, {0, 0, 0, 255});
    auto sheet = ImageSheet::fromTable(picture, descriptorSheet(), nullptr);
    // Frame 4: 16 x 16 at (8, 4) in 32 x 32; shown at 64 x 64 the box doubles.
    const Bounds b = sheet->placement(4, 64, 64);
    // The scale is 64 / 32 = 2 and the box is centred on the origin, so the left edge is -32 + 8 *
    // 2 = -16, the top -32 + 4 * 2 = -24 and the width 16 * 2 = 32.
    EXPECT_DOUBLE_EQ(b.xMin, -32 + 16);
    EXPECT_DOUBLE_EQ(b.yMin, -32 + 8);
    EXPECT_DOUBLE_EQ(b.width(), 32);
    // Frame 1 has no source fields, so it fills its box: 10 wide and centred gives -5.
    const Bounds plain = sheet->placement(1, 10, 10);
    EXPECT_DOUBLE_EQ(plain.xMin, -5);
    auto placed = SheetImage::create(sheet, 4, std::nullopt, std::nullopt, true);
    // Created this way, without a size, the image takes the untrimmed width of 32, where newImage
    // gives the same frame its stored 16.
    EXPECT_EQ(placed->width(), 32);
}
