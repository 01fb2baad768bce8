/*
 * Sends touches and keys into a test app and records who hears them. A touch goes to the object
 * that has its focus, then down through the objects under the point until a listener returns true,
 * and reaches the runtime's listeners if none did. Observers stand beside this path and see
 * touches whatever handled them. Other cases settle which objects a point hits, how multitouch and
 * blocking filter touches, how taps are counted, and what becomes of the focus when it moves, when
 * its touch ends or when its object is removed.
 */
#include "platform/input/TouchInput.hpp"

#include <gtest/gtest.h>

#include "../display/Fixtures.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

// Records which objects heard which touch phases; each listener answers as told.
struct Journal {
    std::vector<std::string> lines;

    // The closure keeps a bare pointer to the journal, so the journal must be alive for each event
    // sent. handles becomes the listener's return value, which decides whether a touch goes any
    // further.
    gv::FunctionPtr listener(const std::string& who, bool handles = false) {
        return gv::makeFunction([this, who, handles](const gv::Args& args) {
            const auto event = args[0].asTable();
            // An event without a phase is written down by its name instead, and as an empty string
            // if it has neither.
            lines.push_back(who + " " + event->stringOr("phase", event->stringOr("name", "")));
            return gv::Value(handles);
        });
    }
    // left and top give the corner of a 100 by 100 rectangle; a null parent puts it on the stage.
    // The shape is returned so that a test can focus or remove it.
    std::shared_ptr<Rect> listened(const GroupPtr& parent, const std::string& who, double left,
                                   double top, bool handles = false) {
        auto rect = display::newRect(parent, left, top, 100, 100);
        rect->addEventListener("touch", listener(who, handles));
        return rect;
    }
};

// An object without a name shows as "?", so an unexpected hit still appears in a failed
// comparison.
std::vector<std::string> namesOf(const std::vector<DisplayObjectPtr>& objects) {
    std::vector<std::string> out;
    for (const auto& o : objects) out.push_back(o->property("name").toString().value_or("?"));
    return out;
}

}  // namespace

TEST(TouchInput, HitTestingRunsTopDownWithGroupsAfterTheirChildren) {
    TestApp app;
    // Returns the base pointer, which is why the group has to be cast back to Group before it can
    // serve as a parent.
    auto named = [](DisplayObjectPtr o, const char* name) {
        o->set("name", name);
        return o;
    };
    auto group = named(display::newGroup(), "group");
    named(display::newRect(std::static_pointer_cast<Group>(group), 0, 0, 100, 100), "under");
    named(display::newRect(std::static_pointer_cast<Group>(group), 50, 0, 100, 100), "over");
    auto hidden = named(display::newRect(nullptr, 0, 0, 200, 200), "hidden");
    // An invisible object is left out of the hits, and so is one with alpha 0, although both cover
    // all the points tested here.
    hidden->setVisible(false);
    auto clear = named(display::newRect(nullptr, 0, 0, 200, 200), "transparent");
    clear->setAlpha(0);
    auto catcher = named(display::newRect(nullptr, 0, 0, 200, 200), "hidden but hit-testable");
    catcher->setVisible(false);
    // Brings an invisible object back into hit testing. It was created after the group, so it
    // comes before the group's children in the results.
    catcher->setHitTestable(true);
    named(display::newCircle(nullptr, 150, 150, 10), "circle");
    auto& touches = app.stage().touches();

    // x 75 lies in both rectangles, 0..100 and 50..150. "over" was added later and so comes first;
    // the group follows its children.
    EXPECT_EQ(namesOf(touches.hitTest(75, 50)),
              (std::vector<std::string>{"hidden but hit-testable", "over", "under", "group"}));
    EXPECT_EQ(namesOf(touches.hitTest(25, 50)),
              (std::vector<std::string>{"hidden but hit-testable", "under", "group"}));
    EXPECT_EQ(namesOf(touches.hitTest(150, 150)),
              (std::vector<std::string>{"circle", "hidden but hit-testable"}));
    // The box of the circle but not the circle.
    EXPECT_EQ(namesOf(touches.hitTest(158, 158)),
              (std::vector<std::string>{"hidden but hit-testable"}));
    // Edges count as inside.
    EXPECT_EQ(namesOf(touches.hitTest(150, 100)).size(), 3u);
}

TEST(TouchInput, AMaskedObjectIsHitOnlyWhereItsMaskShowsIt) {
    TestApp app;
    app.useTemporaryResources();
    // Columns 0 to 9 are white and show the rectangle, columns 10 to 19 are black and hide it.
    fixtures::writePng(app.temporaryDirectory() / "half.png", 20, 20, [](int x, int) {
        return x < 10 ? Bitmap::Pixel{255, 255, 255, 255} : Bitmap::Pixel{0, 0, 0, 255};
    });
    auto rect = display::newRect(nullptr, 0, 0, 100, 100);
    rect->setMask(display::newMask("half.png"));
    // Centred on the rectangle's centre and twice as wide, the mask spans x 30..70 of the
    // content; its left half (30..50) shows.
    rect->setMaskScaleX(2);
    auto& touches = app.stage().touches();
    EXPECT_EQ(touches.hitTest(40, 50).size(), 1u);
    EXPECT_TRUE(touches.hitTest(60, 50).empty());  // black part
    EXPECT_TRUE(touches.hitTest(20, 50).empty());  // outside the mask
    // With the mask left out of hit testing the whole rectangle counts again, so x 20, outside the
    // mask, is a hit.
    rect->setHitTestMasked(false);
    EXPECT_EQ(touches.hitTest(20, 50).size(), 1u);
}

TEST(TouchInput, AnUnhandledTouchGoesOnDownwardsThenToTheRuntime) {
    struct Case {
        bool topHandles, bottomHandles;
        std::vector<std::string> heard;
        bool handled;
    };
    // In the first row the runtime's listener hears the touch and declines it as well, so
    // app.touch returns false.
    const Case cases[] = {
        {false, false, {"top began", "bottom began", "runtime began"}, false},
        {false, true, {"top began", "bottom began"}, true},
        {true, true, {"top began"}, true},
    };
    for (const auto& c : cases) {
        TestApp app;
        Journal journal;
        journal.listened(nullptr, "bottom", 0, 0, c.bottomHandles);
        journal.listened(nullptr, "top", 0, 0, c.topHandles);
        display::newRect(nullptr, 0, 0, 100, 100);  // on top, but it does not listen
        app.runtime().events().addEventListener("touch", journal.listener("runtime"));
        EXPECT_EQ(app.touch(1, "began", 50, 50), c.handled);
        EXPECT_EQ(journal.lines, c.heard);
    }
}

TEST(TouchInput, FocusHearsFirstAndLosingItMeansCancelled) {
    TestApp app;
    Journal journal;
    auto& touches = app.stage().touches();
    auto left = journal.listened(nullptr, "left", 0, 0);
    auto right = journal.listened(nullptr, "right", 200, 0);
    app.touch(1, "began", 50, 50);
    // Focus belongs to a touch id: touch 1 stays tied to this object until the focus is moved or
    // the touch ends.
    touches.setFocus(left, 1);
    app.touch(1, "moved", 250, 50);  // over the right one: the focus hears first
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"left began", "left moved", "right moved"}));
    journal.lines.clear();
    // The old holder hears "cancelled" within this call. The new one hears nothing until the next
    // phase of the touch.
    touches.setFocus(right, 1);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"left cancelled"});
    EXPECT_EQ(touches.focus(1), right);
    journal.lines.clear();
    app.touch(1, "ended", 50, 50);  // over the left one now
    // The focused object comes first, but its listener returns false, so the touch goes on to the
    // object under the point.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"right ended", "left ended"}));
    // The focus ends with its touch.
    EXPECT_EQ(touches.focus(1), nullptr);
    journal.lines.clear();
    // The id is used again but brings no focus along: the right one is found by its position, and
    // hears the touch once.
    app.touch(1, "began", 250, 50);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"right began"});
}

TEST(TouchInput, AFocusedObjectThatWasRemovedHearsNothingMore) {
    TestApp app;
    Journal journal;
    auto& touches = app.stage().touches();
    auto gone = journal.listened(nullptr, "gone", 0, 0);
    app.touch(1, "began", 50, 50);
    touches.setFocus(gone, 1);
    // Removal sends no "cancelled", and the focus set before it does not keep the object
    // listening.
    gone->removeSelf();
    app.touch(1, "moved", 50, 50);
    app.touch(1, "ended", 50, 50);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"gone began"});
}

TEST(TouchInput, TouchesCarryTheirIdStartAndTime) {
    TestApp app;
    gv::TablePtr last;
    auto rect = display::newRect(nullptr, 0, 0, 100, 100);
    rect->addEventListener("touch", gv::makeFunction([&](const gv::Args& args) {
                               last = args[0].asTable();
                               return gv::Value(true);
                           }));
    // The last argument is the event's time in milliseconds. This first point must stay in xStart
    // and yStart, 10 and 20, while x follows the move to 30.
    app.touch(7, "began", 10, 20, 1000);
    // Turning multitouch on between two phases must leave the touch under way intact, with its
    // start still known.
    app.stage().touches().setMultitouch(true);
    app.touch(7, "moved", 30, 40, 1016);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->numberOr("id", 0), 7);
    EXPECT_EQ(last->numberOr("xStart", 0), 10);
    EXPECT_EQ(last->numberOr("yStart", 0), 20);
    EXPECT_EQ(last->numberOr("x", 0), 30);
    EXPECT_EQ(last->numberOr("time", 0), 1016);
    EXPECT_EQ(last->get("target").toObject<Rect>(), rect);
}

TEST(TouchInput, WithoutMultitouchASecondFingerIsIgnored) {
    for (const bool multitouch : {false, true}) {
        TestApp app;
        Journal journal;
        journal.listened(nullptr, "rect", 0, 0, true);
        app.stage().touches().setMultitouch(multitouch);
        app.touch(1, "began", 10, 10);
        app.touch(2, "began", 20, 20);
        app.touch(2, "ended", 20, 20);
        app.touch(1, "ended", 10, 10);
        // Each finger gives a "began" and an "ended": four lines with multitouch, and just the
        // first finger's two without.
        EXPECT_EQ(journal.lines.size(), multitouch ? 4u : 2u);
    }
}

TEST(TouchInput, WhileBlockedNoTouchBeginsButOneUnderWayEnds) {
    TestApp app;
    Journal journal;
    journal.listened(nullptr, "rect", 0, 0, true);
    auto& touches = app.stage().touches();
    app.touch(1, "began", 10, 10);
    // Blocking concerns new touches only. Touch 1 began before, so its end still arrives; the
    // "began" sent while blocked leaves no line, and the one after unblock is heard again.
    touches.block();
    app.touch(1, "ended", 10, 10);
    app.touch(1, "began", 10, 10);
    touches.unblock();
    app.touch(1, "began", 10, 10);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"rect began", "rect ended", "rect began"}));
}

TEST(TouchInput, ShortTouchesNearTheirStartAreTapsThatCount) {
    struct Step {
        double at;        // ms of the touch's beginning
        double duration;  // ms until it ends
        double x;         // where it ends (it begins at 50)
        int numTaps;      // 0: no tap
    };
    // The second touch begins 100 ms after the first has ended and the third 200 ms after the
    // second, so the count goes on. The fourth comes 950 ms after the third has ended and counts
    // as 1. The last two fail on their own: one lasts 600 ms, the other ends 30 units from its
    // start.
    const Step steps[] = {
        {0, 100, 50, 1},     // a tap
        {200, 100, 52, 2},   // soon after, near: the second
        {500, 50, 50, 3},    // and the third
        {1500, 100, 50, 1},  // much later: counting starts again
        {2000, 600, 50, 0},  // held too long
        {3000, 100, 80, 0},  // moved too far
    };
    TestApp app;
    std::vector<int> taps;
    auto rect = display::newRect(nullptr, 0, 0, 200, 200);
    rect->addEventListener(
        "tap", gv::makeFunction([&](const gv::Args& args) {
            taps.push_back(static_cast<int>(args[0].asTable()->numberOr("numTaps", 0)));
            return gv::Value(true);
        }));
    std::vector<int> expected;
    for (const auto& s : steps) {
        app.touch(1, "began", 50, 50, s.at);
        app.touch(1, "ended", s.x, 50, s.at + s.duration);
        // A step that is no tap adds nothing here, so a tap event sent by mistake shows up as an
        // extra entry in taps.
        if (s.numTaps) expected.push_back(s.numTaps);
    }
    EXPECT_EQ(taps, expected);
}

TEST(Keys, EveryListenerHearsAndAnyOneHandles) {
    TestApp app;
    Journal journal;
    auto& events = app.runtime().events();
    std::vector<std::string> names;
    events.addEventListener(
        "key", gv::makeFunction([&](const gv::Args& args) {
            const auto e = args[0].asTable();
            names.push_back(e->stringOr("phase", "") + " " + e->stringOr("keyName", ""));
            // Handles "back" alone, so the first key event is reported as handled and the second
            // is not. Unlike a touch, a key is not stopped by the listener that handles it: the
            // second listener hears both.
            return gv::Value(e->stringOr("keyName", "") == "back");
        }));
    events.addEventListener("key", journal.listener("second"));
    EXPECT_TRUE(app.key("down", "back"));
    EXPECT_FALSE(app.key("up", "a"));
    EXPECT_EQ(names, (std::vector<std::string>{"down back", "up a"}));
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST(TouchInput, ObserversSeeEveryTouchWhateverHandledIt) {
    TestApp app;
    auto& touches = app.stage().touches();
    touches.setMultitouch(true);
    Journal journal;
    journal.listened(nullptr, "button", 0, 0, true);
    app.runtime().events().addEventListener("touch", journal.listener("runtime"));
    std::vector<std::string> seen;
    // The observer's id is needed to remove it later. Its return value is not asked for, so it
    // cannot handle a touch.
    const int observer = touches.addObserver([&seen](const gv::TablePtr& event) {
        seen.push_back(gv::formatNumber(event->numberOr("id", 0)) + " " +
                       event->stringOr("phase", ""));
    });
    app.touch(1, "began", 50, 50);    // the button handles it
    app.touch(2, "began", 300, 300);  // nothing does
    app.touch(1, "ended", 50, 50);
    app.touch(2, "cancelled", 300, 300);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 began", "2 began", "1 ended", "2 cancelled"}));
    // Here the button kept touch 1 to itself, so the runtime heard only touch 2, while the
    // observer saw all four events.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"button began", "runtime began",
                                                       "button ended", "runtime cancelled"}));
    touches.removeObserver(observer);
    // Sent after the removal, so the observer's list must stay at four entries.
    app.touch(3, "began", 300, 300);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(touches.observerCount(), 0u);
}

TEST(TouchInput, AnObserverMayComeAndGoWhileItIsTold) {
    TestApp app;
    auto& touches = app.stage().touches();
    std::vector<std::string> seen;
    // Declared ahead of the call because the observer reads its own id through a reference; by the
    // time a touch arrives, addObserver has returned and filled it in.
    int first = 0;
    first = touches.addObserver([&](const gv::TablePtr& event) {
        seen.push_back("first " + event->stringOr("phase", ""));
        touches.removeObserver(first);
        // An observer added while a phase is being told does not hear that phase. It starts with
        // the next one, so "second ended" is its first entry.
        touches.addObserver([&seen](const gv::TablePtr& e) {
            seen.push_back("second " + e->stringOr("phase", ""));
        });
    });
    app.touch(1, "began", 10, 10);
    app.touch(1, "ended", 10, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"first began", "second ended"}));
}
