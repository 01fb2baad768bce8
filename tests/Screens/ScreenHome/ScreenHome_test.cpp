/*
 * Drives the home scene in a simulated app and reads back where its buttons stand, how its light
 * moves, which ad calls and sounds it makes and how it answers the back key. Each test builds its
 * own MenuWorld, which starts with the home scene already open, then taps, sends keys or changes
 * scenes and moves the clock by hand. A check made right after an action therefore sees its
 * immediate effect, and one made after an advance sees what timers and fades have done. Recorded
 * ad calls and sounds pile up until cleared, so some tests clear them just before the step they
 * measure.
 */
#include "Screens/ScreenHome/ScreenHome.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "../MenuFixture.hpp"
#include "Screens/ScreenGame/ScreenGame.hpp"

using gv::Value;
using menu_testing::MenuWorld;
using namespace menu_testing;

namespace {

// A world whose home scene is entered again after a visit to a stand-in scene, so that it reads
// the settings written meanwhile.
void reenterHome(MenuWorld& w) {
    w.scenes().gotoScene("Elsewhere");
    w.scenes().gotoScene(kHome);
}

}  // namespace

TEST(ScreenHome, StartUpOpensItAndItsButtonsArePlacedByTheirEdges) {
    struct Case {
        int outputWidth;
        double left, right;
    };
    // 1136 pixels wide leaves 44 units of margin on each side.
    for (const Case c : {Case{960, 0, 480}, Case{1136, -44, 524}}) {
        // Two output pixels make one unit here: 960 gives exactly 480 units, while 1136 gives 568,
        // whose 88 extra units are split evenly, so the visible area runs from -44 to 524.
        MenuWorld w(nullptr, c.outputWidth);
        ASSERT_EQ(w.scenes().currentSceneName(), kHome);
        ASSERT_EQ(metric("screenLeft"), c.left);
        const auto home = w.home();
        struct Edge {
            const char* name;
            std::shared_ptr<platform::PushButton> button;
            double width, height;
            // Each row fills exactly one of left and right. The centre calculation below
            // dereferences right whenever left is empty, so a row with neither would be undefined
            // behaviour.
            std::optional<double> left, right;
            double top;
        };
        const double centerY = metric("centerY");
        const double bottom = metric("screenBottom");
        const Edge edges[] = {
            {"options", home->optionsButton(), 179, 87, std::nullopt, c.right, centerY - 30},
            {"play", home->playButton(), 177, 90, std::nullopt, c.right - 60, bottom - 100},
            {"share", home->shareButton(), 102, 75, std::nullopt, c.right, centerY - 92},
            {"more", home->moreGamesButton(), 97, 77, c.left, std::nullopt, bottom - 90},
        };
        for (const auto& e : edges) {
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(c.outputWidth));
            // Sized by the untrimmed released frame.
            EXPECT_EQ(e.button->width(), e.width);
            EXPECT_EQ(e.button->height(), e.height);
            // Turns the anchored edge into the centre that the button reports. The options button
            // at 960 has its right edge at 480 and is 179 wide, so its centre is 480 - 89.5 =
            // 390.5; at 1136 it moves to 434.5.
            const double centreX = e.left ? *e.left + e.width / 2 : *e.right - e.width / 2;
            EXPECT_DOUBLE_EQ(e.button->x(), centreX);
            EXPECT_DOUBLE_EQ(e.button->y(), e.top + e.height / 2);
            // Above the spotlight group, so never darkened.
            EXPECT_EQ(e.button->parent(), home->view());
        }
        // Children are counted from 1, so the group is the bottommost child of the view and the
        // buttons come after it.
        EXPECT_EQ(home->view()->child(1), home->spotlightGroup());
        EXPECT_EQ(home->playButton()->id(), "btPlay");
        EXPECT_EQ(home->optionsButton()->id(), "btSettings");
    }
}

TEST(ScreenHome, TheStreetIsSeenThroughALightThatTremblesOverOneSpot) {
    for (const int width : {960, 1136}) {
        // Both widths are needed because the light starts from a fixed point, while its later
        // points move with the left edge of the visible area.
        MenuWorld w(nullptr, width);
        const auto group = w.home()->spotlightGroup();
        ASSERT_TRUE(group->mask());
        EXPECT_DOUBLE_EQ(group->maskScaleX(), 1.08);
        EXPECT_DOUBLE_EQ(group->maskScaleY(), 1.08);
        // The background covers the visible area, centred.
        const auto street = group->child(1);
        EXPECT_DOUBLE_EQ(street->x(), metric("centerX"));
        // At least as large rather than equal: the picture may reach beyond the visible area, but
        // a smaller one would leave bare strips at the edges.
        EXPECT_GE(street->contentWidth(), metric("screenWidth"));
        EXPECT_GE(street->contentHeight(), metric("screenHeight"));

        // The first frame shows the first centre; the first segment runs from it.
        w.app.stepFrame();
        const auto& first = w.home()->spotlight()->segment();
        ASSERT_TRUE(first);
        EXPECT_DOUBLE_EQ(first->initial.x, 173);
        EXPECT_DOUBLE_EQ(first->initial.y, 96);
        EXPECT_DOUBLE_EQ(group->maskX(), 173);
        EXPECT_DOUBLE_EQ(group->maskY(), 96);

        // Control points lie within 10 units of (153, 96) from the visible area's corner; a
        // segment joins the last at its end, mirroring its second control point, and the spot
        // never leaves the hull of these points.
        const double left = metric("screenLeft");
        const double top = metric("screenTop");
        // A copy of the values, since each pass compares the current segment with that of the
        // frame before.
        auto previous = *first;
        int joins = 0;
        for (int frame = 0; frame < 201 * 12; ++frame) {
            w.app.stepFrame();
            const auto s = *w.home()->spotlight()->segment();
            // The other two points of a segment need no range check of their own, because the join
            // checks below derive them from the segment before.
            for (const auto& p : {s.middle2, s.destination}) {
                ASSERT_GE(p.x, left + 143);
                ASSERT_LE(p.x, left + 163);
                ASSERT_GE(p.y, top + 86);
                ASSERT_LE(p.y, top + 106);
                // The drawn points lie on whole units, so equality with their own floor must hold
                // exactly.
                ASSERT_EQ(p.x, std::floor(p.x));
                ASSERT_EQ(p.y, std::floor(p.y));
            }
            // A new segment is recognised by its changed destination. One that happened to end
            // where the last one did would not be counted, and its join would go unchecked.
            if (s.destination.x != previous.destination.x ||
                s.destination.y != previous.destination.y) {
                ++joins;
                ASSERT_DOUBLE_EQ(s.initial.x, previous.destination.x);
                // Mirroring keeps the direction of travel across the join, so the light does not
                // turn sharply there. With a previous destination of 150 and a second control
                // point of 160, the next control point is 2 * 150 - 160 = 140.
                ASSERT_DOUBLE_EQ(s.middle.x, 2 * previous.destination.x - previous.middle2.x);
                ASSERT_DOUBLE_EQ(s.middle.y, 2 * previous.destination.y - previous.middle2.y);
            }
            previous = s;
            // The mirrored point reaches further than the drawn ones: its extremes are 2 * 143 -
            // 163 = 123 and 2 * 163 - 143 = 183 from the left, and likewise 66 and 126 from the
            // top.
            ASSERT_GE(group->maskX(), left + 123);
            // At 1136 the left edge is -44, which puts the upper limit at 139. The fixed starting
            // point of 173 lies beyond that, so the limit has to be widened to let the first
            // segment pass.
            ASSERT_LE(group->maskX(), std::max(173.0, left + 183));
            ASSERT_GE(group->maskY(), top + 66);
            ASSERT_LE(group->maskY(), top + 126);
        }
        // Proves that the join checks really ran; without it a light stuck on its first segment
        // would pass the loop.
        EXPECT_GE(joins, 10);
    }
}

TEST(ScreenHome, TheSpotlightGoesOnUnderAnOverlayAndStopsWhenTheSceneIsLeft) {
    MenuWorld w(MenuWorld::seenTutorial());
    w.addStandInScene(kPregame, "pregame");
    w.openSettings();
    // The group is held from here on so that its mask can still be read after the home scene has
    // been left.
    const auto group = w.home()->spotlightGroup();
    const double x0 = group->maskX(), y0 = group->maskY();
    w.app.advance(500);
    // One changed coordinate is enough, as the light may come back to an earlier x or y by chance.
    EXPECT_TRUE(group->maskX() != x0 || group->maskY() != y0);
    w.tap(w.settingsOverlay()->backButton());
    // Waits until the overlay has closed, so that the next tap is meant for the home scene alone.
    w.app.advance(600);
    w.tap(w.home()->playButton());
    // Taken right after the tap, when the fade to the next scene has barely begun. Equality a
    // second later shows that the light stops as leaving starts, not when the fade ends.
    const double x = group->maskX(), y = group->maskY();
    w.app.advance(1000);
    EXPECT_EQ(w.scenes().currentSceneName(), kPregame);
    EXPECT_EQ(group->maskX(), x);
    EXPECT_EQ(group->maskY(), y);
}

TEST(ScreenHome, TheFirstPlayDecidesTheInterstitialAndWherePlayLeads) {
    struct Case {
        const char* name;
        Value firstPlay;
        bool interstitial;
        std::string next;
    };
    const Case cases[] = {
        {"true", Value(true), false, kTutorial},
        {"false", Value(false), true, kPregame},
        {"absent", Value(), true, kPregame},
        // Only exactly true leads to the tutorial, only false or absent shows the interstitial.
        {"a number", Value(1), false, kPregame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        w.addStandInScene("Elsewhere", "elsewhere");
        w.addStandInScene(kPregame, "pregame");
        w.settings()->write(Value("firstPlay"), c.firstPlay);
        // The write has to come before the home scene is entered again, and the clearing after it,
        // so that the list holds just the calls of leaving and returning, in that order.
        w.adCalls.clear();
        reenterHome(w);
        const std::vector<std::string> interstitial = {"showInterstitialIfNoCredits HomeScreen"};
        // Leaving the first visit dropped a pending interstitial.
        const std::vector<std::string> expected =
            c.interstitial ? std::vector<std::string>{"ignorePendingInterstitial", interstitial[0]}
                           : std::vector<std::string>{"ignorePendingInterstitial"};
        EXPECT_EQ(w.adCalls, expected);
        w.app.audio().clearCalls();
        w.tap(w.home()->playButton());
        EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});
        // A fade of 400 ms: the home scene has gone after 200, the next is in after 400.
        w.app.advance(250);
        // The scene object can still be reached although its view is gone. At 250 ms the next
        // scene is 50 ms into its own 200 ms half of the fade, hence not yet opaque.
        EXPECT_FALSE(w.home()->isCreated());
        EXPECT_LT(w.scenes().scene(c.next)->view()->alpha(), 1);
        w.app.advance(200);
        EXPECT_EQ(w.scenes().currentSceneName(), c.next);
        EXPECT_EQ(w.scenes().scene(c.next)->view()->alpha(), 1);
    }
}

TEST(ScreenHome, AFreshStartAsksForNoInterstitial) {
    MenuWorld w;
    EXPECT_EQ(w.adCalls, std::vector<std::string>{});
    MenuWorld back(MenuWorld::seenTutorial());
    // No scene was left in this world, so the request stands alone, without the
    // ignorePendingInterstitial call that leaving the home scene adds.
    EXPECT_EQ(back.adCalls, std::vector<std::string>{"showInterstitialIfNoCredits HomeScreen"});
}

TEST(ScreenHome, EnteringRemovesEveryOtherScene) {
    MenuWorld w;
    w.addStandInScene("Elsewhere", "elsewhere");
    reenterHome(w);
    // Both the scene and its loaded module must go, so a later visit to that name starts from a
    // fresh load.
    EXPECT_FALSE(w.scenes().scene("Elsewhere"));
    EXPECT_FALSE(w.app.runtime().modules().isLoaded("Elsewhere"));
    EXPECT_TRUE(w.home()->isCreated());
}

TEST(ScreenHome, TheBackKeyRaisesTheExitEventAndQuitsOnItsRelease) {
    MenuWorld w;
    std::vector<std::string> events;
    const auto listener = gv::makeProcedure([&](const gv::Args& args) {
        events.push_back(gv::arg(args, 0).toTable()->stringOr("type", ""));
    });
    w.app.runtime().events().addEventListener("system", listener);
    struct Key {
        const char* phase;
        const char* name;
        bool handled;
        int quits;
    };
    // The rows share one world and the quit count adds up, so their order matters: the press of
    // back and the release of another key must leave it at 0 before the release of back makes it
    // 1.
    const Key keys[] = {{"down", "back", false, 0}, {"up", "a", false, 0}, {"up", "back", true, 1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(k.phase) + " " + k.name);
        EXPECT_EQ(w.app.key(k.phase, k.name), k.handled);
        EXPECT_EQ(w.app.system().quitCount(), k.quits);
    }
    // Exactly one event, although three keys were sent: neither the press of back nor the other
    // key raises it.
    EXPECT_EQ(events, std::vector<std::string>{"applicationExit"});
    // Everything that saves on exit did so: the documents are on disk.
    EXPECT_TRUE(w.storedDocument("GVSettingsFile.json"));
    EXPECT_TRUE(w.storedDocument("GVCreditsFile.json"));
}

TEST(ScreenHome, AnOverlayTakesTheBackKeyUntilItHasEnded) {
    MenuWorld w;
    w.openSettings();
    // Handled, yet nothing quits: the overlay uses the key to close itself. The same key reaches
    // the home scene once the overlay name is empty.
    EXPECT_TRUE(w.app.key("up", "back"));
    EXPECT_EQ(w.app.system().quitCount(), 0);
    w.app.advance(600);
    EXPECT_EQ(w.scenes().overlayName(), "");
    EXPECT_TRUE(w.app.key("up", "back"));
    EXPECT_EQ(w.app.system().quitCount(), 1);
}

TEST(ScreenHome, OnceLeftTheBackKeyIsSwallowedWhereNoSceneHandlesIt) {
    MenuWorld w;
    w.addStandInScene("Elsewhere", "elsewhere");
    EXPECT_FALSE(w.app.key("down", "back"));
    w.scenes().gotoScene("Elsewhere");
    // On the home scene the press went unhandled, so a handled press here can come only from the
    // swallower that takes over when the scene is left.
    for (const char* phase : {"down", "up"}) EXPECT_TRUE(w.app.key(phase, "back")) << phase;
    EXPECT_FALSE(w.app.key("up", "a"));
    EXPECT_EQ(w.app.system().quitCount(), 0);
    // Back home, the swallower is off the key events again.
    w.scenes().gotoScene(kHome);
    // An unhandled press is the telling sign, as the swallower would have reported it handled.
    EXPECT_FALSE(w.app.key("down", "back"));
    EXPECT_TRUE(w.app.key("up", "back"));
    EXPECT_EQ(w.app.system().quitCount(), 1);
}

TEST(ScreenHome, TheMenuIntroPlaysFirstAndTheMusicAfter1510ms) {
    MenuWorld w;
    EXPECT_TRUE(w.playing("MenuIntro.mp3"));
    // The checks at 1490 and 1530 ms leave 20 ms on either side of 1510, so the exact frame in
    // which the timer fires does not matter.
    w.app.advance(1490);
    EXPECT_EQ(w.timesStarted("bgmMenu.ogg"), 0u);
    w.app.advance(40);
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
}

TEST(ScreenHome, LeavingWithin1510msStillStartsTheMenuMusic) {
    MenuWorld w(MenuWorld::seenTutorial());
    w.addStandInScene(kPregame, "pregame");
    w.app.advance(100);
    w.tap(w.home()->playButton());
    // Brings the clock to about 1600 ms after entry, past the timer's 1510, although the scene was
    // left after 100. Leaving must therefore not cancel the timer.
    w.app.advance(1500);
    EXPECT_EQ(w.scenes().currentSceneName(), kPregame);
    EXPECT_EQ(w.timesStarted("bgmMenu.ogg"), 1u);
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
}

TEST(ScreenHome, TheMenuMusicNeverPlaysOverARoundThatBeganBeforeItsTimerFired) {
    MenuWorld w(MenuWorld::seenTutorial());
    w.addStandInScene(kPregame, "pregame");
    w.tap(w.home()->playButton());
    w.app.advance(450);
    ASSERT_EQ(w.scenes().currentSceneName(), kPregame);
    platform::SceneOptions crossFade;
    crossFade.effect = "crossFade";
    crossFade.time = 300;
    w.scenes().gotoScene(kPlay, crossFade);
    // The round has to exist before the timer is due: 450 and 400 ms add up to about 850, well
    // short of 1510. The 3000 ms that follow carry the clock far past it.
    w.app.advance(400);
    ASSERT_TRUE(w.scene<zorvane::ScreenGame>(kPlay)->game());
    w.app.advance(3000);
    EXPECT_EQ(w.timesStarted("bgmMenu.ogg"), 0u);
    EXPECT_TRUE(w.playing("kIntroGame.ogg"));
}

TEST(ScreenHome, ComingBackStopsTheRoundMusicAndRestartsTheMenuMusicFromItsBeginning) {
    MenuWorld w;
    w.addStandInScene("Elsewhere", "elsewhere");
    w.app.advance(2000);
    w.scenes().gotoScene("Elsewhere");
    const auto audio = MenuWorld::audio();
    audio->playSound(Value("bgmGame"));
    ASSERT_TRUE(w.playing("bgmGame.ogg"));
    // Leaving the home scene lets its music run on, so both tracks sound at once and the return
    // has two of them to stop.
    ASSERT_TRUE(w.playing("bgmMenu.ogg"));
    w.app.audio().clearCalls();
    w.app.advance(1000);
    w.scenes().gotoScene(kHome);
    EXPECT_FALSE(w.playing("bgmGame.ogg"));
    EXPECT_FALSE(w.playing("bgmMenu.ogg"));
    EXPECT_TRUE(w.playing("MenuIntro.mp3"));
    // Coming back again before the music began: only this visit's timer starts it, on time.
    w.app.advance(1000);
    reenterHome(w);
    w.app.advance(1490);
    // The earlier visit's timer had run for 1000 ms and would have fired 510 ms into this wait. As
    // leaving alone lets a timer run, the return itself has to drop the old one.
    EXPECT_EQ(w.timesStarted("bgmMenu.ogg"), 0u);
    w.app.advance(40);
    EXPECT_EQ(w.timesStarted("bgmMenu.ogg"), 1u);
}

TEST(ScreenHome, TheButtonsPlayTheirSoundThenAct) {
    MenuWorld w;
    const auto home = w.home();
    w.app.audio().clearCalls();

    w.tap(home->shareButton());
    EXPECT_EQ(w.analyticsEvents().back(), "facebookHome");
    // The social network's login comes first, then the post with the share record.
    ASSERT_EQ(w.social->callsOf("login").size(), 1u);
    w.social->answerSession(platform::SocialNetwork::Event::Phase::Login);
    // The post is not checked straight after the login answer; the clock has to move a little
    // first.
    w.app.advance(50);
    const auto posts = w.social->callsOf("request");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "me/feed");
    const auto shareInfo = gv::globalTable("configGVFB")->table("shareInfo");
    EXPECT_EQ(posts[0].params->get("message"), shareInfo->get("message"));

    // The games page opens once its host is set; unset, it points nowhere and stays closed.
    w.tap(home->moreGamesButton());
    EXPECT_EQ(w.analyticsEvents().back(), "moreGames");
    EXPECT_EQ(w.app.system().openedURLs(), std::vector<std::string>{});
    const std::string page = "https://games.example.org/?from=zorvane";
    // Set on the shared global table while the home scene is open, so the button must read the
    // address at each tap and not keep the one from its creation.
    gv::globalTable("configGVMoreGames")->set("url", page);
    w.tap(home->moreGamesButton());
    EXPECT_EQ(w.app.system().openedURLs(), std::vector<std::string>{page});

    w.tap(home->optionsButton());
    EXPECT_EQ(w.analyticsEvents().back(), "ScreenSettings");
    EXPECT_EQ(w.scenes().overlayName(), kSettings);
    // A fade of 400 ms.
    w.app.advance(200);
    EXPECT_NEAR(w.settingsOverlay()->view()->alpha(), 0.5, 0.05);
    // One sound for each of the four taps: share, more games twice and options. The tap that
    // opened no page still made its sound.
    EXPECT_EQ(w.timesStarted("buttonSound1.ogg"), 4u);
}
