/*
 * Drives the play scene through a simulated application and checks what reaches the screen, the
 * notification bus, the audio device, the ad facade, the analytics and the stored documents. Each
 * test builds its own world, or one for each case, enters the scene, then moves time, taps, raises
 * system events or announces notifications, and reads the records the world kept. Order matters in
 * many of them: a probe hooked into an ad call samples the state at that very moment, because the
 * end state alone could not tell which step came first. Records are cleared just before the action
 * under test when earlier entries would blur the result.
 */
#include "Screens/ScreenGame/ScreenGame.hpp"

#include <gtest/gtest.h>

#include "PlaySceneFixture.hpp"
#include "gvkit/GVAudio.hpp"

using gv::Value;
using play_testing::PlayWorld;
using play_testing::SceneWorld;
using namespace play_testing::names;

// The times show that the clock does not wait for the transition. After 1100 ms one second is gone
// and 59 is left; had the clock started at the end of the 500 ms cross-fade, only 600 ms would
// have counted and it would still read 60.
TEST(ScreenGame, TheRoundStartsWhenTheSceneIsMadeUnderTheDisplayThatHeardItsStart) {
    SceneWorld w;
    w.scenes().gotoScene(kPlay, SceneWorld::crossFade(500));
    const auto play = w.play();
    ASSERT_TRUE(play && play->game() && play->hud());
    // The display heard the starting lives, score and time.
    EXPECT_EQ(play->hud()->scoreText()->text(), "0");
    EXPECT_EQ(play->hud()->timeText()->sequence(), "12");
    EXPECT_DOUBLE_EQ(play->hud()->timeLeft(), 60);
    EXPECT_EQ(play->hud()->lives()->currentCount(), 3);
    // Children count from 1 and later ones are drawn on top, so the display has to follow the
    // round or the characters would cover it.
    EXPECT_EQ(play->view()->child(1), play->game());
    EXPECT_EQ(play->view()->child(2), play->hud());
    // The clock runs during the transition; the scene's own steps wait for its end.
    w.app.advance(1100);
    EXPECT_EQ(play->game()->timeCurrent(), 59);
    // The first event is logged when the configuration table is created for the round, the second
    // by the scene's own entering steps, so their order also shows that the round was made before
    // the scene was entered.
    EXPECT_EQ(w.analyticsEvents(), (std::vector<std::string>{"startGame_", "startGame"}));
}

TEST(ScreenGame, EnteringRunsItsStepsInOrder) {
    SceneWorld w;
    std::vector<std::string> probes;
    // The probe runs inside the banner call, so it sees which entering steps were already done
    // then. Checks made after opening would pass whatever the order.
    w.probe = [&](const std::string& call) {
        if (call != "setBannerPosition") return;
        // Multi-touch, the music and the analytics event come before the banner.
        probes.push_back(w.multitouch() ? "multitouch" : "single touch");
        probes.push_back(w.playing("kIntroGame.ogg") ? "intro" : "no intro");
        probes.push_back(w.analyticsEvents().back());
    };
    w.open();
    EXPECT_EQ(probes, (std::vector<std::string>{"multitouch", "intro", "startGame"}));
    const double left = gv::globals()->numberOr("screenLeft", -1);
    const double bottom = gv::globals()->numberOr("screenBottom", -1);
    // The banner is placed before it is shown, at the left edge of the screen and 48 units above
    // its bottom edge.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"setBannerPosition " + gv::formatNumber(left) +
                                                     " " + gv::formatNumber(bottom - 48),
                                                 "showBannerIfNoCredits"}));
}

// The check at 4600 ms lies just short of the delay. Pausing through the button takes up the rest,
// so the music has to start although the round stands still by then.
TEST(ScreenGame, TheGameMusicFollowsTheIntroAfter4750ms) {
    SceneWorld w;
    w.open();
    EXPECT_TRUE(w.playing("kIntroGame.ogg"));
    w.app.advance(4600);
    EXPECT_FALSE(w.startedSound("bgmGame.ogg"));
    // The music timer runs on while the round is paused.
    w.pauseThroughTheButton();
    EXPECT_TRUE(w.startedSound("bgmGame.ogg"));
    EXPECT_TRUE(w.playing("bgmGame.ogg"));
}

// Leaving has to cancel the music timer. The 10000 ms wait goes far past the delay, so a timer
// left running would start the game music over the home scene.
TEST(ScreenGame, LeavingWithin4750msTheGameMusicNeverStarts) {
    SceneWorld w;
    w.open();
    w.app.advance(1000);
    w.announce(zorvane::exitGameNotification, Value());
    w.app.advance(10000);
    EXPECT_EQ(w.scenes().currentSceneName(), kHome);
    EXPECT_FALSE(w.startedSound("bgmGame.ogg"));
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "hideBanner"), 1);
}

TEST(ScreenGame, EachEntryStopsTheMusicLeftOverAndStartsTheIntroAfresh) {
    SceneWorld w;
    const auto audio = gv::global<gv::GVAudio>("GVAudio");
    for (const char* title : {"bgmGame", "kIntroGame", "bgmMenu"}) audio->playSound(Value(title));
    ASSERT_TRUE(w.playing("bgmGame.ogg"));
    ASSERT_TRUE(w.playing("bgmMenu.ogg"));
    // Forgets the calls made by the three sounds started above, so the list read below holds only
    // what entering the scene did.
    w.app.audio().clearCalls();
    w.open();
    EXPECT_FALSE(w.playing("bgmGame.ogg"));
    EXPECT_FALSE(w.playing("bgmMenu.ogg"));
    // The game's music is unloaded and the intro loaded anew, so it plays from its start; the
    // menu's music is only stopped.
    const auto calls = w.app.audio().calls();
    // Gives the position of the first matching call, or the size of the list when there is none.
    // Comparing with `end` therefore tells whether a call was made at all, and comparing two
    // positions tells their order.
    const auto at = [&](const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) - calls.begin();
    };
    const auto end = static_cast<long>(calls.size());
    EXPECT_LT(at("release bgmGame.ogg"), end);
    // This also fails when the intro was not released, since a missing release gets the position
    // `end`, which is not below any other.
    EXPECT_LT(at("release kIntroGame.ogg"), at("load stream kIntroGame.ogg"));
    EXPECT_EQ(at("release bgmMenu.ogg"), end);
    // The line of a play call holds more than the file name, so it is found by its start and by
    // the name inside it, not by equality.
    const auto played = std::find_if(calls.begin(), calls.end(), [](const std::string& l) {
        return l.rfind("play ", 0) == 0 && l.find("kIntroGame.ogg") != std::string::npos;
    });
    ASSERT_NE(played, calls.end());
    EXPECT_GT(played - calls.begin(), at("load stream kIntroGame.ogg"));
    EXPECT_TRUE(w.playing("kIntroGame.ogg"));
}

TEST(ScreenGame, TheExitRoadStoresTheBestScoreOnceAndCreditsNoCoins) {
    SceneWorld w;
    const auto network = w.recordGameNetwork();
    w.open();
    // With no best stored before, 30 points are also the new best, which is why the same number
    // comes up as score and as best below.
    w.play()->game()->increaseScore(30);
    std::vector<std::string> probes;
    w.probe = [&](const std::string& call) {
        if (call != "hideBanner") return;
        // The overlay has gone before the scene's own leaving began, and the round is ended
        // only after the banner.
        probes.push_back(w.scenes().overlayName().empty() ? "no overlay" : "overlay");
        probes.push_back(w.multitouch() ? "multitouch" : "single touch");
        probes.push_back(w.storedBest("kHighscoreCategory").isNil() ? "not stored" : "stored");
    };
    w.pauseThroughTheButton();
    ASSERT_EQ(w.scenes().overlayName(), kPause);
    // Drops what was heard while opening and pausing, so the counts below cover the exit alone.
    w.heard.clear();
    w.tap(w.pause()->exitButton());
    // No time has been moved since the tap, so the whole leaving sequence and the storing of the
    // best score run within the tap itself.
    EXPECT_EQ(probes, (std::vector<std::string>{"no overlay", "single touch", "not stored"}));
    EXPECT_EQ(w.storedBest("kHighscoreCategory"), Value(30));
    w.app.advance(2000);
    EXPECT_EQ(w.scenes().currentSceneName(), kHome);
    // Leaving from the pause overlay must not resume the round first, or it would play on while
    // the scene goes away.
    EXPECT_EQ(w.count("resumeEvent"), 0u);
    // The round ended once, so its best was stored once; its one announcement comes after the
    // scene has gone and finds nobody to credit the coins.
    EXPECT_EQ(w.count("gameOverNotification"), 1u);
    const auto over = std::find_if(w.heard.begin(), w.heard.end(),
                                   [](const auto& h) { return h.name == "gameOverNotification"; });
    ASSERT_NE(over, w.heard.end());
    // The payload is score, best and coins. The 41 coins are announced, yet the stored credits
    // stay at 0, because crediting is the scene's job and the scene no longer listens.
    EXPECT_EQ(over->payload, (std::vector<Value>{30, 30, 41}));
    ASSERT_EQ(network->scores().size(), 1u);
    EXPECT_EQ(network->scores()[0].category, "normal");
    EXPECT_EQ(network->scores()[0].value, 30);
    EXPECT_EQ(w.creditsDocument()->get("kCreditCoins"), Value(0));
    EXPECT_FALSE(w.gameOverScene->isCreated());
    // The characters have gone with the scene.
    EXPECT_FALSE(w.play()->isCreated());
}

TEST(ScreenGame, TheGameOverRoadCreditsTheCoinsBeforeTheNextSceneIsMade) {
    struct Case {
        int mode;
        const char* category;
    };
    // The mode decides under which category the best score is stored.
    const Case cases[] = {{zorvane::kNormalMode, "kHighscoreCategory"},
                          {zorvane::kDaytimeMode, "kHighscoreDaymodeCategory"}};
    for (const auto& c : cases) {
        SceneWorld w(c.mode);
        w.credits()->setCredits(Value(zorvane::kCreditCoins), 5);
        Value coinsWhenMade;
        // Reads the stored coins at the moment the next scene is made. Read afterwards, they would
        // look the same even if they had been credited too late for that scene to show them.
        w.gameOverScene->onCreate = [&] {
            coinsWhenMade = w.creditsDocument()->get("kCreditCoins");
        };
        w.open();
        const auto game = w.play()->game();
        game->increaseScore(10);
        // Leaves one second on the clock, so a single tick ends the round instead of a full minute
        // of play.
        game->setTimeCurrent(1);
        w.app.advance(1000);  // the last tick ends the round
        ASSERT_TRUE(game->finished()) << c.mode;
        w.app.advance(600);  // the announcement, then half of the fade
        // The 5 coins held before plus the 9 earned with 10 points make 14, while the scene's
        // parameters carry only the 9 of this round.
        EXPECT_EQ(coinsWhenMade, Value(5 + 9)) << c.mode;
        const auto params = w.gameOverScene->params;
        ASSERT_TRUE(params) << c.mode;
        EXPECT_EQ(params->get("score"), Value(10));
        EXPECT_EQ(params->get("highscore"), Value(10));
        EXPECT_EQ(params->get("coins"), Value(9));
        EXPECT_EQ(w.storedBest(c.category), Value(10));
        w.app.advance(300);
        EXPECT_EQ(w.scenes().currentSceneName(), kGameOver) << c.mode;
        // The round had ended: leaving it ended nothing a second time.
        EXPECT_EQ(w.count("gameOverNotification"), 1u);
        EXPECT_TRUE(game->itemStage()->items().empty());
    }
}

// The two system events must act alike. The one raised under the overlay may neither announce a
// second pause nor replace the overlay, which the comparison of the two pointers shows. After
// resuming, the 600 ms let the overlay end; only then does the next event count as a new pause and
// raise the count to 2.
TEST(ScreenGame, ASuspendOrExitPausesTheRoundOnceUntilTheOverlayHasEnded) {
    for (const char* type : {"applicationSuspend", "applicationExit"}) {
        SceneWorld w;
        w.open();
        w.app.runtime().raiseSystemEvent(type);
        EXPECT_EQ(w.scenes().overlayName(), kPause) << type;
        EXPECT_EQ(w.count("pauseEvent"), 1u) << type;
        EXPECT_TRUE(w.play()->game()->isPaused()) << type;
        w.app.advance(450);
        const auto overlay = w.pause();

        // Under the overlay a suspend changes nothing.
        w.app.runtime().raiseSystemEvent(type);
        w.app.advance(450);
        EXPECT_EQ(w.count("pauseEvent"), 1u) << type;
        EXPECT_EQ(w.pause(), overlay) << type;
        EXPECT_TRUE(w.pause()->resumeButton()) << type;

        w.tap(w.pause()->resumeButton());
        w.app.advance(600);
        ASSERT_TRUE(w.scenes().overlayName().empty()) << type;
        EXPECT_FALSE(w.play()->game()->isPaused()) << type;
        w.app.runtime().raiseSystemEvent(type);
        EXPECT_EQ(w.count("pauseEvent"), 2u) << type;
        EXPECT_EQ(w.scenes().overlayName(), kPause) << type;
    }
}

// At 200 ms the 500 ms cross-fade is still running, so the scene has not been entered. The second
// event comes 400 ms after the exit, when the scene has been left. Neither may open the pause
// overlay, as there is no round on show to pause.
TEST(ScreenGame, ASuspendBeforeEnteringOrAfterLeavingDoesNothing) {
    SceneWorld w;
    w.scenes().gotoScene(kPlay, SceneWorld::crossFade(500));
    w.app.advance(200);
    w.app.runtime().raiseSystemEvent("applicationSuspend");
    w.app.advance(400);
    w.announce(zorvane::exitGameNotification, Value());
    w.app.advance(400);
    w.app.runtime().raiseSystemEvent("applicationSuspend");
    EXPECT_EQ(w.count("pauseEvent"), 0u);
    EXPECT_TRUE(w.scenes().overlayName().empty());
}

TEST(ScreenGame, MultiTouchIsOnOnlyWhileTheSceneIsUpWithoutAnOverlay) {
    SceneWorld w;
    w.open();
    EXPECT_TRUE(w.multitouch());
    w.pauseThroughTheButton();
    EXPECT_FALSE(w.multitouch());
    w.app.key("up", "back");
    w.app.advance(600);
    EXPECT_TRUE(w.multitouch());
    w.announce(zorvane::exitGameNotification, Value());
    // Checked without moving time: multi-touch goes off as leaving begins, not when the next scene
    // is up.
    EXPECT_FALSE(w.multitouch());
}

// The round and the display are held here so that they can still be asked after the scene has
// gone. A listener left on the bus would show itself as a score of 12, a paused round or a
// game-over scene being made.
TEST(ScreenGame, OnceLeftNeitherTheRoundNorTheDisplayHearsTheBus) {
    SceneWorld w;
    w.open();
    const auto play = w.play();
    const auto game = play->game();
    const auto hud = play->hud();
    w.announce(zorvane::exitGameNotification, Value());
    w.app.advance(400);
    w.announce(zorvane::scoreChangedNotification, 12);
    w.announce(zorvane::pauseNotification, Value());
    w.announce(zorvane::gameOverNotification, Value());
    EXPECT_EQ(hud->scoreText()->text(), "0");
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(w.scenes().currentSceneName(), kHome);
    EXPECT_FALSE(w.gameOverScene->isCreated());
}

TEST(ScreenGame, WithoutAnAdFacadeTheSceneRunsUnchanged) {
    SceneWorld w;
    // Removed before entering, so both the entering and the leaving steps have to cope without it.
    gv::setGlobal("GVAds", Value());
    w.open();
    w.announce(zorvane::exitGameNotification, Value());
    w.app.advance(400);
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(w.scenes().currentSceneName(), kHome);
}

// Both notifications carry 7 coins, but only the game-over one credits them, and it does so even
// though the change of scene then fails. The exit leaves the credits at 0.
TEST(ScreenGame, WhileTheNextScenesAreMissingTheSceneManagerReportsThemAndThePlaySceneStays) {
    struct Case {
        std::string notification;
        std::string scene;
        double coins;
    };
    const Case cases[] = {{"exitGameNotification", kHome, 0},
                          {"gameOverNotification", kGameOver, 7}};
    for (const auto& c : cases) {
        PlayWorld w;
        w.scenes().gotoScene(kPlay);
        // The next scene's module yields no scene from now on.
        w.scenes().removeScene(c.scene);
        w.home.reset();
        w.app.runtime().modules().add(c.scene, [] { return Value(); });
        w.app.clearPrinted();
        w.bus()->notify(Value(c.notification), {Value(12), Value(12), Value(7)});
        EXPECT_TRUE(w.app.printedLine("ERROR : SceneManager : gotoScene - \"" + c.scene +
                                      "\" is not a scene"))
            << c.scene;
        EXPECT_EQ(w.scenes().currentSceneName(), kPlay);
        EXPECT_EQ(w.creditsDocument()->get("kCreditCoins"), Value(c.coins));
    }
}
