/*
 * Checks the two-page tutorial by tapping the screen and moving the app's time forward, then
 * looking at the pages, sounds, current scene and saved settings. TutorialWorld taps play on the
 * home scene, so a test begins on page one. One tap fades to page two; the next stores firstPlay
 * as false and goes on to the pregame scene. The advance calls matter: taps during the cross-fade
 * are ignored, so a test must wait it out before tapping again.
 */
#include "Screens/ScreenTutorial/ScreenTutorial.hpp"

#include <gtest/gtest.h>

#include "../MenuFixture.hpp"

using gv::Value;
using menu_testing::MenuWorld;
using namespace menu_testing;

namespace {

// A fresh start whose first play has led into the tutorial.
struct TutorialWorld : MenuWorld {
    explicit TutorialWorld(int outputWidth = 960) : MenuWorld(nullptr, outputWidth) {
        addStandInScene(kPregame, "pregame");
        tap(home()->playButton());
        app.advance(450);
        app.audio().clearCalls();
    }
    void tapScreen() { app.tap(metric("centerX"), metric("centerY")); }
    // Reads the stored document, not the live settings, so a check with it proves that the value
    // was saved.
    gv::Value storedFirstPlay() { return storedDocument("GVSettingsFile.json")->get("firstPlay"); }
};

}  // namespace

TEST(ScreenTutorial, ThePageStretchesOverTheVisibleAreaBehindTheHint) {
    for (const int width : {960, 1136}) {
        TutorialWorld w(width);
        ASSERT_EQ(w.scenes().currentSceneName(), kTutorial);
        const auto t = w.tutorial();
        const auto page = t->page1();
        ASSERT_TRUE(page);
        EXPECT_DOUBLE_EQ(page->contentWidth(), metric("screenWidth"));
        EXPECT_DOUBLE_EQ(page->contentHeight(), metric("screenHeight"));
        EXPECT_DOUBLE_EQ(page->x(), metric("centerX"));
        EXPECT_DOUBLE_EQ(page->y(), metric("centerY"));
        const auto hint = t->hint();
        EXPECT_DOUBLE_EQ(hint->contentWidth(), 139);
        EXPECT_DOUBLE_EQ(hint->contentHeight(), 21);
        EXPECT_DOUBLE_EQ(hint->x(), metric("centerX"));
        EXPECT_DOUBLE_EQ(hint->y(), metric("screenBottom") - 20);
        // Children are counted from one, so numChildren() is the index of the last child, the one
        // drawn in front.
        EXPECT_EQ(t->view()->child(t->view()->numChildren()), hint);
        EXPECT_FALSE(t->page2());
    }
}

TEST(ScreenTutorial, TheFirstTapCrossFadesToPageTwoAndTapsMeanwhileAreIgnored) {
    TutorialWorld w;
    const auto t = w.tutorial();
    const auto page1 = t->page1();
    w.tapScreen();
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});
    const auto page2 = t->page2();
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->alpha(), 0);
    EXPECT_EQ(t->view()->child(t->view()->numChildren()), t->hint());
    w.app.advance(120);
    EXPECT_NEAR(page1->alpha(), 0.5, 0.1);
    EXPECT_NEAR(page2->alpha(), 0.5, 0.1);
    // During the cross-fade nothing listens.
    w.tapScreen();
    // This makes 200 ms in all, with the fade still running; the last advance takes it to 300 ms,
    // past the end.
    w.app.advance(80);
    w.tapScreen();
    EXPECT_EQ(w.timesStarted("buttonSound1.ogg"), 1u);
    w.app.advance(100);
    EXPECT_TRUE(page1->isRemoved());
    EXPECT_FALSE(t->page1());
    EXPECT_EQ(page2->alpha(), 1);
    EXPECT_EQ(w.scenes().currentSceneName(), kTutorial);
    EXPECT_EQ(w.storedFirstPlay(), Value(true));
}

TEST(ScreenTutorial, TheTapOnPageTwoMarksItSeenAndGoesToThePregameScene) {
    TutorialWorld w;
    w.tapScreen();
    w.app.advance(300);
    w.app.audio().clearCalls();
    w.tapScreen();
    EXPECT_EQ(w.startedFiles(), std::vector<std::string>{"buttonSound1.ogg"});
    // Stored at once.
    EXPECT_EQ(w.storedFirstPlay(), Value(false));
    // A fade of 400 ms.
    w.app.advance(250);
    // The wait of 250 ms is past the fade's midpoint of 200 ms, and the old scene is already gone
    // by then.
    EXPECT_FALSE(w.tutorial()->isCreated());
    w.app.advance(200);
    EXPECT_EQ(w.scenes().currentSceneName(), kPregame);
    // The menu music begins and plays on: the tutorial has none of its own.
    w.app.advance(500);
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
}

TEST(ScreenTutorial, OpenedAgainItStartsAtPageOneAndMarksItSeenAgain) {
    TutorialWorld w;
    // firstPlay is put back to true between visits, so the false seen on the second visit must
    // have been written by that visit.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(w.tutorial()->page1());
        EXPECT_FALSE(w.tutorial()->page2());
        w.tapScreen();
        w.app.advance(300);
        w.tapScreen();
        w.app.advance(450);
        ASSERT_EQ(w.scenes().currentSceneName(), kPregame);
        EXPECT_EQ(w.storedFirstPlay(), Value(false));
        // The pre-game scene's how-to button leads here again.
        w.settings()->write(Value("firstPlay"), Value(true));
        w.scenes().gotoScene(kTutorial);
    }
}

TEST(ScreenTutorial, TheBackKeyIsSwallowedAndTheTutorialStays) {
    TutorialWorld w;
    for (const char* phase : {"down", "up"}) EXPECT_TRUE(w.app.key(phase, "back")) << phase;
    // Longer than the 400 ms scene fade, so a scene change begun by the key would have shown by
    // now.
    w.app.advance(500);
    EXPECT_EQ(w.scenes().currentSceneName(), kTutorial);
    EXPECT_EQ(w.app.system().quitCount(), 0);
}

TEST(ScreenTutorial, ClosingTheApplicationOnEitherPageLeavesTheFirstPlayTrue) {
    // No tap closes on page one; one tap and 300 ms close on page two, before the tap that would
    // store false.
    for (const int taps : {0, 1}) {
        TutorialWorld w;
        for (int i = 0; i < taps; ++i) {
            w.tapScreen();
            w.app.advance(300);
        }
        w.app.runtime().raiseSystemEvent("applicationExit");
        EXPECT_EQ(w.storedFirstPlay(), Value(true)) << taps;
    }
}
