/*
 * Drives the carousels of GVScrollList with touches and clock steps, and checks layout, focus,
 * dragging, gliding and changes to the items. ListFixture builds cells that write their focus and
 * touch events to a log; its list() puts a carousel on the stage, waits for the opening move and
 * clears the log. Touches carry their own times, so a test decides how fast a gesture looks, and
 * app.advance then lets the resulting moves finish. An item's place on the stage is the content
 * group's x plus its own, and it is focused at rest when that sum is the centre, 240.
 */
#include "gvkit/GVScrollList.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gvkit/GVUI.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "support/TestApp.hpp"

using gv::GVScrollList;
using gv::ScrollList;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// A carousel of cells 100 wide and 80 high, 20 apart on each side, resting with its focus point
// at (240, 150). Cell i stands at x = 70 + 140 (i - 1) in the content group.
struct ListFixture : ::testing::Test {
    testing_support::TestApp app;
    std::vector<std::string> log;  // "3:got", "2:lost", "4:touch ended" ...
    std::vector<std::shared_ptr<platform::Group>> cells;
    bool cellsFocusOnTap = false;

    gv::FunctionPtr cellBuilder(double width = 100, double height = 80) {
        return gv::makeFunction([this, width, height](const gv::Args& args) {
            const int index = static_cast<int>(gv::arg(args, 0).asNumber());
            auto cell = platform::Group::create();
            cell->insert(platform::Rect::create(width, height));
            // The name is the place in building order and stays with the cell. After a removal
            // "3:got" still means the cell built third, whatever its index is by then.
            const std::string name = std::to_string(static_cast<int>(cells.size()) + 1);
            cell->addEventListener(
                "focus", Value(gv::makeFunction([this, name](const gv::Args& a) {
                    log.push_back(name + ":" + gv::arg(a, 0).asTable()->stringOr("phase", "?"));
                    return Value();
                })));
            // The cell owns this listener, so a strong pointer in it would form a cycle and keep
            // the cell alive for good.
            std::weak_ptr<platform::Group> weak = cell;
            cell->addEventListener(
                "touch", Value(gv::makeFunction([this, name, weak](const gv::Args& a) {
                    const auto phase = gv::arg(a, 0).asTable()->stringOr("phase", "?");
                    log.push_back(name + ":touch " + phase);
                    // The pre-game cells ask their parent to centre them when a touch ends.
                    auto self = weak.lock();
                    if (cellsFocusOnTap && phase == "ended" && self) {
                        // The cast holds because the list puts its cells directly into the content
                        // group.
                        std::static_pointer_cast<gv::ScrollListContent>(self->parent())
                            ->focusOnItem(self);
                    }
                    return Value();
                })));
            (void)index;
            cells.push_back(cell);
            return Value(cell);
        });
    }
    TablePtr options(double count = 6) {
        // Starts the numbering again, so that the first cell of the next list is called "1".
        cells.clear();
        return Table::of({{"numItems", count},
                          {"itemCallback", cellBuilder()},
                          {"centerX", 240},
                          {"centerY", 150},
                          {"xOffset", 20}});
    }
    std::shared_ptr<ScrollList> list(const TablePtr& with) {
        auto made = GVScrollList::newHorizontalScrollList(with);
        platform::display::stageGroup()->insert(made);
        // Longer than the opening move of 100 ms, so a test begins with the content at rest at x =
        // 170 and item 1 focused, unless focus is disabled.
        app.advance(200);  // the first item's focus move
        log.clear();
        return made;
    }
    std::shared_ptr<ScrollList> list() { return list(options()); }
    static double contentX(const ScrollList& made) { return made.contentGroup()->x(); }
    // A touch of `steps` along x from `from` to `to` over `ms` milliseconds.
    bool drag(double from, double to, double ms, int steps = 4, double y = 150) {
        // The last move comes at steps / (steps + 1) of the time, so with four steps and 600 ms it
        // is sent at 480 and the release at 600.
        const double start = app.runtime().getTimer();
        app.touch(1, "began", from, y, start);
        bool consumed = false;
        for (int i = 1; i <= steps; ++i) {
            const double x = from + (to - from) * i / steps;
            // The touch has to stand on the left of the "or": the other way round, no further
            // moves would be sent once one was consumed.
            consumed = app.touch(1, "moved", x, y, start + ms * i / (steps + 1)) || consumed;
        }
        return app.touch(1, "ended", to, y, start + ms) || consumed;
    }
    std::size_t focusedIndex(const ScrollList& made) {
        const auto focused = made.getFocusedItem();
        const auto items = made.getItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == focused) return i + 1;
        }
        // Counts from 1 like the list's own indexes, so 0 means that no item has the focus.
        return 0;
    }
};

std::vector<double> indexes(const ScrollList& made) {
    std::vector<double> out;
    // Reads the number stored on each item, not its place in the vector, so numbering left stale
    // after an add or a removal shows up.
    for (const auto& item : made.getItems()) out.push_back(gv::itemIndex(*item));
    return out;
}

}  // namespace

TEST_F(ListFixture, BuildingLaysTheItemsOutAndFocusesTheFirst) {
    auto with = options();
    auto made = GVScrollList::newHorizontalScrollList(with);
    const auto content = made->contentGroup();
    EXPECT_EQ(made->child(1), content);
    // Positions are centres. The first is the offset plus half a width, 20 + 50 = 70; the next is
    // 50 + 20 + 20 + 50 = 140 further.
    EXPECT_EQ(content->itemsXPositions(), (std::vector<double>{70, 210, 350, 490, 630, 770}));
    EXPECT_EQ(content->itemsYPositions(), std::vector<double>(6, 0));
    // The constructor writes the orientation into the caller's own table.
    EXPECT_EQ(with->table("orientation")->get("x"), Value(1));
    EXPECT_EQ(with->table("orientation")->get("y"), Value(0));
    EXPECT_EQ(gv::itemIndex(*made->getItems()[3]), 4);
    EXPECT_EQ(gv::itemSection(*made->getItems()[3]), 1);
    // The surface covers every item and lies above them, after the header group.
    const auto surface = content->touchSurface();
    EXPECT_EQ(content->child(content->numChildren()), surface);
    EXPECT_EQ(content->child(7), content->headerGroup());
    // Six cells of 100 and five gaps of 40 make 800. The surface begins at 20 like the first cell,
    // so its centre is 20 + 400 = 420.
    EXPECT_EQ(surface->width(), 800);
    EXPECT_EQ(surface->x(), 420);
    // Not drawn, yet it takes touches, so a drag can also begin in the gap between two cells.
    EXPECT_FALSE(surface->isVisible());
    EXPECT_TRUE(surface->isHitTestable());
    // Item 1 hears "got" at once and the content moves it to the focus point in 100 ms.
    EXPECT_EQ(log, std::vector<std::string>{"1:got"});
    // The content starts at centerX. Item 1 stands at 70 within it, so the focus move ends at 240
    // - 70 = 170.
    EXPECT_EQ(content->x(), 240);
    app.advance(120);
    EXPECT_EQ(content->x(), 170);
    EXPECT_EQ(content->y(), 150);
}

TEST_F(ListFixture, MissingOptionsStopTheConstructor) {
    for (const char* missing : {"numItems", "itemCallback", "centerX", "centerY"}) {
        SCOPED_TRACE(missing);
        auto with = options();
        // Setting nil takes the key away, so each round lacks exactly one of the required options.
        with->set(missing, Value());
        try {
            GVScrollList::newHorizontalScrollList(with);
            ADD_FAILURE() << "no error";
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), "Error: missing input arguments!");
        }
    }
}

TEST_F(ListFixture, ThePositionalFormWritesItsArgumentsIntoTheOptions) {
    auto with = Table::of({{"centerX", 240}, {"centerY", 150}, {"numItems", 99}});
    const auto builder = cellBuilder();
    auto made = GVScrollList::newHorizontalScrollList(3, builder, Value(), with, true);
    // The positional 3 replaces the 99 in the table, and the final true becomes disableFocus.
    EXPECT_EQ(with->get("numItems"), Value(3));
    EXPECT_EQ(with->get("itemCallback"), Value(builder));
    EXPECT_EQ(with->get("disableFocus"), Value(true));
    EXPECT_EQ(made->getItems().size(), 3u);
    // Friction mode gives no item the focus.
    EXPECT_EQ(made->getFocusedItem(), nullptr);
}

TEST_F(ListFixture, ATouchBecomesADragOnlyBeyondTenUnits) {
    struct Case {
        const char* what;
        double to;
        bool drag;
    };
    const Case cases[] = {
        {"exactly ten", 250, false},
        {"ten to the left", 230, false},
        {"eleven", 251, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const auto made = list();
        const double before = contentX(*made);
        const double start = app.runtime().getTimer();
        // The list doesn't consume the beginning, because it can't know yet whether this will be a
        // tap or a drag.
        EXPECT_FALSE(app.touch(1, "began", 240, 150, start));
        // Consumed only beyond the limit: exactly ten units in either direction still belongs to
        // the cell.
        EXPECT_EQ(app.touch(1, "moved", c.to, 150, start + 700), c.drag);
        if (c.drag) {
            // Measured from the start: the content jumps by the whole move.
            EXPECT_EQ(contentX(*made), before + (c.to - 240));
            // A drag takes the focus away when it starts, which is the "lost" in the log; the
            // release gives it back to the closest item.
            EXPECT_EQ(made->getFocusedItem(), nullptr);
        } else {
            EXPECT_EQ(contentX(*made), before);
        }
        EXPECT_EQ(app.touch(1, "ended", c.to, 150, start + 800), c.drag);
        // The cell under the finger hears the whole tap, or only its beginning.
        const std::vector<std::string> tap{"1:touch began", "1:touch moved", "1:touch ended"};
        const std::vector<std::string> dragged{"1:touch began", "1:lost", "1:got"};
        EXPECT_EQ(log, c.drag ? dragged : tap);
        // The cases share one stage, so a list left on it would get the next case's touches.
        made->removeSelf();
        app.advance(200);
    }
}

TEST_F(ListFixture, ATapOnACellCentresItAtOnce) {
    cellsFocusOnTap = true;
    const auto made = list();
    EXPECT_EQ(made->contentGroup()->getItemUnderEvent(Table::of({{"x", 380}, {"y", 150}})),
              made->getItems()[1]);
    // Cell 1 ends at 290 and cell 2 begins at 330, so 305 lies in the gap and hits no item.
    EXPECT_EQ(made->contentGroup()->getItemUnderEvent(Table::of({{"x", 305}, {"y", 150}})),
              nullptr);
    // Cell 2 stands at 170 + 210 = 380 on the stage.
    app.touch(1, "began", 380, 150);
    app.touch(1, "ended", 380, 150);
    // 240 - 210 = 30, reached without advancing the clock.
    EXPECT_EQ(contentX(*made), 30);
    EXPECT_EQ(log, (std::vector<std::string>{"2:touch began", "2:touch ended", "1:lost", "2:got"}));
    // Tapping the focused cell again changes nothing.
    log.clear();
    // Cell 2 now lies at 240 and asks for the focus again; the list ignores it because the cell
    // already has it.
    app.tap(240, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"2:touch began", "2:touch ended"}));
    EXPECT_EQ(contentX(*made), 30);
}

TEST_F(ListFixture, AReleaseSnapsToTheClosestItemAndAQuickSwipeMovesOneFurther) {
    struct Case {
        const char* what;
        std::size_t startAt;
        double from, to, ms;
        std::size_t settles;
    };
    // In the slow drag the content goes from 170 to 70: cell 1 is then 100 from the focus point
    // and cell 2 only 40, so 2 wins. Moved by 30, cell 1 stays closest, and only a quick release
    // goes on to 2. The long swipe ends with cell 2 at 180 and cell 3 at 320, 60 and 80 away; the
    // closest already differs from the start, so no further step is added.
    const Case cases[] = {
        {"a slow drag", 1, 300, 200, 600, 2},
        {"a slow short drag", 1, 300, 270, 600, 1},
        {"a quick swipe to the left", 1, 300, 270, 200, 2},
        {"a quick swipe to the right", 3, 200, 230, 200, 2},
        {"a quick swipe past the first", 1, 200, 230, 200, 1},
        {"a quick swipe past the last", 6, 250, 220, 200, 6},
        {"a quick long swipe settles on the closest only", 1, 400, 200, 300, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = list();
        made->focusOnItem(c.startAt);
        const double rested = contentX(*made);
        EXPECT_TRUE(drag(c.from, c.to, c.ms));
        // Up to the release the content follows the finger exactly; snapping needs the clock to
        // run.
        EXPECT_EQ(contentX(*made), rested + c.to - c.from);
        app.advance(300);
        EXPECT_EQ(focusedIndex(*made), c.settles);
        EXPECT_EQ(contentX(*made), 240 - made->contentGroup()->itemsXPositions()[c.settles - 1]);
        made->removeSelf();
    }
}

TEST_F(ListFixture, OfTwoItemsAtTheSameDistanceTheLaterOneWins) {
    const auto made = list();
    // Items 1 and 2 stand 70 units either side of the focus point.
    made->contentGroup()->setX(100);
    // The result counts from 1. A search that kept the first of two equals would return 1 here.
    EXPECT_EQ(made->contentGroup()->lockOnClosestItem(), 2u);
}

TEST_F(ListFixture, FocusingTheFocusedItemDoesNothing) {
    const auto made = list();
    // Moved away by hand from its resting place of 170. The content stays at 150 below, so what
    // counts is which item has the focus, not where it lies.
    made->contentGroup()->setX(150);
    made->focusOnItem(1, true);
    app.advance(200);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(contentX(*made), 150);

    made->focusOnItem(made->getItems()[2]);
    // The old item hears "lost" before the new one hears "got", and lastFocus keeps the old one.
    EXPECT_EQ(log, (std::vector<std::string>{"1:lost", "3:got"}));
    EXPECT_EQ(made->contentGroup()->lastFocus(), made->getItems()[0]);
    try {
        // There are six items, so 7 is the first index past the end.
        made->focusOnItem(7);
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), " Index out of bounds");
    }
}

TEST_F(ListFixture, TapsReachAControlInACellAndDragsFromItBelongToTheList) {
    const auto made = list();
    std::vector<std::string> pressed;
    auto box = gv::GVUI::newButton(
        Table::of({{"defaultSrc", Value(platform::display::newRect(nullptr, 0, 0, 30, 30))},
                   {"overSrc", Value(platform::display::newRect(nullptr, 0, 0, 30, 30))},
                   {"y", 25},
                   {"onPress", gv::makeFunction([&](const gv::Args&) {
                        pressed.push_back("press");
                        return Value();
                    })},
                   {"onRelease", gv::makeFunction([&](const gv::Args&) {
                        pressed.push_back("release");
                        return Value();
                    })}}));
    // Put at y 25 in a cell centred on 150, the button covers 160 to 190 on the stage; the touches
    // at 175 hit it.
    cells[0]->insert(box);
    // A tap with a little jitter: the button hears it whole, the list does not move.
    const double rested = contentX(*made);
    app.touch(1, "began", 240, 175);
    // Three units across and one down stay within the drag limit, so the list leaves the touch to
    // the button.
    app.touch(1, "moved", 243, 176);
    app.touch(1, "ended", 243, 176);
    EXPECT_EQ(pressed, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(contentX(*made), rested);

    // A drag that begins on the button scrolls the list; the button lets go without a release.
    pressed.clear();
    drag(240, 120, 600, 4, 175);
    // No "release" follows, so the button's action doesn't run when the user only meant to scroll.
    EXPECT_EQ(pressed, std::vector<std::string>{"press"});
    EXPECT_FALSE(box->isPressed());
    app.advance(300);
    // The content went from 170 to 50, which puts cell 2 at 260, 20 from the focus point, and cell
    // 1 at 120, 120 from it.
    EXPECT_EQ(focusedIndex(*made), 2u);
}

TEST_F(ListFixture, AGlideSlowsDownFrameByFrameUntilItStops) {
    auto with = options();
    // With focus on, snapping to an item could move the content too and mix with the glide.
    with->set("disableFocus", true);
    const auto made = list(with);
    const auto content = made->contentGroup();
    const double start = content->x();
    // The two empty borders leave the glide without limits, so only friction ends it.
    content->startMovementWithSpeed(10, 0, std::nullopt, std::nullopt);
    std::vector<double> moves;
    double last = start;
    for (int frame = 0; frame < 60; ++frame) {
        app.stepFrame();
        // Frames without movement are left out, so the count below is that of real steps.
        if (content->x() != last) moves.push_back(content->x() - last);
        last = content->x();
    }
    // Each step is 0.9 of the one before. Step 38 is about 0.203 units; the next would be about
    // 0.182 and is not made, because the glide stops first.
    ASSERT_EQ(moves.size(), 38u);
    EXPECT_DOUBLE_EQ(moves[0], 10);
    EXPECT_NEAR(moves[1], 9, 1e-9);
    EXPECT_NEAR(moves[2], 8.1, 1e-9);
    EXPECT_NEAR(moves[37], 10 * std::pow(0.9, 37), 1e-9);
    EXPECT_FALSE(content->isGliding());
}

TEST_F(ListFixture, FrictionModeKeepsTheContentWithinItsBorders) {
    auto with = options();
    with->set("disableFocus", true);
    // The content (800 wide, its left edge at 240 + 20 = 260) may not come right of 100 on the
    // left nor left of 380 on the right.
    with->set("leftBorder", 100);
    with->set("rightBorder", 380);
    const auto made = list(with);
    const auto content = made->contentGroup();
    const double start = content->x();

    // A drag that would push the left edge further right is ignored whole ...
    const double now = app.runtime().getTimer();
    app.touch(1, "began", 300, 150, now);
    // The list consumes the move although the content stays where it is: the touch is a drag all
    // the same.
    EXPECT_TRUE(app.touch(1, "moved", 360, 150, now + 1000));
    EXPECT_EQ(content->x(), start);
    app.touch(1, "ended", 360, 150, now + 2000);
    // ... and its release glides the content back, at most to the border.
    app.advance(1000);
    // The edge lands on the border itself, so the last step of the glide is cut to what is left.
    EXPECT_DOUBLE_EQ(content->contentBounds().xMin, 100);
    EXPECT_FALSE(content->isGliding());

    // A quick drag to the left follows the finger and glides on up to the right border.
    const double dragged = content->x() - 300;
    drag(400, 100, 100);
    // Read before the clock runs, so this is the drag alone without any glide.
    EXPECT_EQ(content->x(), dragged);
    app.advance(3000);
    EXPECT_DOUBLE_EQ(content->contentBounds().xMax, 380);

    // Content lying wholly between its borders does not move.
    const double held = content->x();
    // Neither a direct move nor a glide has an effect when both edges are already inside the given
    // borders.
    content->moveGroup(5, 0, -10000, 10000);
    content->startMovementWithSpeed(-10, 0, -10000, 10000);
    app.advance(500);
    EXPECT_EQ(content->x(), held);
}

TEST_F(ListFixture, RemovingTheFocusedItemFocusesTheClosestRemainingOne) {
    const auto made = list();
    made->focusOnItem(2);
    log.clear();
    const auto removed = made->getItems()[1];
    const double surfaceWidth = made->contentGroup()->touchSurface()->width();
    made->removeItemFromList(2, false);
    EXPECT_TRUE(removed->isRemoved());
    EXPECT_EQ(indexes(*made), (std::vector<double>{1, 2, 3, 4, 5}));
    // The followers moved back by the item's width plus one offset.
    EXPECT_EQ(made->getItems()[1]->x(), 350 - 120);
    // The followers move by 100 + 20 although the cells stand 140 apart, so the gap at the removed
    // place grows: items 1 and 2 are now 160 apart and the others still 140.
    EXPECT_EQ(made->contentGroup()->itemsXPositions(),
              (std::vector<double>{70, 230, 370, 510, 650}));
    EXPECT_EQ(made->contentGroup()->touchSurface()->width(), surfaceWidth - 120);
    // The surface got narrower but keeps its left edge at 20 within the content, so it still
    // begins with the first item.
    EXPECT_EQ(made->contentGroup()->touchSurface()->contentBounds().xMin, contentX(*made) + 20);
    // No "lost" for the removed item; the closest one gets the focus.
    EXPECT_EQ(log, std::vector<std::string>{"3:got"});
    // The cell named 3 is now second in the list, so its name and its index differ.
    EXPECT_EQ(focusedIndex(*made), 2u);
}

TEST_F(ListFixture, AnAnimatedRemovalShrinksTheItemThenClosesTheGap) {
    const auto made = list();
    const auto removed = made->getItems()[0];
    const auto follower = made->getItems()[1];
    made->removeItemFromList(1, true);
    // The item has to stay in place while it shrinks; it is taken out only when that is finished.
    EXPECT_FALSE(removed->isRemoved());
    app.advance(270);
    EXPECT_TRUE(removed->isRemoved());
    // The second stage is still running: the follower goes from 210 to 210 - 120 = 90.
    EXPECT_GT(follower->x(), 90);
    app.advance(270);
    EXPECT_EQ(follower->x(), 90);
    // Leaves time for the focus move that follows the closing of the gap.
    app.advance(200);
    EXPECT_EQ(focusedIndex(*made), 1u);
    EXPECT_EQ(made->getFocusedItem(), follower);

    // A missing item: nothing happens.
    made->removeItemFromList(9, false);
    // focusOnItem throws for an index past the end, but a removal leaves the list as it was.
    EXPECT_EQ(made->getItems().size(), 5u);
}

TEST_F(ListFixture, AnAnimatedAddRaisesTheFollowersOnceAndTakesTheFocus) {
    const auto made = list();
    auto added = platform::Group::create();
    added->insert(platform::Rect::create(60, 80));
    const double surfaceWidth = made->contentGroup()->touchSurface()->width();
    made->addItemToList(4, added, true);
    // Its left edge where item 4's was.
    EXPECT_EQ(added->x(), 490 - 20);
    EXPECT_EQ(made->getItems()[3], added);
    // The focus changes at once, before the followers have finished moving.
    EXPECT_EQ(made->getFocusedItem(), added);
    app.advance(300);
    // Seven numbers without a gap: raising the followers at both the start and the end of the
    // animation would skip one.
    EXPECT_EQ(indexes(*made), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    // The followers make room for the new width plus one offset, 60 + 20 = 80.
    EXPECT_EQ(made->getItems()[4]->x(), 490 + 80);
    EXPECT_EQ(made->contentGroup()->touchSurface()->width(), surfaceWidth + 80);
    EXPECT_EQ(made->contentGroup()->itemsXPositions()[4], 570);

    // An item added after the last stands one offset after it.
    auto last = platform::Group::create();
    last->insert(platform::Rect::create(100, 80));
    // The former last item was moved from 770 to 850 by the first add, which is where the sum
    // below begins.
    made->addItemToList(8, last, false);
    EXPECT_EQ(last->x(), 850 + 50 + 50 + 20);
}

TEST_F(ListFixture, AVerticalListLocksOnTheRebuiltPositions) {
    auto with = Table::of({{"numItems", 3},
                           {"itemCallback", cellBuilder(100, 40)},
                           {"centerX", 240},
                           {"centerY", 100},
                           {"yOffset", 10}});
    auto made = GVScrollList::newVerticalScrollList(with);
    platform::display::stageGroup()->insert(made);
    app.advance(200);
    // The rules of the horizontal list applied to y: the first centre is 10 + 20 = 30, and the
    // next is 40 + 2 * 10 = 60 further.
    EXPECT_EQ(made->contentGroup()->itemsYPositions(), (std::vector<double>{30, 90, 150}));
    EXPECT_EQ(made->contentGroup()->itemsXPositions(), std::vector<double>(3, 0));
    auto added = platform::Group::create();
    added->insert(platform::Rect::create(100, 40));
    made->addItemToList(1, added, false);
    // The new item takes the place of the first, and the others go down by its height plus one
    // offset, 40 + 10 = 50.
    EXPECT_EQ(made->contentGroup()->itemsYPositions(), (std::vector<double>{30, 80, 140, 200}));
    // With the content at y -95 the new last position (200) is 5 from the focus point; the
    // positions before the add would have chosen item 3.
    made->contentGroup()->setY(100 - 195);
    EXPECT_EQ(made->contentGroup()->lockOnClosestItem(), 4u);
}

TEST_F(ListFixture, SectionsAreLedByTheirHeaders) {
    // With headers set, the count is that of sections and not of items: 2 gives two headers.
    auto with = options(2);
    with->set("sectionHeaderCallback", gv::makeFunction([](const gv::Args&) {
                  return Value(platform::Rect::create(40, 80));
              }));
    // Returns the section's number as its size, so section 1 has one item and section 2 has two.
    with->set("sectionSizeCallback",
              gv::makeFunction([](const gv::Args& a) { return Value(gv::arg(a, 0)); }));
    with->set("headerPreviousOffSet", 5);
    with->set("headerNextOffSet", 15);
    const auto made = list(with);
    const auto headers = made->contentGroup()->headerGroup();
    ASSERT_EQ(headers->numChildren(), 2u);
    EXPECT_EQ(headers->child(1)->x(), 25);
    // Each section's first item begins 30 after its header, from 45 to 75 and from 240 to 270.
    // Header 2 begins 25 after item 1, from 175 to 200.
    EXPECT_EQ(made->contentGroup()->itemsXPositions(), (std::vector<double>{125, 320, 460}));
    EXPECT_EQ(headers->child(2)->x(), 220);
    std::vector<double> sections;
    for (const auto& item : made->getItems()) sections.push_back(gv::itemSection(*item));
    EXPECT_EQ(sections, (std::vector<double>{1, 2, 2}));
    // The numbering starts again in every section, so an index alone doesn't identify an item
    // here.
    EXPECT_EQ(indexes(*made), (std::vector<double>{1, 1, 2}));

    // Removing an item of section 1 moves the header of section 2 back.
    const double second = headers->child(2)->x();
    made->removeItemFromList(1, 1, false);
    // Header 2 moves back by the item's width plus one offset, 100 + 20, just as following items
    // do; header 1 lies before the gap and stays.
    EXPECT_EQ(headers->child(2)->x(), second - 120);
    EXPECT_EQ(headers->child(1)->x(), 25);
}
