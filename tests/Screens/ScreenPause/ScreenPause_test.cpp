#include "Screens/ScreenPause/ScreenPause.hpp"

#include <gtest/gtest.h>

#include "../PlayFixture.hpp"
#include "platform/input/TouchInput.hpp"

using gv::Value;
using play_testing::PlayWorld;
using scene_testing::kPause;
using zorvane::ScreenPause;

namespace {

// The pause overlay shown over a stand-in play scene, as the head-up display shows it.
struct PauseWorld : PlayWorld {
    std::shared_ptr<ScreenPause> pause;

    // The play scene has to be current before the overlay is shown, since the overlay reports its
    // end to the scene beneath it.
    explicit PauseWorld(int outputWidth = 960) : PlayWorld(zorvane::kNormalMode, 0, outputWidth) {
        addStandInScene("Play", "play");
        scenes().gotoScene("Play");
        show();
    }
    void show() {
        platform::SceneOptions options;
        options.effect = "crossFade";
        options.time = 400;
        scenes().showOverlay(kPause, options);
        // Runs 50 ms past the 400 ms fade, because the overlay answers the back key only after it
        // has been fully entered.
        app.advance(450);
        // Looked up again at each showing: the overlay is built anew, so a pointer from an earlier
        // showing would refer to the old one.
        pause = scene_testing::sceneAs<ScreenPause>(app, kPause);
        heard.clear();
        journal.clear();
        app.audio().clearCalls();
    }
    // A missing global gives -1 instead of an error, so a misspelt name shows up as a failed
    // comparison.
    double metric(const char* name) const { return gv::globals()->numberOr(name, -1); }
    bool shown() { return scenes().overlayName() == kPause; }
    void tapButton(const std::shared_ptr<platform::PushButton>& button) {
        const auto centre = button->contentBounds().centre();
        app.tap(centre.x, centre.y);
    }
};

}  // namespace

TEST(ScreenPause, TheBackdropCoversTheVisibleAreaUnderTheTitleAndTheButtons) {
    PauseWorld w(1136);
    ASSERT_TRUE(w.pause);
    const double centerX = w.metric("centerX");
    const double centerY = w.metric("centerY");
    const double top = w.metric("screenTop");

    // The backdrop is the bottommost child. The cast gives null for another kind of object, which
    // the assertion catches before its bounds are read.
    const auto backdrop = std::dynamic_pointer_cast<platform::Rect>(w.pause->view()->child(1));
    ASSERT_TRUE(backdrop);
    const auto box = backdrop->contentBounds();
    EXPECT_DOUBLE_EQ(box.xMin, w.metric("screenLeft"));
    EXPECT_DOUBLE_EQ(box.yMin, top);
    EXPECT_DOUBLE_EQ(box.width(), w.metric("screenWidth"));
    EXPECT_DOUBLE_EQ(box.height(), w.metric("screenHeight"));

    struct Case {
        const char* what;
        platform::DisplayObjectPtr object;
        double x, y, width, height;
    };
    // The buttons are 65 high and their centres 65 apart, so they meet without a gap: the first
    // spans -87.5 to -22.5 from the centre line and the second starts there. The title, 92 high
    // and centred 46 below the top, touches the upper edge.
    const Case cases[] = {
        {"title", w.pause->view()->child(2), centerX, top + 46, 268, 92},
        {"btResume", w.pause->resumeButton(), centerX, centerY - 55, 126, 65},
        {"btRestart", w.pause->restartButton(), centerX, centerY + 10, 126, 65},
        {"btBack", w.pause->exitButton(), centerX, centerY + 75, 126, 65},
    };
    for (const auto& c : cases) {
        const auto b = c.object->contentBounds();
        EXPECT_DOUBLE_EQ(b.centre().x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(b.centre().y, c.y) << c.what;
        EXPECT_DOUBLE_EQ(b.width(), c.width) << c.what;
        EXPECT_DOUBLE_EQ(b.height(), c.height) << c.what;
    }
    EXPECT_EQ(w.pause->resumeButton()->id(), "btResume");
    EXPECT_EQ(w.pause->restartButton()->id(), "btRestart");
    EXPECT_EQ(w.pause->exitButton()->id(), "btBack");
    // Even the margins of the visible area take the touch.
    EXPECT_TRUE(w.app.tap(w.metric("screenLeft") + 2, w.metric("screenBottom") - 2));
    EXPECT_TRUE(w.heard.empty());
}

TEST(ScreenPause, EachButtonSendsItsRequestAndLeavesItsOwnWay) {
    struct Case {
        const char* button;
        std::vector<std::string> sent;
        bool hides;  // within 500 ms
    };
    const Case cases[] = {
        {"btResume", {"resumeEvent"}, true},
        {"btRestart", {"restartEvent"}, true},
        // The play scene leaves for the home scene and takes the overlay with it.
        {"btBack", {"exitGameNotification"}, false},
    };
    for (const auto& c : cases) {
        // A new world for each row, because one press blocks all the buttons of that overlay.
        PauseWorld w;
        const std::string id = c.button;
        const auto button = id == "btResume"    ? w.pause->resumeButton()
                            : id == "btRestart" ? w.pause->restartButton()
                                                : w.pause->exitButton();
        w.tapButton(button);
        // Checked before the clock moves: the request goes out with the tap and does not wait for
        // the fade.
        EXPECT_EQ(w.names(), c.sent) << id;
        EXPECT_TRUE(w.startedSound("buttonSound1.ogg")) << id;
        EXPECT_TRUE(w.pause->touchSwallower()) << id;

        // Nothing can be pressed again, while the overlay is still there.
        w.app.advance(100);
        // The overlay must still be there, or the taps that follow would prove nothing about
        // blocking.
        ASSERT_TRUE(w.shown()) << id;
        for (const auto& other :
             {w.pause->resumeButton(), w.pause->restartButton(), w.pause->exitButton()}) {
            w.tapButton(other);
        }
        EXPECT_EQ(w.names(), c.sent) << id;

        // Makes 450 ms since the press, and the next advance 550, which brackets the end of a 500
        // ms fade with 50 ms on either side.
        w.app.advance(350);
        EXPECT_TRUE(w.shown()) << id;
        w.app.advance(100);
        EXPECT_EQ(w.shown(), !c.hides) << id;
        if (c.hides) {
            EXPECT_EQ(w.journal.back(), "play overlayEnded " + kPause) << id;
        }
    }
}

TEST(ScreenPause, TheRoundBehindTheOverlayFadesBackInOnResume) {
    PauseWorld w;
    w.tapButton(w.pause->resumeButton());
    const auto view = w.pause->view();
    w.app.advance(250);
    // Half of the 500 ms have passed, so half the opacity is left; the tolerance of 0.05 stands
    // for 25 ms.
    EXPECT_NEAR(view->alpha(), 0.5, 0.05);
}

TEST(ScreenPause, TheBackKeyResumesWithoutSoundOrBlocking) {
    PauseWorld w;
    struct Key {
        const char* phase;
        const char* name;
        bool handled;
    };
    const Key keys[] = {{"down", "back", false}, {"up", "a", false}, {"up", "back", true}};
    for (const auto& k : keys) {
        EXPECT_EQ(w.app.key(k.phase, k.name), k.handled) << k.phase << " " << k.name;
    }
    EXPECT_EQ(w.names(), (std::vector<std::string>{"resumeEvent"}));
    EXPECT_FALSE(w.startedSound("buttonSound1.ogg"));
    // The key leaves no swallower behind, unlike a button press, though the overlay then takes
    // just as long to leave.
    EXPECT_FALSE(w.pause->touchSwallower());
    w.app.advance(450);
    EXPECT_TRUE(w.shown());
    w.app.advance(100);
    EXPECT_FALSE(w.shown());
    // Once the overlay has left, the key is not its business any more.
    EXPECT_FALSE(w.app.key("up", "back"));
    EXPECT_EQ(w.count("resumeEvent"), 1u);
}

TEST(ScreenPause, TheBackKeyIsHeardOnlyOnceTheOverlayHasBeenEntered) {
    // Uses PlayWorld directly, because PauseWorld would already have waited for the fade to end.
    PlayWorld w;
    w.addStandInScene("Play", "play");
    w.scenes().gotoScene("Play");
    platform::SceneOptions options;
    options.effect = "crossFade";
    options.time = 400;
    w.scenes().showOverlay(kPause, options);
    w.app.advance(200);
    EXPECT_FALSE(w.app.key("up", "back"));
    w.app.advance(250);
    EXPECT_TRUE(w.app.key("up", "back"));
    // One request from two key releases: the early one is dropped, not kept until the overlay has
    // been entered.
    EXPECT_EQ(w.count("resumeEvent"), 1u);
}

TEST(ScreenPause, EveryShowingBuildsTheOverlayAnew) {
    PauseWorld w;
    w.tapButton(w.pause->resumeButton());
    w.app.advance(600);
    ASSERT_FALSE(w.shown());
    w.show();
    // The first press left a swallower on the old overlay. If it were carried over, the restart
    // tap below would be blocked and send nothing.
    EXPECT_FALSE(w.pause->touchSwallower());
    w.tapButton(w.pause->restartButton());
    EXPECT_EQ(w.names(), (std::vector<std::string>{"restartEvent"}));
}
