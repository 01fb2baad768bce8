/*
 * Checks a touch control that listens on a group: which finger it follows, what it announces and
 * what it forgets. Touches sent through the TestApp reach the control by way of the group; it
 * updates its point and raises touchControl events, which the EventLog collects. A finger that
 * begins on the group has its focus set there, so its moves and its end still arrive from outside
 * the bounds. Fingers that are down stay recorded, which lets the point fall back to an earlier
 * one.
 */
#include "gvkit/GVTouchControl.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing_support::EventLog;
using testing_support::TestApp;

namespace {

struct TouchWorld {
    TestApp app;
    // A 200 x 200 pad in the middle of the stage; the rest of the stage is bare.
    std::shared_ptr<platform::Rect> area = platform::display::newRect(nullptr, 140, 60, 200, 200);
    gv::TouchControlPtr control;
    EventLog announced{app.runtime(), "touchControl"};
    // What the group's next listener receives of each touch.
    std::vector<std::string> namesSeenAfter;
    gv::FunctionPtr nextListener = gv::makeFunction([this](const gv::Args& args) {
        namesSeenAfter.push_back(gv::arg(args, 0).toTable()->stringOr("name", ""));
        return Value(false);
    });

    TouchWorld() {
        // Multitouch has to be on for the tests that put two fingers down.
        app.stage().touches().setMultitouch(true);
        platform::requireAs<gv::GVTouchControl>("gvkit.GVTouchControl");
        control = gv::GVTouchControl::newTouchControl(Table::of({{"group", Value(area)}}));
        control->activate();
        // Added after activate so that it hears each touch once the control has dealt with it, and
        // would notice a name the control had changed.
        area->addEventListener("touch", Value(nextListener));
    }
    // Gives -1 for a coordinate that is not set yet, so a missing point cannot pass for one of the
    // expected positions.
    std::pair<double, double> point() const {
        return {control->x().value_or(-1), control->y().value_or(-1)};
    }
};

}  // namespace

TEST(GVTouchControl, OneFingerIsFollowedAndAnnounced) {
    TouchWorld w;
    EXPECT_FALSE(w.control->x());  // unset until the first touch
    w.app.touch(1, "began", 200, 100);
    EXPECT_EQ(w.app.stage().touches().focus(1), w.area);
    w.app.touch(1, "moved", 400, 300);  // off the group: the focus keeps the touch
    EXPECT_EQ(w.point(), std::make_pair(400.0, 300.0));
    w.app.touch(1, "ended", 410, 310);
    EXPECT_THAT(w.announced.field("phase"), ElementsAre("began", "moved", "ended"));
    EXPECT_THAT(w.announced.field("x"), ElementsAre("200", "400", "410"));
    EXPECT_EQ(w.announced.last()->get("id"), Value(1));
    EXPECT_EQ(w.point(), std::make_pair(410.0, 310.0));
    EXPECT_TRUE(w.control->touchIds().empty());
    EXPECT_EQ(w.app.stage().touches().focus(2), nullptr);
    // The announcement is a copy: the touch record itself keeps its name for the next listener.
    EXPECT_THAT(w.namesSeenAfter, testing::Each("touch"));
}

// The steps run in order, each building on the state left by the one before. When B lifts, the
// point returns to 200, 100 and not to 210, 110, because A's ignored move left its recorded
// position alone. Ending or cancelling B must give the same result: no event, since A is still
// down.
TEST(GVTouchControl, TheNewestFingerWins) {
    for (const char* lift : {"ended", "cancelled"}) {
        SCOPED_TRACE(lift);
        TouchWorld w;
        struct Step {
            int finger;
            const char* phase;
            double x, y;
            const char* announced;  // phase announced, or "" for none
            double pointX, pointY;
        };
        const Step steps[] = {
            {1, "began", 200, 100, "began", 200, 100},  // A
            {2, "began", 300, 200, "", 300, 200},       // B takes over without an event
            {1, "moved", 210, 110, "", 300, 200},       // A's moves are ignored
            {2, "moved", 310, 220, "moved", 310, 220},  // B's are announced
            {2, lift, 310, 220, "", 200, 100},          // back to where A began
            {1, "moved", 220, 120, "moved", 220, 120},  // A is the newest again
            {1, "ended", 230, 130, "ended", 230, 130},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(std::to_string(s.finger) + " " + s.phase);
            w.announced.clear();
            w.app.touch(s.finger, s.phase, s.x, s.y);
            EXPECT_EQ(w.announced.field("phase"), *s.announced
                                                      ? std::vector<std::string>{s.announced}
                                                      : std::vector<std::string>{});
            EXPECT_EQ(w.point(), std::make_pair(s.pointX, s.pointY));
        }
        EXPECT_TRUE(w.control->touches().empty());
    }
}

// Two fingers are down but only one ended is announced, at 250, 150, where the newer one stands.
// The focus on the group must be given up as well, or it would go on claiming finger 1's touches.
TEST(GVTouchControl, DeactivateEndsAtThePresentPointAndForgetsTheFingers) {
    TouchWorld w;
    w.app.touch(1, "began", 200, 100);
    w.app.touch(2, "began", 250, 150);
    ASSERT_EQ(w.control->touchIds().size(), 2u);
    w.announced.clear();
    w.control->deactivate();
    ASSERT_EQ(w.announced.size(), 1u);
    EXPECT_EQ(w.announced.last()->stringOr("phase", ""), "ended");
    EXPECT_EQ(w.announced.last()->numberOr("x", 0), 250);
    EXPECT_EQ(w.announced.last()->numberOr("y", 0), 150);
    EXPECT_TRUE(w.control->touchIds().empty());
    EXPECT_TRUE(w.control->touches().empty());
    EXPECT_EQ(w.app.stage().touches().focus(1), nullptr);
    // No longer listening.
    w.announced.clear();
    w.app.touch(3, "began", 200, 100);
    EXPECT_TRUE(w.announced.empty());
}

// The group gets an ended without a began for finger 5. With no other finger down it is announced
// all the same; with finger 1 down it is ignored, and finger 1 stays recorded.
TEST(GVTouchControl, AnEndOfATouchThatNeverBeganOnTheGroup) {
    struct Case {
        bool otherFingerDown;
        std::vector<std::string> announced;
    };
    for (const auto& c : {Case{true, {}}, Case{false, {"ended"}}}) {
        SCOPED_TRACE(c.otherFingerDown);
        TouchWorld w;
        // A touch that begins on bare stage and ends over the group.
        w.app.touch(5, "began", 20, 20);
        if (c.otherFingerDown) w.app.touch(1, "began", 200, 100);
        w.announced.clear();
        w.app.touch(5, "ended", 240, 160);
        EXPECT_EQ(w.announced.field("phase"), c.announced);
        EXPECT_EQ(w.control->touchIds().size(), c.otherFingerDown ? 1u : 0u);
    }
}

// A control may be made without a group; the lack of one is reported only by activate, as an
// exception with this exact text.
TEST(GVTouchControl, ActivatingNeedsAGroup) {
    TestApp app;
    const auto control = gv::GVTouchControl::newTouchControl();
    EXPECT_THAT([&] { control->activate(); },
                testing::ThrowsMessage<gv::AssertionError>(
                    "ERROR : GVTouchControl : activate - the control has no group"));
}
