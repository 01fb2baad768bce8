/*
 * Opens the credits overlay from the settings overlay and leaves it by its own back button or by
 * the back key, or taps on its picture to see that nothing behind it answers. Each test builds its
 * own SettingsWorld and then reads the scene manager's overlay name, the views and the record of
 * started sounds.
 */
#include "Screens/ScreenCredits/ScreenCredits.hpp"

#include <gtest/gtest.h>

#include "../MenuFixture.hpp"

using menu_testing::SettingsWorld;
using namespace menu_testing;

TEST(ScreenCredits, ItTakesTheSettingsOverlaysPlaceAndGivesItBack) {
    SettingsWorld w;
    w.tap(w.overlay()->creditsButton());
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});
    EXPECT_EQ(w.analyticsEvents().back(), "ScreenCredits");
    // Shown at once, in the settings overlay's place.
    EXPECT_EQ(w.scenes().overlayName(), kCredits);
    EXPECT_EQ(w.creditsOverlay()->view()->alpha(), 1);
    EXPECT_FALSE(w.overlay()->isCreated());
    const auto back = w.creditsOverlay()->backButton()->contentBounds().centre();
    EXPECT_DOUBLE_EQ(back.x, metric("screenLeft") + 30);
    EXPECT_DOUBLE_EQ(back.y, metric("screenBottom") - 30);
    EXPECT_GE(w.creditsOverlay()->background()->contentWidth(), metric("screenWidth"));

    w.tap(w.creditsOverlay()->backButton());
    EXPECT_EQ(w.timesStarted("buttonSound1.ogg"), 2u);
    EXPECT_EQ(w.scenes().overlayName(), kSettings);
    EXPECT_EQ(w.overlay()->view()->alpha(), 1);
    EXPECT_FALSE(w.creditsOverlay()->isCreated());
    // Built anew: the switches show the state of now.
    EXPECT_EQ(w.overlay()->musicSwitch()->isOn(), true);
}

TEST(ScreenCredits, TheBackKeyLeadsStraightHome) {
    SettingsWorld w;
    w.tap(w.overlay()->creditsButton());
    EXPECT_FALSE(w.app.key("down", "back"));
    EXPECT_TRUE(w.app.key("up", "back"));
    // The view is held before the fade, so its alpha is read without asking the scene for it
    // again. Half is left after 150 ms, and the further 200 ms see the overlay gone.
    const auto view = w.creditsOverlay()->view();
    w.app.advance(150);
    EXPECT_NEAR(view->alpha(), 0.5, 0.06);
    w.app.advance(200);
    EXPECT_EQ(w.scenes().overlayName(), "");
    EXPECT_EQ(w.scenes().currentSceneName(), kHome);
    // The one start is from the tap that opened the credits; the back key adds none.
    EXPECT_EQ(w.timesStarted("buttonSound1.ogg"), 1u);
    // The home scene has the back key again.
    EXPECT_TRUE(w.app.key("up", "back"));
    EXPECT_EQ(w.app.system().quitCount(), 1);
}

TEST(ScreenCredits, TouchesOnThePictureNeverReachTheHomeScene) {
    SettingsWorld w;
    w.tap(w.overlay()->creditsButton());
    // Drops the opening tap's sound, so the empty list below speaks for the tap on the picture
    // alone.
    w.app.audio().clearCalls();
    const auto share = w.home()->shareButton()->contentBounds().centre();
    w.app.tap(share.x, share.y);
    EXPECT_TRUE(w.social->callsOf("login").empty());
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{});
    EXPECT_EQ(w.scenes().overlayName(), kCredits);
}
