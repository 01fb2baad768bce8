/*
 * Works the settings overlay above the home scene and follows each switch to its effect: the menu
 * music, the button sound or the weekly reminder. The switches are built from the stored settings,
 * and a flip changes the switch, the stored value and the running application together. The tests
 * therefore check all three sides, and also that touches and keys meant for the overlay do not act
 * on the scene beneath. Played files add up during a test, so a later list includes earlier sounds
 * unless the calls are cleared.
 */
#include "Screens/ScreenSettings/ScreenSettings.hpp"

#include <gtest/gtest.h>

#include "../MenuFixture.hpp"

using gv::Value;
using menu_testing::MenuWorld;
using menu_testing::SettingsWorld;
using namespace menu_testing;

TEST(ScreenSettings, TheSwitchesShowTheStoredStateEachTimeTheOverlayIsBuilt) {
    struct Case {
        bool music, effects, reminder;
    };
    // Each switch is seen both on and off, and the two mixed cases set music and effects opposite
    // to each other.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true},
                         Case{false, false, false}}) {
        // Names the failing case by its flags: "101" is music on, effects off, reminder on.
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.effects) +
                     std::to_string(c.reminder));
        SettingsWorld w(gv::Table::of({{"firstPlay", false},
                                       {"kGVBgmEnabled", c.music},
                                       {"kGVSfxEnabled", c.effects},
                                       {"kGVLocalNotificationsEnabled", c.reminder}}));
        const auto o = w.overlay();
        EXPECT_EQ(o->musicSwitch()->isOn(), c.music);
        EXPECT_EQ(o->effectsSwitch()->isOn(), c.effects);
        EXPECT_EQ(o->notificationSwitch()->isOn(), c.reminder);
        for (const auto& toggle : {o->musicSwitch(), o->effectsSwitch(), o->notificationSwitch()}) {
            // A switch is a pair of buttons of which exactly one shows. isOn() gives an optional
            // value, hence the dereference.
            EXPECT_EQ(toggle->onButton()->isVisible(), *toggle->isOn());
            EXPECT_EQ(toggle->offButton()->isVisible(), !*toggle->isOn());
        }
    }
}

TEST(ScreenSettings, TheControlsAreLaidOutAroundTheScreenCentre) {
    // Two display widths, so that places tied to the centre or the edges are told apart from fixed
    // ones.
    for (const int width : {960, 1136}) {
        SCOPED_TRACE(width);
        SettingsWorld w(nullptr, width);
        const auto o = w.overlay();
        const double cx = metric("centerX"), cy = metric("centerY");
        struct Place {
            std::shared_ptr<zorvane::StyleToggle> toggle;
            // The left edge and the vertical centre of the switch's buttons.
            double left, middle;
        };
        // The left edges differ from row to row. With a width of 126 the music switch reaches from
        // cx - 80 to cx + 46.
        for (const auto& p : {Place{o->musicSwitch(), cx - 80, cy - 105},
                              Place{o->effectsSwitch(), cx - 20, cy - 50},
                              Place{o->notificationSwitch(), cx + 25, cy + 10}}) {
            // Both buttons of a pair must fill the same place, so that a flip does not make the
            // switch jump; the hidden one is measured as well.
            for (const auto& button : {p.toggle->onButton(), p.toggle->offButton()}) {
                const auto box = button->contentBounds();
                EXPECT_DOUBLE_EQ(box.xMin, p.left);
                EXPECT_DOUBLE_EQ(box.centre().y, p.middle);
                EXPECT_DOUBLE_EQ(box.width(), 126);
            }
        }
        const auto credits = o->creditsButton()->contentBounds().centre();
        EXPECT_DOUBLE_EQ(credits.x, cx + 85);
        EXPECT_DOUBLE_EQ(credits.y, cy + 130);
        const auto back = o->backButton()->contentBounds();
        EXPECT_DOUBLE_EQ(back.xMin, metric("screenLeft"));
        EXPECT_DOUBLE_EQ(back.centre().y, metric("screenBottom") - 30);
        // The background covers the visible area.
        EXPECT_GE(o->background()->contentWidth(), metric("screenWidth"));
        // The background may be larger than the visible area but never smaller.
        EXPECT_GE(o->background()->contentHeight(), metric("screenHeight"));
    }
}

TEST(ScreenSettings, TheMusicSwitchStopsAndStartsTheMenuMusic) {
    SettingsWorld w;
    ASSERT_TRUE(w.playing("bgmMenu.ogg"));
    w.flip(w.overlay()->musicSwitch());
    EXPECT_FALSE(w.playing("bgmMenu.ogg"));
    // Effects are still on, so the flip is heard. The menu music was already playing before the
    // flip and is not in this list.
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});
    EXPECT_EQ(w.overlay()->musicSwitch()->isOn(), false);
    EXPECT_EQ(w.stored("kGVBgmEnabled"), Value(false));
    // Without this the first flip's button sound would stay in the next list.
    w.app.audio().clearCalls();
    w.flip(w.overlay()->musicSwitch());
    // The order counts: the button sound comes first, then the music starts again.
    EXPECT_EQ(w.startedFiles(), (std::vector<std::string>{"buttonSound1.ogg", "bgmMenu.ogg"}));
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
    EXPECT_EQ(w.overlay()->musicSwitch()->isOn(), true);
    EXPECT_EQ(w.stored("kGVBgmEnabled"), Value(true));
}

TEST(ScreenSettings, WithTheMusicOffTheOverlayOpensWithItsSwitchOffAndTurningItOnPlays) {
    // The music is off in the settings from the start, so it must not play before the switch is
    // flipped.
    SettingsWorld w(gv::Table::of({{"kGVBgmEnabled", false}}));
    EXPECT_FALSE(w.playing("bgmMenu.ogg"));
    EXPECT_EQ(w.overlay()->musicSwitch()->isOn(), false);
    w.flip(w.overlay()->musicSwitch());
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
}

TEST(ScreenSettings, TheEffectsSwitchTurnedOffPlaysNoButtonSound) {
    SettingsWorld w;
    w.flip(w.overlay()->effectsSwitch());
    // The new setting applies before the button sound would play, so turning the effects off is
    // silent.
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{});
    EXPECT_EQ(w.stored("kGVSfxEnabled"), Value(false));
    EXPECT_EQ(w.overlay()->effectsSwitch()->isOn(), false);
    // Every other button is silent too, while the music plays on.
    w.tap(w.overlay()->creditsButton());
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{});
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
    // The credits overlay has to be left before the settings switches can be reached again.
    w.tap(w.creditsOverlay()->backButton());
    // Turning the effects on is heard.
    w.flip(w.overlay()->effectsSwitch());
    // The calls were not cleared in this test, so the single entry also shows that leaving the
    // credits was silent.
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});
    EXPECT_EQ(w.stored("kGVSfxEnabled"), Value(true));
}

TEST(ScreenSettings, TheReminderSwitchCancelsAndSchedulesTheWeeklyReminder) {
    SettingsWorld w;
    // The application's start schedules the reminder.
    w.app.runtime().raiseSystemEvent("applicationStart");
    // One reminder must be there first, or the empty list after the flip would prove nothing.
    ASSERT_EQ(w.scheduled().size(), 1u);
    w.flip(w.overlay()->notificationSwitch());
    EXPECT_TRUE(w.scheduled().empty());
    EXPECT_EQ(w.stored("kGVLocalNotificationsEnabled"), Value(false));
    EXPECT_EQ(w.overlay()->notificationSwitch()->isOn(), false);
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});

    // Moves the clock on, so a reminder still timed from the application's start would be 5
    // seconds too early.
    w.app.advance(5000);
    w.flip(w.overlay()->notificationSwitch());
    const auto scheduled = w.scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].name, "BasicLocalNotification");
    // The time counts from the moment of the flip: 604800 seconds are 7 days of 86400 seconds.
    EXPECT_EQ(scheduled[0].fireTime,
              static_cast<std::int64_t>(w.app.runtime().epochSeconds()) + 604800);
    EXPECT_EQ(w.stored("kGVLocalNotificationsEnabled"), Value(true));
    EXPECT_EQ(w.overlay()->notificationSwitch()->isOn(), true);
}

TEST(ScreenSettings, TouchesOutsideItsButtonsNeverReachTheHomeScene) {
    SettingsWorld w(MenuWorld::seenTutorial());
    w.addStandInScene(kPregame, "pregame");
    // Over the home scene's more-games and play buttons, beside the overlay's own buttons.
    const auto more = w.home()->moreGamesButton()->contentBounds();
    const auto play = w.home()->playButton()->contentBounds();
    // Taps 5 units inside the corners of the two home buttons.
    w.app.tap(more.xMax - 5, more.yMin + 5);
    w.app.tap(play.xMin + 5, play.yMin + 5);
    // Leaves time for a wrongly started transition or sound to show.
    w.app.advance(500);
    EXPECT_TRUE(w.app.system().openedURLs().empty());
    EXPECT_EQ(w.scenes().currentSceneName(), kHome);
    EXPECT_EQ(w.scenes().overlayName(), kSettings);
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{});
}

TEST(ScreenSettings, TheBackButtonAndTheBackKeyHideItWithAFadeOf500ms) {
    struct Case {
        const char* name;
        bool key;
    };
    for (const Case c : {Case{"button", false}, Case{"key", true}}) {
        SCOPED_TRACE(c.name);
        SettingsWorld w;
        if (c.key) {
            EXPECT_FALSE(w.app.key("down", "back"));
            // The overlay consumes the release of the back key but not its press, and hides on the
            // release.
            EXPECT_TRUE(w.app.key("up", "back"));
        } else {
            w.tap(w.overlay()->backButton());
        }
        // Only the button sounds.
        EXPECT_EQ(w.timesStarted("buttonSound1.ogg"), c.key ? 0u : 1u);
        // Held from here on, so its alpha can be read while the overlay is on its way out.
        const auto view = w.overlay()->view();
        w.app.advance(250);
        // 250 ms is half of the 500 ms fade, so about half the alpha is left; the margin allows
        // for frame steps.
        EXPECT_NEAR(view->alpha(), 0.5, 0.05);
        // The overlay has stopped listening: the key is the home scene's again once it ends.
        EXPECT_FALSE(w.app.key("up", "a"));
        // Together 550 ms have passed, just beyond the end of the fade.
        w.app.advance(300);
        EXPECT_EQ(w.scenes().overlayName(), "");
        // The overlay object can still be asked after hiding, but its view has been taken down.
        EXPECT_FALSE(w.overlay()->isCreated());
        // Leaving the overlay must not quit the application as well.
        EXPECT_EQ(w.app.system().quitCount(), 0);
    }
}
