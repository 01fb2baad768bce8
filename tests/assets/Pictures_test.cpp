// The single pictures load with the image library at the size they are drawn at, each with its
// "-ipad" twin at twice the size, and the spotlight mask's lit disc has the radius of the
// lit-circle test.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

struct Picture {
    std::string file;  // relative to the repository
    int width;
    int height;
};

const Picture kPictures[] = {
    {"assets/ScreenGame/bg.jpg", 512, 384},
    {"assets/ScreenGame/circlemask.png", 256, 256},
    {"assets/ScreenHome/lightmask.png", 256, 256},
    {"assets/ScreenTutorial/tutorial1.jpg", 480, 320},
    {"assets/ScreenTutorial/tutorial2.jpg", 480, 320},
    {"assets/ScreenTutorial/tut_continue.png", 139, 21},
    {"assets/ScreenGameOver/go_bg.jpg", 512, 384},
    {"assets/ScreenOptions/optionsbg.jpg", 512, 384},
    {"assets/ScreenOptions/options.png", 342, 258},
    {"assets/ScreenCredits/credits.jpg", 512, 384},
    {"src/gvkit/GVAssets/GVClose_button.png", 44, 44},
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface load(const std::string& relative) {
    const std::string path = std::string(ZORVANE_SOURCE_DIR) + "/" + relative;
    const Surface raw(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!raw) return {nullptr, SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

std::string twinOf(const std::string& file) {
    const auto dot = file.rfind('.');
    return file.substr(0, dot) + "-ipad" + file.substr(dot);
}

TEST(Pictures, EveryPictureAndTwinLoadsAtItsSize) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.file);
        const Surface base = load(p.file);
        ASSERT_NE(base, nullptr) << IMG_GetError();
        EXPECT_EQ(base->w, p.width);
        EXPECT_EQ(base->h, p.height);
        const Surface twin = load(twinOf(p.file));
        ASSERT_NE(twin, nullptr) << IMG_GetError();
        EXPECT_EQ(twin->w, 2 * p.width);
        EXPECT_EQ(twin->h, 2 * p.height);
    }
}

// Brightness (0..255) of the mask at a distance from its centre, at `scale` pixels per unit.
int brightnessAt(const SDL_Surface* s, double distance, double scale) {
    const int x = static_cast<int>(std::lround(s->w / 2.0 + distance * scale));
    const int y = s->h / 2;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return row[x * 4];
}

TEST(Pictures, SpotlightMaskIsLitInsideTheRadiusAndDarkOutside) {
    for (const auto& [file, scale] :
         {std::pair<std::string, double>{"assets/ScreenGame/circlemask.png", 1.0},
          {"assets/ScreenGame/circlemask-ipad.png", 2.0}}) {
        SCOPED_TRACE(file);
        const Surface mask = load(file);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(brightnessAt(mask.get(), 0, scale), 255);
        EXPECT_GE(brightnessAt(mask.get(), 92, scale), 240);         // well inside the lit disc
        EXPECT_NEAR(brightnessAt(mask.get(), 100, scale), 128, 30);  // the rim's middle at 100
        EXPECT_LE(brightnessAt(mask.get(), 108, scale), 15);         // dark outside
        EXPECT_EQ(brightnessAt(mask.get(), 127, scale), 0);
    }
}

// The library's bar windows are bitmap masks: a mask's size in content units is its size in
// pixels, so they come without "-ipad" twins. White inside, black at the edge and the corners.
TEST(Pictures, TheBarWindowsAreWhitePillsOnBlack) {
    struct Mask {
        std::string file;
        int width, height;
    };
    for (const Mask& m : {Mask{"assets/General/mask_life_bar.png", 120, 16},
                          Mask{"assets/General/mask_loading_bar.png", 200, 20}}) {
        SCOPED_TRACE(m.file);
        const Surface mask = load(m.file);
        ASSERT_NE(mask, nullptr) << IMG_GetError();
        EXPECT_EQ(mask->w, m.width);
        EXPECT_EQ(mask->h, m.height);
        const auto value = [&](int x, int y) {
            return static_cast<const Uint8*>(mask->pixels)[y * mask->pitch + x * 4];
        };
        EXPECT_EQ(value(m.width / 2, m.height / 2), 255);
        EXPECT_EQ(value(m.height / 2, m.height / 2), 255);  // inside the rounded end
        EXPECT_EQ(value(m.width / 2, 0), 0);
        EXPECT_EQ(value(0, 0), 0);
        EXPECT_EQ(value(m.width - 1, m.height - 1), 0);
        EXPECT_EQ(load(twinOf(m.file)), nullptr);
    }
}

}  // namespace
