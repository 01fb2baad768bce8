/*
 * Checks the head-up display from the outside: announcements of lives, score and time go in as a
 * round would send them, and texts, sequences, positions and alpha values are read back. HudWorld
 * starts the application and builds one display, which remembers the last time and lives it heard.
 * The rows of a step table therefore depend on those before them and have to run in order on the
 * same world. Animations are sampled by advancing the app by set amounts, and buttons are tapped
 * at their centres and judged by the events, credits and sounds that follow.
 */
#include "Screens/ScreenGame/Hud.hpp"

#include <gtest/gtest.h>

#include "../PlayFixture.hpp"
#include "gvkit/GVAudio.hpp"

using gv::Value;
using play_testing::PlayWorld;
using zorvane::Hud;

namespace {

// A started application with a head-up display made from a tuning table.
struct HudWorld : PlayWorld {
    std::shared_ptr<Hud> hud;

    // The base starts the application with the mode and the markers before the display is created,
    // because the display decides at its creation whether it has a dial and a marker button. The
    // default 960 x 640 is exactly twice the 480 x 320 stage, so it leaves no margins.
    explicit HudWorld(int mode = zorvane::kNormalMode, double markers = 0, double initialTime = 60,
                      int outputWidth = 960)
        : PlayWorld(mode, markers, outputWidth, 640) {
        platform::require("Screens.ScreenGame.Hud");
        hud = Hud::create(gv::Table::of({{"initialTime", initialTime}, {"livesCount", 3}}));
    }
    // The screen edges are global numbers; -1 comes back when the name has no number.
    double metric(const char* name) const { return gv::globals()->numberOr(name, -1); }

    // The round's starting announcements: lives, score 0, the initial time.
    void startRound(double time = 60) {
        // Keeps the order in which a round announces its start: lives, score, time.
        announce(zorvane::livesChangedNotification, 3);
        announce(zorvane::scoreChangedNotification, 0);
        announce(zorvane::timeChangedNotification, time);
    }
    // The sequence name is the step shown, from "00" for empty to "12" for full.
    std::string dial() const { return hud->timeText()->sequence(); }
    // The marks' sequences, first (rightmost) to last.
    std::vector<std::string> marks() const {
        std::vector<std::string> out;
        for (const auto& mark : hud->lives()->hearts()) out.push_back(mark.sprite->sequence());
        return out;
    }
    // Asks whether the sound is heard now, unlike startedSound, which tells whether it was
    // started. A title in the registry is not enough, so its channel must also be busy.
    bool lowTimeSoundPlaying() {
        const auto audio = gv::global<gv::GVAudio>("GVAudio");
        for (const auto& [channel, title] : audio->channelRegistry()) {
            if (title == "kLowTimeSound" && app.audio().isBusy(channel)) return true;
        }
        return false;
    }
};

}  // namespace

// At 1136 x 640 the stage is scaled by 2, so 568 units are visible across and each side has a
// margin of 44.
TEST(Hud, EverythingSitsWhereTheVisibleAreaPutsIt) {
    // 1136 x 640 leaves margins beside the 480 x 320 stage, so the edges are not 0 and 480.
    HudWorld w(zorvane::kNormalMode, 2, 60, 1136);
    const double left = w.metric("screenLeft");
    const double right = w.metric("screenRight");
    const double top = w.metric("screenTop");
    const double bottom = w.metric("screenBottom");
    ASSERT_LT(left, 0);

    struct Case {
        const char* what;
        platform::Bounds box;
        double centreX, centreY, width, height;
    };
    // The catches icon is reached by its place among the children, so adding or reordering
    // children in front of it changes what this line finds.
    const auto icon = w.hud->child(2)->contentBounds();
    const Case cases[] = {
        {"pause button", w.hud->pauseButton()->contentBounds(), right - 23, top + 24, 30, 30},
        {"catches icon", icon, left + 10 + 30.5, top + 10 + 20, 61, 40},
        {"lives row", w.hud->lives()->contentBounds(), right - 80, top + 7 + 14.5, 75, 29},
        {"dial", w.hud->timeText()->contentBounds(), right - 34, bottom - 34, 48, 48},
        {"marker button", w.hud->markerButton()->contentBounds(), right - 100, bottom - 31, 46, 53},
    };
    // Bounds are compared instead of x and y, so the result does not depend on each object's
    // anchor. For the icon, left + 10 + 30.5 is a margin of 10 plus half its width of 61.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.box.centre().x, c.centreX) << c.what;
        EXPECT_DOUBLE_EQ(c.box.centre().y, c.centreY) << c.what;
        EXPECT_DOUBLE_EQ(c.box.width(), c.width) << c.what;
        EXPECT_DOUBLE_EQ(c.box.height(), c.height) << c.what;
    }
    const auto score = w.hud->scoreText()->contentBounds();
    // The icon ends at left + 71, so the score starts 4.5 units after it.
    EXPECT_DOUBLE_EQ(score.xMin, left + 75.5);
    EXPECT_DOUBLE_EQ(score.centre().y, top + 32);
    EXPECT_EQ(w.hud->scoreText()->text(), "0");
    EXPECT_DOUBLE_EQ(w.hud->scoreText()->fontSize(), 40);
    // The label is centred on the dial and unseen; the dial starts empty.
    EXPECT_EQ(w.hud->timeLabel()->text(), "s");
    EXPECT_DOUBLE_EQ(w.hud->timeLabel()->x(), right - 34);
    EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 0);
    EXPECT_EQ(w.dial(), "00");
    // The display starts from a time above those a round announces, so the first announcement does
    // not count as a gain.
    EXPECT_DOUBLE_EQ(w.hud->timeLeft(), 999);
    EXPECT_EQ(w.hud->initialTime(), 60);
    // Mark 1 is the rightmost.
    const auto& hearts = w.hud->lives()->hearts();
    EXPECT_GT(hearts[0].sprite->contentBounds().xMin, hearts[1].sprite->contentBounds().xMin);
    EXPECT_GT(hearts[1].sprite->contentBounds().xMin, hearts[2].sprite->contentBounds().xMin);
    EXPECT_EQ(w.hud->pauseButton()->id(), "pauseButton");
    EXPECT_EQ(w.hud->markerButton()->getLabel(), "2");
}

// The dial has twelve steps, each a twelfth of the initial time: in a 60-second round 55 gives 11
// and 54 gives 10. Above zero but below the first step the dial keeps what it shows, so 4 and 1
// leave "01", while 2 coming after -3 leaves "00". Times above the initial one show a full dial.
TEST(Hud, TheDialShowsTheShareOfTheRoundsTimeLeft) {
    struct Step {
        double seconds;
        const char* dial;
    };
    struct Case {
        double initialTime;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {60,
         {{60, "12"},
          {59, "11"},
          {55, "11"},
          {54, "10"},
          {30, "06"},
          {6, "01"},
          {5, "01"},
          {4, "01"},
          {1, "01"},
          {0, "00"},
          {-3, "00"},
          {2, "00"},
          {65, "12"}}},
        // Real divisions: 11 x 30 / 12 is 27.5, so 27 seconds are the tenth step.
        {30, {{30, "12"}, {28, "11"}, {27, "10"}, {3, "01"}, {2, "01"}}},
    };
    for (const auto& c : cases) {
        // The initial time is given at creation, so each round length needs a world of its own.
        HudWorld w(zorvane::kNormalMode, 0, c.initialTime);
        for (const auto& step : c.steps) {
            w.announce(zorvane::timeChangedNotification, step.seconds);
            EXPECT_EQ(w.dial(), step.dial) << c.initialTime << " s round, at " << step.seconds;
            EXPECT_DOUBLE_EQ(w.hud->timeLeft(), step.seconds);
        }
    }
}

// A mark changes its sequence only when its state changes: going from 3 to 2 empties the third and
// leaves the others as they were, and a repeated 2 starts nothing. Counts outside the row are
// clamped, 5 to 3 and -1 to 0.
TEST(Hud, TheMarksFollowTheLivesAnnounced) {
    struct Step {
        Value lives;
        std::vector<std::string> marks;  // first (rightmost) to last
        int currentCount;
    };
    const std::string full = "error_off";
    const std::string filling = "FillHeartAnimated";
    const std::string emptying = "EmptyHeartAnimated";
    const std::vector<Step> steps = {
        {3, {full, full, full}, 3},          {2, {full, full, emptying}, 2},
        {2, {full, full, emptying}, 2},      {1, {full, emptying, emptying}, 1},
        {2, {full, filling, emptying}, 2},   {0, {emptying, emptying, emptying}, 0},
        {5, {filling, filling, filling}, 3}, {-1, {emptying, emptying, emptying}, 0},
    };
    HudWorld w;
    // The marks are full before a single announcement has arrived.
    EXPECT_EQ(w.marks(), (std::vector<std::string>{full, full, full}));
    for (const auto& step : steps) {
        w.announce(zorvane::livesChangedNotification, step.lives);
        EXPECT_EQ(w.marks(), step.marks) << "lives " << step.lives.describe();
        EXPECT_EQ(w.hud->lives()->currentCount(), step.currentCount);
    }
    for (const auto& mark : w.hud->lives()->hearts()) EXPECT_EQ(mark.isFull, false);
}

TEST(Hud, TheScoreIsWrittenAsAWholeNumberFromTheSameLeftEdge) {
    HudWorld w;
    // Taken while the text is "0"; longer numbers have to grow to the right from this same edge.
    const auto before = w.hud->scoreText()->contentBounds();
    // 3.7 is written as "3": the fraction is dropped, not rounded.
    const std::pair<double, const char*> steps[] = {
        {7, "7"}, {12, "12"}, {1234, "1234"}, {3.7, "3"}, {0, "0"}};
    for (const auto& [score, text] : steps) {
        w.announce(zorvane::scoreChangedNotification, score);
        EXPECT_EQ(w.hud->scoreText()->text(), text);
        const auto box = w.hud->scoreText()->contentBounds();
        EXPECT_DOUBLE_EQ(box.xMin, before.xMin) << text;
        EXPECT_DOUBLE_EQ(box.centre().y, before.centre().y) << text;
    }
}

// The label depends on the difference from the last time heard: 59 then 63 shows "+4s", while an
// equal or lower time shows nothing.
TEST(Hud, AGainOfTimeRisesAsALabelFromTheDial) {
    struct Step {
        double seconds;
        const char* label;  // nullptr: no label shown
    };
    const Step steps[] = {
        {60, nullptr},  // the first announcement is below 999
        {59, nullptr},  // a tick
        {63, "+4s"},    // a catch
        {63, nullptr},  // a catch without a time bonus repeats the time
        {60, nullptr},  // clocks only go down otherwise
        {70, "+10s"},   // above the round's time: the whole gain, the dial full
    };
    HudWorld w;
    const double dialY = w.hud->timeText()->y();
    for (const auto& step : steps) {
        w.announce(zorvane::timeChangedNotification, step.seconds);
        if (step.label) {
            EXPECT_EQ(w.hud->timeLabel()->text(), step.label);
            EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 1) << step.label;
            EXPECT_DOUBLE_EQ(w.hud->timeLabel()->y(), dialY) << step.label;
            // It rises 40 units in 500 ms and fades out in the last 200 of them.
            w.app.advance(250);
            EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 1) << step.label;
            EXPECT_LT(w.hud->timeLabel()->y(), dialY - 5) << step.label;
            w.app.advance(300);
            EXPECT_DOUBLE_EQ(w.hud->timeLabel()->y(), dialY - 40) << step.label;
            EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 0) << step.label;
        } else {
            EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 0) << step.seconds;
        }
    }
    EXPECT_EQ(w.dial(), "12");
}

// The gain at 54 starts a label whose fade runs from 300 to 500 ms. The second gain comes at 400,
// in the middle of that fade, so the old animation has to be cancelled or it would go on dimming
// the new label.
TEST(Hud, ASecondGainSoonAfterTheFirstShowsInFull) {
    HudWorld w;
    w.startRound();
    // Drops the time first, so that 54 counts as a gain.
    w.announce(zorvane::timeChangedNotification, 50);
    w.announce(zorvane::timeChangedNotification, 54);
    w.app.advance(400);
    w.announce(zorvane::timeChangedNotification, 58);
    EXPECT_EQ(w.hud->timeLabel()->text(), "+4s");
    // The first label's fade would have ended now; the second one is still fully shown.
    w.app.advance(250);
    EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 1);
    w.app.advance(300);
    EXPECT_DOUBLE_EQ(w.hud->timeLabel()->alpha(), 0);
    EXPECT_DOUBLE_EQ(w.hud->timeLabel()->y(), w.hud->timeText()->y() - 40);
}

// The line is strict: 15 is still quiet and 14 is not. Each announcement below it starts the sound
// again, even one that repeats the time or raises it, and zero counts as below.
TEST(Hud, BelowFifteenSecondsTheDialBlinksAndTheLowTimeSoundPlays) {
    struct Step {
        double seconds;
        bool lowTime;
    };
    const Step steps[] = {
        {16, false}, {15, false},
        {14, true},  {14, true},  // a catch without a time bonus repeats the time
        {18, false},              // a gain that lifts the time above the line
        {13, true},  {14, true},  // a gain that leaves the time below the line
        {0, true},
    };
    HudWorld w;
    w.startRound();
    for (const auto& step : steps) {
        // Forgets the sounds of earlier steps, so startedSound answers for this announcement
        // alone.
        w.app.audio().clearCalls();
        w.announce(zorvane::timeChangedNotification, step.seconds);
        EXPECT_EQ(w.startedSound("kLowTimeSound"), step.lowTime) << step.seconds;
        // Catches a sound left running: at 18 the low-time sound from the step before has to be
        // silent, not merely not restarted.
        EXPECT_EQ(w.lowTimeSoundPlaying(), step.lowTime) << step.seconds;
        // 125 ms falls within the first dimming, where a blinking dial is below full alpha. After
        // 1000 more the blink is over and the dial is opaque again.
        w.app.advance(125);
        if (step.lowTime) {
            EXPECT_LT(w.hud->timeText()->alpha(), 1) << step.seconds;
        } else {
            EXPECT_DOUBLE_EQ(w.hud->timeText()->alpha(), 1) << step.seconds;
        }
        w.app.advance(1000);
        EXPECT_DOUBLE_EQ(w.hud->timeText()->alpha(), 1) << step.seconds;
    }
}

TEST(Hud, TheDialBlinksTwiceWithinTheSecond) {
    HudWorld w;
    w.startRound();
    w.announce(zorvane::timeChangedNotification, 10);
    // Down to 0.5 by 250 ms, up to 1 by 500, down by 750, up by 1000.
    const std::pair<double, double> samples[] = {{250, 0.5}, {500, 1}, {750, 0.5}, {1000, 1}};
    double at = 0;
    for (const auto& [time, alpha] : samples) {
        // Samples 1 ms past each turning point. The first advance is 251 ms and the later ones
        // 250, which gives 251, 501, 751 and 1001.
        w.app.advance(time - at + 1);
        at = time + 1;
        EXPECT_NEAR(w.hud->timeText()->alpha(), alpha, 0.05) << time;
    }
}

// The initial time stays unset although the tuning table gives 60. The times include a gain, 60 to
// 64, and one below fifteen, 10, which would show a label and start the sound in the other modes.
TEST(Hud, EndlessModeHasNoDialAndOnlyKeepsTheTime) {
    HudWorld w(zorvane::kEndlessmode);
    EXPECT_FALSE(w.hud->timeText());
    EXPECT_FALSE(w.hud->timeLabel());
    EXPECT_FALSE(w.hud->initialTime());
    w.startRound();
    for (const double seconds : {60.0, 64.0, 10.0, -4.0}) {
        w.announce(zorvane::timeChangedNotification, seconds);
        EXPECT_DOUBLE_EQ(w.hud->timeLeft(), seconds);
    }
    EXPECT_FALSE(w.startedSound("kLowTimeSound"));
}

TEST(Hud, TheMarkerButtonSpendsOneMarkerPerPressUntilNoneIsLeft) {
    HudWorld w(zorvane::kNormalMode, 2);
    const auto button = w.hud->markerButton();
    ASSERT_TRUE(button);
    const auto centre = button->contentBounds().centre();
    const std::pair<int, const char*> presses[] = {{1, "1"}, {0, "0"}, {0, "0"}};
    std::size_t expectedNotifications = 0;
    for (const auto& [left, label] : presses) {
        // Read before the tap, because the tap changes the stock. The third press finds 0 and so
        // has to send no event, though it still makes the button sound.
        const bool spends = w.credits()->getCredits(Value(zorvane::kCreditMarker)) != Value(0);
        w.app.audio().clearCalls();
        w.app.tap(centre.x, centre.y);
        if (spends) ++expectedNotifications;
        // The count covers all presses so far, which is why the expected number is carried through
        // the loop.
        EXPECT_EQ(w.count("markerNotification"), expectedNotifications);
        EXPECT_EQ(button->getLabel(), label);
        // The count is saved at once.
        EXPECT_EQ(w.creditsDocument()->get("kCreditMarker"), Value(left));
        EXPECT_TRUE(w.startedSound("buttonSound1.ogg"));
    }
    // The button stays.
    EXPECT_EQ(button->parent(), w.hud);
}

// The button is decided once, when the display is created. Credits added later do not bring it in,
// not even when a round starts.
TEST(Hud, WithoutMarkersThereIsNoMarkerButtonForTheWholeVisit) {
    HudWorld w(zorvane::kNormalMode, 0);
    EXPECT_FALSE(w.hud->markerButton());
    w.credits()->setCredits(Value(zorvane::kCreditMarker), 3);
    w.startRound();
    EXPECT_FALSE(w.hud->markerButton());
}

TEST(Hud, ARestartBringsTheStartingValuesBackWithoutRebuilding) {
    HudWorld w(zorvane::kNormalMode, 2);
    w.startRound();
    w.announce(zorvane::livesChangedNotification, 1);
    w.announce(zorvane::scoreChangedNotification, 9);
    w.announce(zorvane::timeChangedNotification, 20);
    const auto button = w.hud->markerButton();
    w.app.tap(button->contentBounds().centre().x, button->contentBounds().centre().y);
    const auto score = w.hud->scoreText();

    w.startRound();
    // From one life back to three, the first mark was full all along and keeps its sequence, while
    // the other two fill again.
    EXPECT_EQ(w.marks(),
              (std::vector<std::string>{"error_off", "FillHeartAnimated", "FillHeartAnimated"}));
    // The same text and button objects are still in use, so references held to them stay valid
    // across a restart.
    EXPECT_EQ(w.hud->scoreText(), score);
    EXPECT_EQ(score->text(), "0");
    EXPECT_EQ(w.dial(), "12");
    EXPECT_EQ(w.hud->markerButton(), button);
    // The marker spent before the restart is not given back: 2 became 1 and stays there.
    EXPECT_EQ(button->getLabel(), "1");
}

TEST(Hud, ThePauseButtonShowsTheOverlayThenAsksForThePause) {
    HudWorld w;
    std::string overlayWhenPaused;
    // Notes the overlay's name at the moment the pause is requested. Looking after the tap would
    // show that both happened, but not that the overlay came first.
    auto listener =
        gv::makeProcedure([&](const gv::Args&) { overlayWhenPaused = w.scenes().overlayName(); });
    w.bus()->registerListener(Value(zorvane::pauseNotification), Value(), listener);
    const auto centre = w.hud->pauseButton()->contentBounds().centre();
    w.app.tap(centre.x, centre.y);
    EXPECT_EQ(w.names(), (std::vector<std::string>{"pauseEvent"}));
    EXPECT_EQ(overlayWhenPaused, "Screens.ScreenPause.ScreenPause");
    EXPECT_TRUE(w.startedSound("buttonSound1.ogg"));
    // A cross-fade of 400 ms.
    const auto overlay = w.scenes().scene("Screens.ScreenPause.ScreenPause");
    // Half of the 400 ms gives about half the alpha; the 250 ms after it pass the end of the fade.
    w.app.advance(200);
    EXPECT_NEAR(overlay->view()->alpha(), 0.5, 0.05);
    w.app.advance(250);
    EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 1);
}

TEST(Hud, AfterRemovingItsListenersTheDisplayHearsNothing) {
    HudWorld w;
    w.startRound();
    // The values announced next, 5, 1 and 10, all differ from those on display, so a listener
    // still registered would show up in the checks below.
    w.hud->removeEventListeners();
    w.announce(zorvane::scoreChangedNotification, 5);
    w.announce(zorvane::livesChangedNotification, 1);
    w.announce(zorvane::timeChangedNotification, 10);
    EXPECT_EQ(w.hud->scoreText()->text(), "0");
    EXPECT_EQ(w.hud->lives()->currentCount(), 3);
    EXPECT_DOUBLE_EQ(w.hud->timeLeft(), 60);
    EXPECT_EQ(w.dial(), "12");
}
