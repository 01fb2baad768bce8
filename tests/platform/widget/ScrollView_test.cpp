/*
 * Tests how a scroll view turns drags into a content position. The position runs from 0 down to
 * the view's size minus the scroll size, so it is zero or negative, and an axis that is disabled
 * stays at 0. The same limits are checked for touches and for scrollToPosition().
 */
#include "platform/widget/ScrollView.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/widget/WidgetLibrary.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

TEST(ScrollView, DraggingMovesTheContentWithinItsLimits) {
    TestApp app;
    int heard = 0;
    auto view = WidgetLibrary::newScrollView(
        gv::Table::of({{"left", 40},
                       {"top", 20},
                       {"width", 200},
                       {"height", 100},
                       {"scrollWidth", 500},
                       {"verticalScrollDisabled", true},
                       {"listener", gv::makeFunction([&](const gv::Args&) {
                            ++heard;
                            return gv::Value();
                        })}}));
    auto item = display::newRect(nullptr, 0, 0, 10, 10);
    // Inserted objects go into the inner content group, which is the part that moves.
    view->insert(item);
    EXPECT_EQ(item->parent(), view->content());

    struct Step {
        double toX, toY;
        double contentX, contentY;
    };
    // The steps belong to one drag that began at x = 150. The second asks for -500 - 150 = -650
    // and is held at -300.
    const Step steps[] = {
        {100, 50, -50, 0},    // dragged 50 left; vertical moves are ignored
        {-500, 90, -300, 0},  // stops at the right end (500 - 200)
        {400, 50, 0, 0},      // and at the left end
    };
    app.touch(1, "began", 150, 50);
    for (const auto& s : steps) {
        app.touch(1, "moved", s.toX, s.toY);
        EXPECT_EQ(view->getContentPosition().x, s.contentX);
        EXPECT_EQ(view->getContentPosition().y, s.contentY);
    }
    app.touch(1, "ended", 400, 50);
    // One began, three moves and one ended: the listener hears the moves beyond the limits too.
    EXPECT_EQ(heard, 5);
    view->scrollToPosition(-120, -40);
    EXPECT_EQ(view->getContentPosition().x, -120);
    // The -40 is dropped because vertical scrolling is off, while -120 lies within -300..0 and is
    // taken.
    EXPECT_EQ(view->getContentPosition().y, 0);
}

TEST(ScrollView, AHiddenBackgroundStillCatchesTouches) {
    TestApp app;
    auto view = WidgetLibrary::newScrollView(gv::Table::of(
        {{"width", 100}, {"height", 100}, {"scrollHeight", 300}, {"hideBackground", true}}));
    app.touch(1, "began", 50, 80);
    app.touch(1, "moved", 50, 30);
    // 30 - 80 = -50, inside the range of 100 - 300 = -200 up to 0.
    EXPECT_EQ(view->getContentPosition().y, -50);
}
