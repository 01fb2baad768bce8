#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "PlaySceneFixture.hpp"
#include "support/CaseNames.hpp"

using play_testing::SceneWorld;
using namespace play_testing::names;

namespace {

// Pictures of the play scene written for people to look at: the street, the spotlight, the
// characters and the head-up display five seconds into a round of each mode, the pause overlay
// and both pictures that end a round.
struct PictureWorld : SceneWorld {
    explicit PictureWorld(int mode, int outputWidth = 960) : SceneWorld(mode, 3, outputWidth) {
        app.enableDisplay(outputWidth, 640);
        app.runtime().random().seed(11);
        open();
    }
    void write(const std::string& file) {
        EXPECT_TRUE(std::filesystem::exists(app.writeFrame(file))) << file;
    }
};

struct ModeCase {
    int mode;
    int outputWidth;
    const char* file;
};

// Shown by gtest in place of the raw bytes of the case.
[[maybe_unused]] void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.file;
}

class PlayScenePicture : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PlayScenePicture, FiveSecondsIntoARound) {
    PictureWorld w(GetParam().mode, GetParam().outputWidth);
    w.app.advance(4450);  // five seconds after the scene was opened
    w.write(GetParam().file);
    // The head-up display is drawn over the street: the pause button's blue shows.
    const auto pause = w.play()->hud()->pauseButton()->contentBounds().centre();
    const auto pixel = w.app.pixelAt(pause.x - 8, pause.y);
    EXPECT_GT(pixel[2], pixel[0]) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayScenePicture,
                         ::testing::Values(ModeCase{zorvane::kNormalMode, 960, "play-normal.png"},
                                           ModeCase{zorvane::kDaytimeMode, 960, "play-daytime.png"},
                                           ModeCase{zorvane::kEndlessmode, 960, "play-endless.png"},
                                           ModeCase{zorvane::kNormalMode, 1136,
                                                    "play-normal-wide.png"}),
                         [](const auto& c) { return testing_support::caseName(c.param.file); });

TEST(PlayScenePicture, ThePauseOverlayHidesTheRound) {
    PictureWorld w(zorvane::kDaytimeMode);
    w.app.advance(2000);
    w.pauseThroughTheButton();
    w.write("play-pause.png");
    // Nothing of the street shows beside the buttons.
    for (const auto& [x, y] : {std::pair{40.0, 160.0}, {440.0, 300.0}, {20.0, 20.0}}) {
        const auto pixel = w.app.pixelAt(x, y);
        EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << x << ", " << y;
    }
}

TEST(PlayScenePicture, TheEndOfARound) {
    struct Case {
        const char* file;
        bool byLives;
    };
    for (const auto& c :
         {Case{"play-timesup.png", false}, Case{"play-toomanymistakes.png", true}}) {
        PictureWorld w(zorvane::kNormalMode);
        w.app.advance(3000);
        const auto game = w.play()->game();
        if (c.byLives) {
            game->setLives(0);
        } else {
            game->setTimeCurrent(1);
            for (int frame = 0; frame < 90 && !game->finished(); ++frame) w.app.stepFrame();
        }
        ASSERT_TRUE(game->finished()) << c.file;
        w.app.advance(400);  // the picture has settled; the game-over scene is not there yet
        ASSERT_TRUE(game->endImage()) << c.file;
        w.write(c.file);
        const auto box = game->endImage()->contentBounds();
        EXPECT_NEAR(box.width(), 142, 0.01) << c.file;
        EXPECT_NEAR(box.height(), 176, 0.01) << c.file;
    }
}

}  // namespace
