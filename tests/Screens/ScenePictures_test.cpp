#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.hpp"
#include "Screens/ScreenGame/ScreenGame.hpp"
#include "Screens/ScreenPause/ScreenPause.hpp"

using menu_testing::MenuWorld;
using namespace menu_testing;

namespace {

// A fresh start drawn at 960 x 640 pixels (or wider, with margins), its pictures written for
// people to look at.
struct PictureWorld : MenuWorld {
    explicit PictureWorld(int outputWidth = 960) : MenuWorld(nullptr, outputWidth) {
        app.enableDisplay(outputWidth, 640);
    }
    void write(const std::string& file) {
        EXPECT_TRUE(std::filesystem::exists(app.writeFrame(file))) << file;
    }
    int brightness(double x, double y) const {
        const auto pixel = app.pixelAt(x, y);
        return pixel[0] + pixel[1] + pixel[2];
    }
    void tapScreen() {
        app.tap(gv::globals()->numberOr("centerX", 240), gv::globals()->numberOr("centerY", 160));
    }
};

}  // namespace

TEST(ScenePictures, TheHomeSceneIsDarkButForItsLight) {
    for (const auto& [width, file] :
         {std::pair{960, "scene-home.png"}, {1136, "scene-home-wide.png"}}) {
        PictureWorld w(width);
        w.app.advance(500);
        w.write(file);
        // Lit around the spot, dark far from it, and the buttons are never darkened.
        const auto group = w.home()->spotlightGroup();
        EXPECT_GT(w.brightness(group->maskX(), group->maskY()), 150) << file;
        EXPECT_LT(w.brightness(400, 20), 30) << file;
        const auto play = w.home()->playButton()->contentBounds().centre();
        EXPECT_GT(w.brightness(play.x, play.y + 25), 150) << file;
    }
}

TEST(ScenePictures, TheSettingsAndCreditsOverlays) {
    PictureWorld w;
    w.openSettings();
    w.write("scene-settings.png");
    // The switches are drawn over the panel: the music switch's "on" is green.
    const auto music = w.settingsOverlay()->musicSwitch()->onButton()->contentBounds();
    const auto on = w.app.pixelAt(music.xMin + 15, music.centre().y + 12);
    EXPECT_GT(on[1], on[0]);
    w.tap(w.settingsOverlay()->creditsButton());
    w.app.stepFrame();
    w.write("scene-credits.png");
    // Nothing of the home scene shows through the credits picture.
    const auto play = w.home()->playButton()->contentBounds().centre();
    const auto pixel = w.app.pixelAt(play.x, play.y);
    EXPECT_FALSE(pixel[1] > pixel[0] + 60 && pixel[1] > pixel[2] + 60);
}

TEST(ScenePictures, TheTutorialPages) {
    PictureWorld w;
    w.addStandInScene(kPregame, "pregame");
    w.tap(w.home()->playButton());
    w.app.advance(450);
    ASSERT_EQ(w.scenes().currentSceneName(), kTutorial);
    w.write("scene-tutorial-1.png");
    w.tapScreen();
    w.app.advance(300);
    w.write("scene-tutorial-2.png");
    // The continue hint lies in front of the page.
    const auto hint = w.tutorial()->hint()->contentBounds();
    EXPECT_TRUE(w.tutorial()->page2());
    EXPECT_GT(hint.width(), 0);
}
