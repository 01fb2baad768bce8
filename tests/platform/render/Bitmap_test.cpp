/*
 * Checks where a bitmap's pixels come from and when they may be let go. Pictures loaded from PNG
 * and BMP files must give the same RGBA values as the pattern they were written from. A picture
 * drawn on the display gives up its pixels to a texture and reads them from its file again when
 * asked, so the order of drawing, releasing and deleting the file matters in that test. Bitmaps
 * made in memory have no file to return to and therefore keep their pixels.
 */
#include "platform/render/Bitmap.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/render/Renderer.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Writes a BMP of the surface: palettes and 24-bit colour, which PNG fixtures do not give.
void writeBmp(const std::filesystem::path& file, SDL_Surface* surface) {
    // A failed ASSERT leaves this helper but not the calling test, which runs on and is marked as
    // failed.
    ASSERT_EQ(SDL_SaveBMP(surface, file.string().c_str()), 0) << SDL_GetError();
}

// Red rises with the column and green with the row, so swapped axes or channels show: (2, 1) gives
// 60, 40, 180. Red would wrap from x = 9 and green from y = 7, beyond the 6 x 4 pictures used
// here.
Bitmap::Pixel stripe(int x, int y) {
    return Bitmap::Pixel{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 40),
                         static_cast<std::uint8_t>(200 - x * 10), 255};
}

}  // namespace

TEST(Bitmap, PicturesOfEveryPixelFormatLoadAsRgba) {
    TestApp app;
    const auto dir = app.temporaryDirectory();
    fixtures::writePng(dir / "rgba.png", 6, 4, [](int x, int y) {
        auto p = stripe(x, y);
        // Alpha runs from 0 in the first column to 200 in the last. The first column must still
        // load with its colour, so loaded pixels are not multiplied by their alpha.
        p[3] = static_cast<std::uint8_t>(40 * x);
        return p;
    });
    // 24-bit colour.
    Surface rgb(SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 24, SDL_PIXELFORMAT_RGB24),
                SDL_FreeSurface);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const auto p = stripe(x, y);
            // Six pixels take 18 bytes, but SDL may pad a row, so rows are stepped by pitch and
            // not by width.
            auto* at = static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            at[0] = p[0];
            at[1] = p[1];
            at[2] = p[2];
        }
    }
    writeBmp(dir / "rgb.bmp", rgb.get());
    // A palette of the six colours of the first row, one per column.
    Surface indexed(SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 8, SDL_PIXELFORMAT_INDEX8),
                    SDL_FreeSurface);
    SDL_Color colours[6];
    for (int x = 0; x < 6; ++x) {
        const auto p = stripe(x, 0);
        colours[x] = SDL_Color{p[0], p[1], p[2], 255};
    }
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 6);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The stored byte is a palette index equal to the column, so all four rows look like
            // row 0 and the expected colour below uses y = 0.
            static_cast<std::uint8_t*>(indexed->pixels)[y * indexed->pitch + x] =
                static_cast<std::uint8_t>(x);
        }
    }
    writeBmp(dir / "indexed.bmp", indexed.get());

    struct Case {
        const char* file;
        bool rowsDiffer;  // the palette has one colour per column
        bool keepsAlpha;
    };
    for (const Case c : {Case{"rgba.png", true, true}, Case{"rgb.bmp", true, false},
                         Case{"indexed.bmp", false, false}}) {
        std::string error;
        const auto bitmap = Bitmap::load(dir / c.file, &error);
        ASSERT_TRUE(bitmap) << c.file << ": " << error;
        EXPECT_EQ(bitmap->width(), 6);
        EXPECT_EQ(bitmap->height(), 4);
        // Mismatches are counted and checked once, so a broken format gives one failure rather
        // than up to 24.
        int wrong = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                auto expected = stripe(x, c.rowsDiffer ? y : 0);
                if (c.keepsAlpha) expected[3] = static_cast<std::uint8_t>(40 * x);
                if (bitmap->pixel(x, y) != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.file;
    }
}

TEST(Bitmap, APictureDrawnFromAFileStillGivesItsPixelsAndMasks) {
    TestApp app;
    app.useTemporaryResources();
    app.enableDisplay(480, 320);
    const auto file = app.temporaryDirectory() / "spot.png";
    const auto paint = [](int x, int y) {
        // A disc of radius 6 about (8, 8), its rim excluded; the corner (0, 0) has a squared
        // distance of 128 and stays black.
        const bool in = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 36;
        return in ? Bitmap::Pixel{255, 255, 255, 255} : Bitmap::Pixel{0, 0, 0, 255};
    };
    fixtures::writePng(file, 16, 16, paint);
    auto image = display::newImage(nullptr, "spot.png");
    ASSERT_TRUE(image);
    image->setPosition(100, 100);
    app.drawFrame();
    // The texture has the pixels; the picture still answers for them.
    const auto& picture = *image->picture();
    // This has to be asked before pixel() is called, because that call can bring the pixels back.
    EXPECT_FALSE(picture.holdsPixels());
    EXPECT_EQ(picture.pixel(8, 8), paint(8, 8));
    EXPECT_EQ(picture.pixel(0, 0), paint(0, 0));
    // A mask of the same file, made after the picture let its pixels go, sees the same disc.
    image->picture()->releasePixels();
    const auto mask = display::newMask("spot.png");
    ASSERT_TRUE(mask);
    // Mask points are measured from the centre: (0, 0) falls on the white disc, while (-7, -7)
    // lies near pixel (1, 1), in the black corner.
    EXPECT_TRUE(mask->shows(Point{0, 0}));
    EXPECT_FALSE(mask->shows(Point{-7, -7}));

    // Once the file has gone, the drawn picture still draws from its texture; its pixels and
    // any mask made from it are empty.
    image->picture()->releasePixels();
    std::filesystem::remove(file);
    EXPECT_EQ(picture.pixel(8, 8), (Bitmap::Pixel{0, 0, 0, 0}));
    EXPECT_FALSE(Mask(picture).shows(Point{0, 0}));
    // The image is centred on (100, 100), so this pixel comes from the middle of the white disc.
    EXPECT_EQ(app.drawFrame()->pixel(100, 100), (Bitmap::Pixel{255, 255, 255, 255}));
}

TEST(Bitmap, MadeBitmapsKeepTheirPixelsAndRefuseBadSizes) {
    const auto made = fixtures::bitmap(3, 2, fixtures::solid(1, 2, 3));
    ASSERT_TRUE(made);
    // With no file to reload from, releasing must leave the pixels in place.
    made->releasePixels();
    EXPECT_TRUE(made->holdsPixels());
    EXPECT_EQ(made->pixel(2, 1), (Bitmap::Pixel{1, 2, 3, 255}));
    // A zero width is refused even though the writer reports success, and a writer that returns
    // false gives no bitmap. A 2 x 2 bitmap needs 2 * 2 * 4 = 16 bytes, so 15 are refused.
    EXPECT_FALSE(Bitmap::fromWriter(0, 5, [](std::uint8_t*) { return true; }));
    EXPECT_FALSE(Bitmap::fromWriter(4, 4, [](std::uint8_t*) { return false; }));
    EXPECT_FALSE(Bitmap::fromPixels(2, 2, std::vector<std::uint8_t>(15)));
}
