/*
 * Plays touches on a simulated stage and checks which swipe events an object receives. A swipe can
 * arise in two ways: during a move, when the distance passes a limit, or at the lift, when the
 * average speed since the start is high enough. SwipeWorld records the events, and its floor
 * counts the touches that the object lets through. The later tests cover the event's fields,
 * adding the detector twice, removing it, and objects that disappear in mid-touch.
 */
#include "gvkit/GVSwipe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVSwipe;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing_support::TestApp;

namespace {

// A 200 x 200 object at the centre of the stage, over a floor that hears what it lets through.
struct SwipeWorld {
    // Declared first so that it exists before the objects below are created and is destroyed after
    // them.
    TestApp app;
    std::shared_ptr<platform::Rect> floor = platform::display::newRect(nullptr, 0, 0, 480, 320);
    // The position is the top left corner: 140 + 100 and 60 + 100 give the centre 240, 160, which
    // touch() uses as its origin.
    std::shared_ptr<platform::Rect> object = platform::display::newRect(nullptr, 140, 60, 200, 200);
    std::vector<gv::TablePtr> swipes;
    int floorTouches = 0;

    // Both listeners capture this, so a SwipeWorld must not be copied or moved once constructed.
    SwipeWorld() {
        platform::requireAs<GVSwipe>("gvkit.GVSwipe");
        object->addEventListener("swipe", Value(gv::makeProcedure([this](const gv::Args& args) {
                                     swipes.push_back(gv::arg(args, 0).toTable());
                                 })));
        floor->addEventListener("touch", Value(gv::makeFunction([this](const gv::Args&) {
                                    ++floorTouches;
                                    return Value(true);
                                })));
    }
    // A touch relative to the object's centre, at a time in milliseconds.
    void touch(const char* phase, double dx, double dy, double time, int id = 1) {
        app.touch(id, phase, 240 + dx, 160 + dy, time);
    }
    // Keeps the order of arrival, which matters when one touch gives both a horizontal and a
    // vertical swipe.
    std::vector<std::string> directions() const {
        std::vector<std::string> out;
        for (const auto& s : swipes) out.push_back(s->stringOr("direction", ""));
        return out;
    }
};

}  // namespace

// Plays each stroke step by step and checks the count after every step, so a swipe that comes too
// early or too late fails even if the final list is right.
TEST(GVSwipe, StrokesGiveSwipes) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // swipesSoFar is a running total for the case, not the number caused by this step.
    struct Step {
        const char* phase;
        double dx, dy, time;
        std::size_t swipesSoFar;
    };
    struct Case {
        const char* what;
        gv::TablePtr options;
        std::vector<Step> steps;
        std::vector<std::string> directions;
    };
    // Speeds are in units per second, against a default threshold of 100: 200 in 500 ms is 400 and
    // passes, 30 in 500 ms is 60 and does not. Each axis is judged alone, so 200, 150 gives two
    // swipes. A limit must be exceeded: with xLimit 80, -80 gives nothing and -81 gives "left". In
    // the stroke that takes no time, the unmoved x axis must give nothing while y counts as
    // infinitely fast.
    const Case cases[] = {
        {"200 right in half a second",
         nullptr,
         {{"began", 0, 0, 0, 0}, {"moved", 100, 0, 250, 0}, {"ended", 200, 0, 500, 1}},
         {"right"}},
        {"30 right in half a second is too slow",
         nullptr,
         {{"began", 0, 0, 0, 0}, {"moved", 30, 0, 250, 0}, {"ended", 30, 0, 500, 0}},
         {}},
        {"a flick right and down gives both, horizontal first",
         nullptr,
         {{"began", 0, 0, 0, 0}, {"ended", 200, 150, 500, 2}},
         {"right", "down"}},
        {"up and left at the lift",
         Table::of({{"speedSensitivity", 50}}),
         {{"began", 0, 0, 0, 0}, {"ended", -30, -40, 500, 2}},
         {"left", "up"}},
        {"past the limit while moving; the rest of the touch is spent",
         Table::of({{"xLimit", 80}}),
         {{"began", 0, 0, 0, 0},
          {"moved", -80, 0, 100, 0},
          {"moved", -81, 0, 110, 1},
          {"moved", -200, 0, 120, 1},
          {"ended", -200, 0, 130, 1},
          {"began", 0, 0, 1000, 1},  // the next touch works again
          {"moved", 81, 0, 1100, 2}},
         {"left", "right"}},
        {"both limits in one move",
         Table::of({{"xLimit", 20}, {"yLimit", 20}}),
         {{"began", 0, 0, 0, 0}, {"moved", 30, -30, 100, 2}, {"ended", 30, -30, 110, 2}},
         {"right", "up"}},
        {"ends in the millisecond it began: infinitely fast where it moved",
         nullptr,
         {{"began", 0, 0, 40, 0}, {"ended", 0, 3, 40, 1}},
         {"down"}},
        {"a cancelled touch gives nothing",
         Table::of({{"speedSensitivity", 1}}),
         {{"began", 0, 0, 0, 0}, {"cancelled", 90, 0, 100, 0}},
         {}},
        {"infinite limits never trip",
         Table::of({{"xLimit", kInf}, {"speedSensitivity", kInf}}),
         {{"began", 0, 0, 0, 0}, {"moved", 1e9, 0, 100, 0}, {"ended", 1e9, 0, 200, 0}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps listeners, options and recorded swipes from carrying
        // over.
        SwipeWorld w;
        GVSwipe::addSwipeEventListener(w.object, c.options);
        for (const auto& s : c.steps) {
            w.touch(s.phase, s.dx, s.dy, s.time);
            EXPECT_EQ(w.swipes.size(), s.swipesSoFar) << s.phase << " " << s.dx << "," << s.dy;
        }
        EXPECT_EQ(w.directions(), c.directions);
    }
}

// Passes an empty table to show that defaults are written into the caller's own options, then
// checks the event against the touch that caused it.
TEST(GVSwipe, TheSwipeRecordCopiesTheTouchAndTheTouchGoesOn) {
    SwipeWorld w;
    const auto options = Table::make();
    GVSwipe::addSwipeEventListener(w.object, options);
    EXPECT_EQ(options->numberOr("speedSensitivity", 0), 100);  // completed in place
    w.touch("began", 0, 0, 0);
    // The object takes the focus at the start of the touch. The lift at x 440 therefore still
    // counts, although the object's right edge is at 340.
    EXPECT_EQ(w.app.stage().touches().focus(1), w.object);
    w.touch("ended", 200, 0, 500);
    ASSERT_EQ(w.swipes.size(), 1u);
    const auto& swipe = w.swipes.front();
    EXPECT_EQ(swipe->stringOr("name", ""), "swipe");
    EXPECT_EQ(swipe->stringOr("phase", ""), "ended");
    EXPECT_EQ(swipe->numberOr("id", 0), 1);
    // The centre's 240 plus the 200 moved; xStart below keeps the 240.
    EXPECT_EQ(swipe->numberOr("x", 0), 440);
    EXPECT_EQ(swipe->numberOr("xStart", 0), 240);
    EXPECT_EQ(swipe->numberOr("time", 0), 500);
    EXPECT_EQ(swipe->get("target"), Value(w.object));
    // The detector lets every touch through to the floor.
    EXPECT_EQ(w.floorTouches, 2);
}

TEST(GVSwipe, AnEndWithoutAStartTimeGivesNoSwipeBySpeed) {
    SwipeWorld w;
    GVSwipe::addSwipeEventListener(w.object);
    // Begun on the floor, lifted over the object far away: the object never saw it begin.
    w.app.touch(1, "began", 10, 10, 0.0);
    // This is x 330, inside the object and 320 away from the start after 1 ms. It would easily be
    // fast enough if the detector took the start from the touch itself.
    w.touch("ended", 90, 0, 1);
    EXPECT_TRUE(w.swipes.empty());
}

TEST(GVSwipe, ASecondAddChangesNothingAndRemoveStopsIt) {
    SwipeWorld w;
    GVSwipe::addSwipeEventListener(w.object, Table::of({{"xLimit", 80}}));
    // The listener is stored on the object under this field, which lets a second add notice the
    // first and lets remove find it.
    const Value listener = w.object->property(GVSwipe::kListenerField);
    ASSERT_TRUE(listener.isFunction());
    // A limit of 10 would trip on the move of 50 below, so the absence of a swipe there shows that
    // 80 is still in force.
    GVSwipe::addSwipeEventListener(w.object, Table::of({{"xLimit", 10}}));
    EXPECT_EQ(w.object->property(GVSwipe::kListenerField), listener);
    EXPECT_EQ(w.object->functionListeners("touch").size(), 1u);
    w.touch("began", 0, 0, 0);
    w.touch("moved", 50, 0, 100);
    EXPECT_TRUE(w.swipes.empty());  // the first options hold
    // 50 in a second is below the default speed of 100, so the lift adds no swipe either.
    w.touch("ended", 50, 0, 1000);

    GVSwipe::removeSwipeEventListener(w.object);
    EXPECT_TRUE(w.object->property(GVSwipe::kListenerField).isNil());
    EXPECT_FALSE(w.object->hasEventListener("touch"));
    w.touch("began", 0, 0, 2000);
    // 200 in 1 ms would certainly count if any listener were left.
    w.touch("ended", 200, 0, 2001);
    EXPECT_TRUE(w.swipes.empty());
}

// Objects that go while their touches run.
TEST(GVSwipe, RemovingTheObjectDuringItsTouchesIsSafe) {
    {
        SwipeWorld w;
        GVSwipe::addSwipeEventListener(w.object, Table::of({{"xLimit", 10}}));
        w.touch("began", 0, 0, 0);
        const std::weak_ptr<platform::Rect> weak = w.object;
        w.object->removeSelf();
        // Drops the test's own reference. The expired pointer below then proves that neither the
        // touch focus nor the detector keeps a removed object alive.
        w.object.reset();
        EXPECT_TRUE(weak.expired());
        // A move of 50 is past the limit of 10, so a detector still at work would report it.
        w.touch("moved", 50, 0, 10);
        w.touch("ended", 200, 0, 20);
        EXPECT_TRUE(w.swipes.empty());
    }
    {
        // A swipe listener that removes the object, which then goes with the dispatch.
        SwipeWorld w;
        GVSwipe::addSwipeEventListener(w.object);
        // The listener belongs to the object, so capturing a strong pointer would form a cycle and
        // the object would never expire.
        std::weak_ptr<platform::Rect> weak = w.object;
        w.object->addEventListener("swipe", Value(gv::makeProcedure([&](const gv::Args&) {
                                       if (const auto object = weak.lock()) object->removeSelf();
                                   })));
        w.touch("began", 0, 0, 0);
        // From here the test holds no reference, so removal inside the listener leaves the object
        // to live only as long as the dispatch needs it.
        w.object.reset();
        w.touch("ended", 200, 150, 100);  // two swipes: the second finds the object removed
        EXPECT_EQ(w.directions(), (std::vector<std::string>{"right", "down"}));
        // Each recorded event holds the object as its target, so the records must go before the
        // expiry check can succeed.
        w.swipes.clear();
        EXPECT_TRUE(weak.expired());
    }
}
