/*
 * Tests the gesture recognizer: how a move is named from its distances, when several fingers agree
 * and which touches are followed. GestureWorld lays a 100 x 100 area on a parent group, starts a
 * recognizer for them and keeps each callback as text, such as "kSwipeLeft x2" for a gesture and
 * its finger count. Touches enter through touch(), measured from the area's centre, and pass
 * through the application's own touch input. Cases that send touches get a new world each, because
 * fingers still down would otherwise carry over.
 */
#include "gvkit/GVGestureRecognizer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GestureRecognizer;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing_support::TestApp;

namespace {

// The parent group covers the stage; gestures may begin within 100 units of its centre, where the
// 100 x 100 area group lies.
struct GestureWorld {
    // Declared first, so the application is made before the display objects and destroyed after
    // them.
    TestApp app;
    platform::GroupPtr parent = platform::display::newGroup();
    // Fills the stage, so a touch beside the area still lands on the parent and reaches the
    // recognizer's listener.
    std::shared_ptr<platform::Rect> floor = platform::display::newRect(parent, 0, 0, 480, 320);
    // Left 190 and top 110 with a size of 100 put the centre at 240, 160, the point touch() counts
    // from.
    std::shared_ptr<platform::Rect> area = platform::display::newRect(parent, 190, 110, 100, 100);
    std::vector<std::string> reports;
    gv::GestureRecognizerPtr recognizer;

    GestureWorld() {
        platform::requireAs<gv::GVGestureRecognizer>("gvkit.GVGestureRecognizer");
        recognizer = gv::GVGestureRecognizer::newGestureRecognizer(Table::of({
            {"group", Value(area)},
            {"parentGroup", Value(parent)},
            {"callback", Value(gv::makeProcedure([this](const gv::Args& args) {
                 reports.push_back(gv::arg(args, 0).describe() + " x" +
                                   gv::arg(args, 1).describe());
             }))},
        }));
        recognizer->start();
    }
    // A touch relative to the centre of the area.
    void touch(int finger, const char* phase, double dx, double dy) {
        // An offset of 60, 5 becomes the stage position 300, 165. A positive dy points down.
        app.touch(finger, phase, 240 + dx, 160 + dy);
    }
};

}  // namespace

TEST(GVGestureRecognizer, LoadingPublishesTheGestureNames) {
    TestApp app;
    // Loading alone must set the globals, so no recognizer is made here.
    platform::requireAs<gv::GVGestureRecognizer>("gvkit.GVGestureRecognizer");
    const std::pair<const char*, const char*> names[] = {
        {"kGestureEvent", "gesture"},
        {"kGestureTap", "kTap"},
        {"kGestureSwipeLeft", "kSwipeLeft"},
        {"kGestureSwipeUpperLeft", "kSwipeUpperLeft"},
        {"kGestureSwipeUpperRight", "kSwipeUpperRight"},
        {"kGestureSwipeBottomLeft", "kSwipeBottomLeft"},
        {"kGestureSwipeBottomRight", "kSwipeBottomRight"},
        {"kGestureSwipeRight", "kSwipeRight"},
        {"kGestureSwipeDown", "kSwipeDown"},
        {"kGestureSwipeUp", "kSwipeUp"},
    };
    for (const auto& [global, value] : names) EXPECT_EQ(gv::globals()->get(global), Value(value));
}

TEST(GVGestureRecognizer, AMoveIsClassifiedByItsDistances) {
    struct Case {
        double dx, dy;
        const char* gesture;
    };
    // A direction needs at least 50 units. A straight swipe may stray up to 10 to the side, so 50,
    // 10 passes while 50, 11 and 49, 0 do not. A diagonal needs 50 both ways, which leaves 60, 30
    // without a name. No move at all gives an empty name too, as a tap is not decided here.
    const Case cases[] = {
        {60, 5, "kSwipeRight"},
        {50, 10, "kSwipeRight"},
        {50, -10, "kSwipeRight"},
        {50, 11, ""},
        {49, 0, ""},
        {60, 30, ""},
        {50, 50, "kSwipeBottomRight"},
        {60, -70, "kSwipeUpperRight"},
        {-50, 50, "kSwipeBottomLeft"},
        {-50, -50, "kSwipeUpperLeft"},
        {-60, 5, "kSwipeLeft"},
        {10, 50, "kSwipeDown"},
        {11, 50, ""},
        {-10, -60, "kSwipeUp"},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GestureRecognizer::classify(c.dx, c.dy), c.gesture) << c.dx << "," << c.dy;
    }
}

TEST(GVGestureRecognizer, FingersThatAgreeReportTheirGesture) {
    struct Step {
        int finger;
        const char* phase;
        double dx, dy;  // from the area's centre
        // The total after this step, which pins down the touch that causes a report and not only
        // the final list.
        std::size_t reportsSoFar;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> reports;
    };
    // Distances run from each finger's own start: -20 to -80 and 20 to -40 are both 60 to the
    // left, so the pair agrees once the second has moved. Only a finger's latest move counts, so
    // one that drifts to 60 left and 30 down loses its swipe and blocks the report. A tap is
    // reported on lifting, and with two fingers only when the last one is up.
    const Case cases[] = {
        {"one finger 60 right and 5 down; its later moves are ignored",
         {{1, "began", 0, 0, 0},
          {1, "moved", 30, 2, 0},
          {1, "moved", 60, 5, 1},
          {1, "moved", 120, 5, 1},
          {1, "ended", 120, 5, 1}},
         {"kSwipeRight x1"}},
        {"one finger 60 right and 30 down",
         {{1, "began", 0, 0, 0}, {1, "moved", 60, 30, 0}, {1, "ended", 60, 30, 0}},
         {}},
        {"a lift 8 units right is a tap",
         {{1, "began", 0, 0, 0}, {1, "moved", 4, 0, 0}, {1, "ended", 8, 0, 1}},
         {"kTap x1"}},
        {"two fingers 60 left",
         {{1, "began", -20, 0, 0},
          {2, "began", 20, 0, 0},
          {1, "moved", -80, 5, 0},
          {2, "moved", -40, -8, 1}},
         {"kSwipeLeft x2"}},
        {"two fingers in opposite ways",
         {{1, "began", -20, 0, 0},
          {2, "began", 20, 0, 0},
          {1, "moved", -80, 0, 0},
          {2, "moved", 80, 0, 0},
          {1, "ended", -80, 0, 0},
          {2, "ended", 80, 0, 0}},
         {}},
        {"a finger whose later move shows nothing no longer agrees",
         {{1, "began", -20, 0, 0},
          {2, "began", 20, 0, 0},
          {1, "moved", -80, 0, 0},
          {1, "moved", -80, 30, 0},
          {2, "moved", -40, 0, 0}},
         {}},
        {"two fingers tapping",
         {{1, "began", -20, 0, 0},
          {2, "began", 20, 0, 0},
          {1, "ended", -20, 0, 0},
          {2, "ended", 22, 3, 1}},
         {"kTap x2"}},
        {"a start outside the area is ignored",
         {{1, "began", 150, 0, 0}, {1, "moved", 210, 0, 0}, {1, "ended", 150, 0, 0}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GestureWorld w;
        for (const auto& s : c.steps) {
            w.touch(s.finger, s.phase, s.dx, s.dy);
            EXPECT_EQ(w.reports.size(), s.reportsSoFar)
                << s.finger << " " << s.phase << " " << s.dx << "," << s.dy;
        }
        EXPECT_EQ(w.reports, c.reports);
    }
}

TEST(GVGestureRecognizer, FollowingStartsInsideTheAreaAndEndsWhenAllFingersAreUp) {
    GestureWorld w;
    EXPECT_FALSE(w.recognizer->startRecognizing());
    w.touch(1, "began", 150, 0);  // outside: within the parent, beyond the area
    EXPECT_FALSE(w.recognizer->startRecognizing());
    // Every touch that begins on the parent gives it the focus of all touches.
    EXPECT_EQ(w.app.stage().touches().focus(7), w.parent);
    w.touch(1, "ended", 150, 0);
    EXPECT_EQ(w.app.stage().touches().focus(7), nullptr);

    // The drawn area ends 50 units from its centre, but a start may lie up to 100 away in each
    // direction, so 90, -90 counts.
    w.touch(2, "began", 90, -90);  // inside: within the area's width and height of its centre
    EXPECT_TRUE(w.recognizer->startRecognizing());
    EXPECT_EQ(w.recognizer->touches().size(), 1u);
    w.touch(2, "moved", 100, -60);
    EXPECT_EQ(w.recognizer->touches().at(2)->stringOr("phase", ""), "moved");
    // From its start the finger has gone 30 right and 40 down, too short for a swipe and too far
    // for a tap. The lift ends the following without a report.
    w.touch(2, "ended", 120, -50);
    EXPECT_FALSE(w.recognizer->startRecognizing());
    EXPECT_TRUE(w.recognizer->touches().empty());
    EXPECT_TRUE(w.reports.empty());
}

TEST(GVGestureRecognizer, StartAndStopSwitchMultitouch) {
    struct Case {
        bool keepMultitouch;
        bool multitouchAfter;
    };
    for (const auto& c : {Case{false, false}, Case{true, true}}) {
        GestureWorld w;
        EXPECT_TRUE(w.app.stage().touches().multitouch());
        // The argument tells whether multitouch stays on. In both cases the parent loses its touch
        // listener, so the touches below report nothing.
        w.recognizer->stop(c.keepMultitouch);
        EXPECT_EQ(w.app.stage().touches().multitouch(), c.multitouchAfter);
        EXPECT_FALSE(w.parent->hasEventListener("touch"));
        w.touch(1, "began", 0, 0);
        w.touch(1, "ended", 0, 0);
        EXPECT_TRUE(w.reports.empty());
    }
    GestureWorld w;
    w.touch(1, "began", 0, 0);
    w.recognizer->start();  // a start forgets the fingers followed
    EXPECT_TRUE(w.recognizer->touches().empty());
}

TEST(GVGestureRecognizer, NeedsBothGroups) {
    TestApp app;
    const auto group = platform::display::newGroup();
    EXPECT_THAT(
        [&] {
            // Only parentGroup is missing, yet the message names both groups and does not tell
            // which one was lacking.
            gv::GVGestureRecognizer::newGestureRecognizer(Table::of({{"group", Value(group)}}));
        },
        testing::ThrowsMessage<gv::AssertionError>(
            "ERROR : GVGestureRecognizer : new - group and parentGroup are required"));
}

TEST(GVGestureRecognizer, RemovingTheGroupsWhileTouchesRunIsSafe) {
    GestureWorld w;
    w.touch(1, "began", 0, 0);
    w.touch(2, "began", 10, 0);
    // The area goes: its width can no longer be read.
    w.area->removeSelf();
    // Drops the test's own pointer as well, so the recognizer cannot count on the test to keep the
    // area alive.
    w.area.reset();
    w.touch(3, "began", 0, 0);
    // Finger 3 is not followed, since there is no area left to measure its start against. The two
    // fingers already followed stay.
    EXPECT_EQ(w.recognizer->touches().size(), 2u);
    // Then the parent, with the focus of every touch.
    w.parent->removeSelf();
    w.parent.reset();
    w.floor.reset();
    // Both fingers go 60 to the left, which would report "kSwipeLeft x2" if the groups were still
    // there.
    w.touch(1, "moved", -60, 0);
    w.touch(2, "moved", -50, 0);
    w.touch(1, "ended", -60, 0);
    w.touch(2, "ended", -50, 0);
    w.touch(3, "ended", 0, 0);
    EXPECT_TRUE(w.reports.empty());
    // The parent is gone by now, so stop() has to manage without the group that held its listener.
    w.recognizer->stop();
    w.recognizer.reset();
}
