/*
 * Drives scrolling lists with scripted touches and frames and checks which items their rows show
 * and where the content comes to rest. A view keeps a small pool of rows; as the content moves,
 * rows that leave at one end are refilled and placed at the other. A release hands over to
 * momentum or to a spring-back, both of which advance with the frames, so tests must step or
 * advance the app before they look. Velocity, highlight and selected mode are read from the module
 * and not from a view, and a new list becomes its current one.
 */
#include "gvkit/GVTableView.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "platform/display/Text.hpp"
#include "platform/runtime/Runtime.hpp"

using gv::Table;
using gv::TablePtr;
using gv::TableRowPtr;
using gv::TableViewPtr;
using gv::Value;

namespace {

// Table views on the 480 x 320 stage with the default margins (20 above, 48 below) and rows of
// 60: the view area is 252 high and the pool holds 7 rows. Rows are 300 x 60 rectangles whose
// top-left corner is the row's origin, so item k of a view at rest covers the screen from
// y 20 + 60 (k - 1) to 80 + 60 (k - 1).
struct TableViewFixture : widget_fixtures::WidgetFixture {
    std::shared_ptr<gv::GVTableView> module =
        platform::requireAs<gv::GVTableView>("gvkit.GVTableView");
    // Refilling a row calls the callback again, so tests reset this and read it as the number of
    // refills.
    int made = 0;  // contents the callback made
    std::vector<std::string> released;

    // Item k carries the text "Item k", the same number as the id of the row that shows it.
    static TablePtr data(int count) {
        auto list = Table::make();
        for (int i = 1; i <= count; ++i) list->append("Item " + std::to_string(i));
        return list;
    }
    Value rectangles() {
        return function([this](const gv::Args&) {
            ++made;
            return Value(platform::display::newRect(nullptr, 0, 0, 300, 60));
        });
    }
    Value recordRelease() {
        return function([this](const gv::Args& args) {
            const auto event = gv::arg(args, 0).toTable();
            released.push_back(event ? event->stringOr("phase", "?") : "none");
            return Value(true);
        });
    }
    // The extra entries are set last, so they can replace the default options as well as add to
    // them.
    TableViewPtr list(int count, std::initializer_list<Table::Entry> extra = {}) {
        auto o = Table::of({{"data", data(count)}, {"callback", rectangles()},
                            {"onRelease", recordRelease()}});
        for (const auto& [key, value] : extra) o->set(key, value);
        return module->newList(o);
    }
    // Zero at the top and negative once the list has been scrolled towards its end; a positive
    // value means the list is pulled down past its top.
    static double offset(const gv::TableView& view) { return view.listItems->y(); }
    static std::vector<std::size_t> ids(const gv::TableView& view) {
        std::vector<std::size_t> out;
        for (const auto& row : view.rows()) out.push_back(row->id());
        return out;
    }
    // The pool holds consecutive items, each row where its item stands, and covers the view.
    static void expectPoolInPlace(const gv::TableView& view) {
        const auto rows = view.rows();
        ASSERT_FALSE(rows.empty());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Row ids count from 1 while itemData is indexed from 0.
            const auto& item = view.itemData[rows[i]->id() - 1];
            EXPECT_DOUBLE_EQ(rows[i]->y(), item.yInit) << i;
            EXPECT_EQ(rows[i]->showsHeader(), item.isHeader()) << i;
            if (i > 0) {
                EXPECT_EQ(rows[i]->id(), rows[i - 1]->id() + 1) << i;
            }
        }
        // The view's top edge lies at -o in the content. At an offset of -109 the view spans 109
        // to 361: the first row, item 2 at 60, starts above it, and the last, item 8 at 420, ends
        // at 480, below it. At either end of the list there is no further item, so that side is
        // not checked.
        const double o = offset(view);
        if (rows.front()->id() > 1) {
            EXPECT_LE(rows.front()->y(), -o);
        }
        const auto& last = view.itemData[rows.back()->id() - 1];
        if (rows.back()->id() < view.itemData.size()) {
            EXPECT_GE(last.yInit + last.height, view.viewSize - o);
        }
    }
    // Compared with a count taken earlier, this shows whether a handler that runs per frame, such
    // as momentum, is still attached.
    std::size_t frameListeners() { return app.runtime().events().listeners("enterFrame").size(); }

    // A drag with touch 1: begins at (x, y), moves by each step with a frame after each, and
    // ends after `still` more frames at the last point.
    void drag(double x, double y, std::initializer_list<double> steps, int still = 2) {
        app.touch(1, "began", x, y);
        app.stepFrame();
        for (const double step : steps) {
            y += step;
            app.touch(1, "moved", x, y);
            app.stepFrame();
        }
        // Frames without movement bring the velocity down to nothing, so the default ends a drag
        // without momentum. Pass 0 to let go while the list is still moving.
        for (int i = 0; i < still; ++i) app.stepFrame();
        app.touch(1, "ended", x, y);
    }
};

}  // namespace

TEST_F(TableViewFixture, ThePoolHoldsTheViewAndTwoRowsMore) {
    // The stage's 320 less the margins of 20 and 48 leaves 252. That is 4.2 rows of 60, so five
    // reach into the view, and two more make 7.
    auto view = list(20);
    EXPECT_DOUBLE_EQ(view->viewSize, 252);
    EXPECT_EQ(view->numRender, 7u);
    EXPECT_DOUBLE_EQ(view->y(), 20);
    EXPECT_EQ(ids(*view), (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(made, 7);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(view->rows()[i]->y(), 60.0 * static_cast<double>(i));
    }
    EXPECT_EQ(module->currentView(), view);

    // With fewer items than the pool would hold, there is one row per item.
    auto shorter = list(5);
    EXPECT_EQ(shorter->numRender, 5u);
    EXPECT_EQ(ids(*shorter), (std::vector<std::size_t>{1, 2, 3, 4, 5}));

    // A single row is first and last at once. Dragging it 200 units away must not recycle it, as
    // there is no other item to show.
    auto single = list(1);
    drag(50, 40, {-100, -100});
    EXPECT_EQ(ids(*single), (std::vector<std::size_t>{1}));
}

TEST_F(TableViewFixture, DraggingPast108UnitsRecyclesTheTopRowToTheBottomAndBack) {
    struct Case {
        double up;
        std::vector<std::size_t> ids;
    };
    // At 108 the pool is untouched; one unit more and the top row moves below the last one, to
    // item 8 at 60 * 7 = 420.
    for (const Case& c : {Case{108, {1, 2, 3, 4, 5, 6, 7}}, Case{109, {2, 3, 4, 5, 6, 7, 8}}}) {
        SCOPED_TRACE(c.up);
        auto view = list(20);
        // Building the list already called the callback seven times.
        made = 0;
        const auto first = view->rows().front();
        app.touch(1, "began", 50, 200);
        app.touch(1, "moved", 50, 200 - c.up);
        EXPECT_DOUBLE_EQ(offset(*view), -c.up);
        EXPECT_EQ(ids(*view), c.ids);
        if (c.ids.front() == 2) {
            // The same row object is reused, with one new content for it and none for the six rows
            // that stayed.
            EXPECT_EQ(view->rows().back(), first);
            EXPECT_DOUBLE_EQ(first->y(), 420);
            EXPECT_EQ(made, 1);
        }
        // Back down to an offset above -60: item 1 returns at the top, in the same row.
        app.touch(1, "moved", 50, 200 - 50);
        EXPECT_DOUBLE_EQ(offset(*view), -50);
        EXPECT_EQ(ids(*view), (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(view->rows().front(), first);
        EXPECT_DOUBLE_EQ(first->y(), 0);
        app.touch(1, "ended", 50, 150);
        view->cleanUp();
    }
}

TEST_F(TableViewFixture, ATouchThatEndsLessThanTenUnitsAwayOnTheRowIsATap) {
    struct Case {
        double dx, dy;
        bool tap;
    };
    auto view = list(20);
    // The touch starts at (50, 45) on row 1, which covers x 0 to 300 and y 20 to 80. Moving 10 up
    // or down is still on the row but too far for a tap. Sideways movement is not limited to 10,
    // so 20 passes, while 270 ends at x 320, beside the row.
    for (const Case c : {Case{0, 9, true}, Case{0, 10, false}, Case{0, -9, true},
                         Case{0, -10, false}, Case{20, 0, true}, Case{270, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        released.clear();
        app.touch(1, "began", 50, 45);
        const bool handled = app.touch(1, "ended", 50 + c.dx, 45 + c.dy);
        EXPECT_EQ(released, c.tap ? std::vector<std::string>{"ended"} : std::vector<std::string>{});
        // The touch counts as handled even when it was no tap, and the row gives up its focus in
        // both cases; a row that kept it would go on claiming touches.
        EXPECT_TRUE(handled);
        EXPECT_FALSE(view->rows().front()->isFocus);
    }
}

TEST_F(TableViewFixture, MomentumDecaysUntilTheVelocityIsBelowAHundredth) {
    auto view = list(40);
    // Letting go without a still frame keeps the velocity of the last step. It is negative because
    // the finger moved up.
    drag(50, 200, {-10}, 0);
    const double atRelease = offset(*view);
    EXPECT_LT(module->velocity(), -0.1);
    app.advance(300);
    EXPECT_LT(offset(*view), atRelease);
    // Momentum moves the list by whole units, so the offset has no fraction.
    EXPECT_DOUBLE_EQ(offset(*view), std::floor(offset(*view)));
    app.advance(1000);
    // The velocity ends at exactly zero instead of shrinking for ever, and the offset then stays
    // put.
    EXPECT_DOUBLE_EQ(module->velocity(), 0);
    const double rest = offset(*view);
    app.advance(500);
    EXPECT_DOUBLE_EQ(offset(*view), rest);
    expectPoolInPlace(*view);
}

TEST_F(TableViewFixture, AReleaseBelowAHundredthStopsTheMomentumAtTheNextFrame) {
    auto view = list(40);
    // Taken after the list was built, so the listeners that belong to the list itself are part of
    // the count.
    const auto base = frameListeners();
    drag(50, 200, {}, 2);  // held still: no velocity
    EXPECT_EQ(frameListeners(), base + 1);  // the momentum handler
    app.stepFrame();
    EXPECT_EQ(frameListeners(), base);
    EXPECT_DOUBLE_EQ(module->velocity(), 0);
    EXPECT_DOUBLE_EQ(offset(*view), 0);
}

TEST_F(TableViewFixture, PulledPastAnEndTheListSpringsBack) {
    struct Case {
        int items;
        double move;
        double pulled;  // the offset at the release
        double rest;
    };
    // Twenty rows are 1200 high, so the last offset is 252 - 1200 = -948. At -1000 the list is 52
    // past its end, more than half a row, and returns; at -960 it is 12 past and stays. Three rows
    // are 180 high, less than the view, so they follow the finger at half its pace and go back to
    // 0 from either side.
    const Case cases[] = {
        {20, 100, 100, 0},       // past the top
        {20, -1000, -1000, -948},  // more than half a row past the end
        {20, -960, -960, -960},  // less than half a row past it
        {3, -50, -25, 0},        // a short list pushed up, at half the pace
        {3, 50, 25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + ": " + std::to_string(c.move));
        auto view = list(c.items);
        // The still frames at the end of the drag leave no momentum, so what moves the list
        // afterwards is the spring-back alone.
        drag(50, 40, {c.move});
        EXPECT_DOUBLE_EQ(offset(*view), c.pulled);
        app.advance(450);
        EXPECT_DOUBLE_EQ(offset(*view), c.rest);
        expectPoolInPlace(*view);
        view->cleanUp();
    }
}

TEST_F(TableViewFixture, TheSpringBackTakes400Milliseconds) {
    auto view = list(20);
    drag(50, 40, {100});
    app.stepFrame();  // the release's frame starts the spring-back
    ASSERT_NE(view->tween, nullptr);
    // After 200 ms the list is on its way, after 367 it is not there yet, and after 417 it has
    // arrived, which places the end around 400.
    app.advance(200);
    EXPECT_GT(offset(*view), 0);
    EXPECT_LT(offset(*view), 100);
    app.advance(167);
    EXPECT_GT(offset(*view), 0);
    app.advance(50);
    EXPECT_DOUBLE_EQ(offset(*view), 0);
    // A touch stops a spring-back where it is.
    drag(50, 40, {100});
    app.stepFrame();
    app.advance(100);
    app.touch(1, "began", 50, 100);
    // Read after the touch began, so it is the place where the spring-back was caught; the finger
    // stays down while time passes.
    const double held = offset(*view);
    app.advance(500);
    EXPECT_DOUBLE_EQ(offset(*view), held);
    app.touch(1, "ended", 50, 100);
}

TEST_F(TableViewFixture, WithoutSelectedModeThePressedLookShowsOnlyDuringAStillPress) {
    auto view = list(20, {{"default", "Widgets/empty.png"},
                          {"over", "Widgets/full.png"},
                          {"bgWidth", 300},
                          {"bgHeight", 60}});
    const auto row = view->rows().front();
    ASSERT_TRUE(row->hasPressedLook());
    EXPECT_FALSE(row->looks().pressed->isVisible());
    EXPECT_TRUE(row->looks().normal->isVisible());
    // A still press: the pressed look after 100 ms, gone at the release.
    app.touch(1, "began", 50, 30);
    // The delay is 100 ms: 84 is too early, and 33 more make 117.
    app.advance(84);
    EXPECT_FALSE(row->showsPressed());
    app.advance(33);
    EXPECT_TRUE(row->showsPressed());
    EXPECT_TRUE(row->looks().pressed->isVisible());
    EXPECT_FALSE(row->looks().normal->isVisible());
    app.touch(1, "ended", 50, 30);
    EXPECT_FALSE(row->showsPressed());
    EXPECT_EQ(released.size(), 1u);
    // A quick tap shows nothing; a press that moves shows nothing.
    app.touch(1, "began", 50, 30);
    app.advance(50);
    // The release has to cancel the pending look, or it would appear during the 200 ms that follow
    // with no finger on the row.
    app.touch(1, "ended", 50, 30);
    app.advance(200);
    EXPECT_FALSE(row->showsPressed());
    app.touch(1, "began", 50, 30);
    app.advance(50);
    // One unit of movement is enough to cancel the pending look, although a release that close
    // would still count as a tap.
    app.touch(1, "moved", 50, 31);
    app.advance(200);
    EXPECT_FALSE(row->showsPressed());
    app.touch(1, "ended", 50, 31);
    EXPECT_FALSE(row->showsPressed());
}

TEST_F(TableViewFixture, InSelectedModeATappedRowKeepsThePressedLook) {
    auto view = list(20, {{"default", "Widgets/empty.png"},
                          {"over", "Widgets/full.png"},
                          {"bgWidth", 300},
                          {"bgHeight", 60}});
    view->enableSelected();
    EXPECT_TRUE(module->selectedMode());
    // This copy of the list keeps the row objects in their first order, so they can be followed
    // after scrolling has rearranged the pool. At rest, y 30, 90 and 150 hit the first, second and
    // third of them.
    const auto rows = view->rows();
    // A quick first tap, while no row holds the highlight, highlights nothing.
    app.tap(50, 90);
    EXPECT_FALSE(rows[1]->showsPressed());
    EXPECT_EQ(module->highlightedRow(), nullptr);
    // A still press highlights, and the look stays after the release.
    app.touch(1, "began", 50, 30);
    // Longer than the 100 ms delay, so the pressed look is on when the finger lifts. From then on
    // a row holds the highlight, which is what lets quick taps move it.
    app.advance(120);
    app.touch(1, "ended", 50, 30);
    EXPECT_TRUE(rows[0]->showsPressed());
    // Quick taps now move the highlight.
    app.tap(50, 90);
    EXPECT_TRUE(rows[1]->showsPressed());
    EXPECT_FALSE(rows[0]->showsPressed());
    app.tap(50, 150);
    EXPECT_TRUE(rows[2]->showsPressed());
    EXPECT_FALSE(rows[1]->showsPressed());
    EXPECT_EQ(module->highlightedRow(), rows[2]);
    // The highlight stays with the row object when it is refilled.
    drag(50, 250, {-150, -150});
    app.advance(2000);
    EXPECT_TRUE(rows[2]->showsPressed());
    EXPECT_NE(rows[2]->id(), 3u);
}

TEST_F(TableViewFixture, ScrollToTweensTheContentWithinItsEnds) {
    struct Case {
        double y, offset;
    };
    // The target is a distance from the top, so 300 becomes an offset of -300. It is held between
    // the ends: 5000 stops at -948 and -50 at 0, while yVal keeps the number that was asked for.
    for (const Case c : {Case{300, -300}, Case{5000, -948}, Case{-50, 0}, Case{500, -500}}) {
        SCOPED_TRACE(c.y);
        auto view = list(20);
        view->scrollTo(c.y);
        EXPECT_EQ(view->yVal, std::optional<double>(c.y));
        for (int frame = 0; frame < 30; ++frame) {
            app.stepFrame();
            // Checked after each frame, because the pool has to follow the tween along the way and
            // not just at its end.
            expectPoolInPlace(*view);
        }
        EXPECT_DOUBLE_EQ(offset(*view), c.offset);
        view->cleanUp();
    }
    // At once without a time; back to the top by default.
    auto view = list(10000);
    // The jump lands on item 5001, since 5000 rows of 60 come before it. The pool has to be around
    // it at once, with no frame in between.
    view->scrollTo(300000, 0);
    EXPECT_DOUBLE_EQ(offset(*view), -300000);
    expectPoolInPlace(*view);
    view->scrollTo();
    app.advance(450);
    EXPECT_DOUBLE_EQ(offset(*view), 0);
    expectPoolInPlace(*view);
    // An empty list does nothing.
    auto empty = list(0);
    empty->scrollTo(100);
    EXPECT_FALSE(empty->yVal.has_value());
    EXPECT_TRUE(empty->rows().empty());
}

TEST_F(TableViewFixture, ScrollToStopsMomentum) {
    auto view = list(40);
    drag(50, 200, {-30}, 0);
    // The momentum is running by now. If it went on beside the tween, the list would not end at
    // exactly -120.
    app.stepFrame();
    view->scrollTo(120);
    EXPECT_DOUBLE_EQ(module->velocity(), 0);
    app.advance(600);
    EXPECT_DOUBLE_EQ(offset(*view), -120);
}

TEST_F(TableViewFixture, CategoriesGroupTheRowsUnderPinnedHeaders) {
    auto rows = Table::make();
    const std::pair<const char*, const char*> entries[] = {
        {"apple", "fruit"}, {"pear", "fruit"}, {"leek", "veg"}, {"fig", "fruit"}, {"kale", "veg"},
        {"nut1", "nut"},    {"nut2", "nut"},   {"nut3", "nut"},
    };
    for (const auto& [name, kind] : entries) rows->append(Table::of({{"name", name}, {"kind", kind}}));
    // The order names one category. The others are added to this same table in the order in which
    // the data first mentions them, so the caller's list grows to three.
    auto order = Table::list({"veg"});
    auto view = module->newList(Table::of(
        {{"data", rows}, {"cat", "kind"}, {"order", order}, {"callback", rectangles()}}));
    EXPECT_EQ(order->length(), 3u);
    EXPECT_EQ(order->at(2), Value("fruit"));
    EXPECT_EQ(order->at(3), Value("nut"));
    std::vector<std::string> layout;
    for (const auto& item : view->itemData) {
        // A header's data is its category name and not a table, so the table pointer is used for
        // data rows alone.
        const auto table = item.objectData.toTable();
        layout.push_back((item.isHeader() ? "# " + item.objectData.describe()
                                          : table->stringOr("name", "?")) +
                         "@" + gv::formatNumber(item.yInit));
    }
    // Headers are 24 high and rows 60. Rows keep their data order within a category, so fig
    // follows pear although leek stands between them in the data. The total is 3 * 24 + 8 * 60 =
    // 552.
    EXPECT_EQ(layout, (std::vector<std::string>{"# veg@0", "leek@24", "kale@84", "# fruit@144",
                                                "apple@168", "pear@228", "fig@288", "# nut@348",
                                                "nut1@372", "nut2@432", "nut3@492"}));
    EXPECT_DOUBLE_EQ(view->contentLength(), 552);
    ASSERT_EQ(view->c.size(), 3u);
    // A header shows its category in the bold system font at 14.
    const auto header = view->rows().front()->content();
    const auto* group = dynamic_cast<const platform::Group*>(header.get());
    ASSERT_NE(group, nullptr);
    const auto text = std::dynamic_pointer_cast<platform::Text>(group->child(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "veg");
    EXPECT_EQ(text->font(), platform::kSystemFontBold);
    EXPECT_DOUBLE_EQ(text->fontSize(), 14);
    EXPECT_TRUE(view->rows().front()->showsHeader());
    EXPECT_FALSE(view->rows()[1]->showsHeader());
}

TEST_F(TableViewFixture, TheCurrentSectionsHeaderIsPinnedAndPushedUpByTheNext) {
    auto rows = Table::make();
    for (int i = 0; i < 30; ++i) {
        rows->append(Table::of({{"name", i}, {"kind", i < 10 ? "a" : (i < 20 ? "b" : "c")}}));
    }
    auto view = module->newList(Table::of({{"data", rows}, {"cat", "kind"}, {"callback", rectangles()}}));
    // 33 items; the pool is counted with the header height.
    EXPECT_EQ(view->numRender, 13u);
    const auto pinned = [&](int k) { return view->c[static_cast<std::size_t>(k)]->isVisible(); };
    // Header b stands at 24 + 600 = 624 in the content.
    ASSERT_DOUBLE_EQ(view->headerOffsets[1], 624);
    struct Stop {
        double offset;  // reached by dragging
        int shown;      // the pinned header shown, -1 for none
        double y;
    };
    // One touch serves all the stops and is not lifted in between, so neither momentum nor a
    // spring-back can move the list off a stop.
    app.touch(1, "began", 50, 100);
    double finger = 100;
    // A pinned header is 24 high. At -590 its lower edge is at 614 in the content, still above
    // header b at 624. At -614 it would reach 638, 14 too far, so it is pushed up to -14. At -624
    // header b has reached the top and takes over.
    for (const Stop s : {Stop{-30, 0, 0}, Stop{-590, 0, 0}, Stop{-614, 0, -14}, Stop{-624, 1, 0},
                         Stop{-700, 1, 0}}) {
        SCOPED_TRACE(s.offset);
        while (offset(*view) > s.offset) {
            // Both numbers are negative, so the larger one is the shorter step. To get from 0 to
            // -30 the finger moves 20 and then 10, which lands exactly on the stop.
            const double step = std::max(-20.0, s.offset - offset(*view));
            finger += step;
            app.touch(1, "moved", 50, finger);
            expectPoolInPlace(*view);
        }
        app.stepFrame();
        ASSERT_DOUBLE_EQ(offset(*view), s.offset);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(pinned(k), k == s.shown) << k;
        if (s.shown >= 0) {
            EXPECT_DOUBLE_EQ(view->c[static_cast<std::size_t>(s.shown)]->y(), s.y);
        }
    }
    app.touch(1, "ended", 50, finger);
    // Pulled down past the top, no header is pinned.
    view->scrollTo(0, 0);
    drag(50, 100, {60});
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(pinned(k)) << k;
}

TEST_F(TableViewFixture, ADataRowWithoutItsCategoryIsAnError) {
    // The first row is complete, so the error has to find the second; it counts rows from 1.
    auto rows = Table::list({Table::of({{"kind", "a"}}), Table::of({{"name", "x"}})});
    EXPECT_EQ(widget_fixtures::errorOf([&] {
                  module->newList(Table::of({{"data", rows}, {"cat", "kind"}}));
              }),
              "ERROR : GVTableView : newList - data row 2 has no category under \"kind\"");
}

TEST_F(TableViewFixture, ANewListStopsThePreviousOnesMomentumAndSpringBack) {
    auto first = list(40);
    drag(50, 200, {-30}, 0);
    app.stepFrame();
    // Proves that the first list is still moving when the second one is made; otherwise the
    // unchanged offset below would prove nothing.
    ASSERT_LT(module->velocity(), 0);
    auto second = list(5);
    const double held = offset(*first);
    app.advance(500);
    EXPECT_DOUBLE_EQ(offset(*first), held);

    auto pulled = list(20);
    drag(50, 40, {100});
    app.stepFrame();
    app.advance(100);
    list(5);
    const double where = offset(*pulled);
    app.advance(500);
    EXPECT_DOUBLE_EQ(offset(*pulled), where);
    // Above 0 means the spring-back was stopped midway and had not simply finished.
    EXPECT_GT(where, 0);
}

TEST_F(TableViewFixture, RefillingReplacesExactlyTheContent) {
    auto view = list(20, {{"default", "Widgets/empty.png"},
                          {"over", "Widgets/full.png"},
                          {"bgWidth", 300},
                          {"bgHeight", 60},
                          {"backgroundColor", Table::list({20, 30, 40})}});
    const auto row = view->rows().front();
    // Background, normal look, pressed look and content, in drawing order with the content on top.
    ASSERT_EQ(row->numChildren(), 4u);
    const auto content = row->content();
    EXPECT_EQ(row->child(1), row->looks().background);
    EXPECT_EQ(row->child(4), content);
    // 140 units are past the point where the top row is recycled, so the row held above is now the
    // last one. It keeps its looks and swaps its content; a leftover old content would make five
    // children.
    drag(50, 200, {-70, -70});
    ASSERT_EQ(view->rows().back(), row);
    EXPECT_EQ(row->numChildren(), 4u);
    EXPECT_TRUE(content->isRemoved());
    EXPECT_EQ(row->child(2), row->looks().normal);
    EXPECT_EQ(row->child(3), row->looks().pressed);
    EXPECT_EQ(row->child(4), row->content());
}

TEST_F(TableViewFixture, ACallbackThatMakesNoDisplayObjectIsAnError) {
    // The first rows are filled while the list is being built, so the error comes out of newList
    // itself and names the first item.
    EXPECT_EQ(widget_fixtures::errorOf([&] {
                  module->newList(Table::of({{"data", data(3)}, {"callback", function([](const gv::Args&) {
                                                 return Value("row");
                                             })}}));
              }),
              "ERROR : GVTableView : render - the callback returned \"row\" for the data row "
              "\"Item 1\", expected a display object");
    EXPECT_EQ(widget_fixtures::errorOf([&] { module->newList(Table::make()); }),
              "ERROR : GVTableView : newList - the option data is required (a list of data rows)");
}

TEST_F(TableViewFixture, AFrameOfNoTimeLeavesTheVelocity) {
    auto view = list(40);
    app.touch(1, "began", 50, 200);
    app.stepFrame();
    app.touch(1, "moved", 50, 180);
    app.stepFrame();
    const double velocity = module->velocity();
    ASSERT_LT(velocity, 0);
    // Velocity is a distance over the time between frames. With no time in between the division
    // would have no finite result, so such a frame has to leave the last value standing.
    app.runtime().runFrame();  // the same time again
    EXPECT_DOUBLE_EQ(module->velocity(), velocity);
    app.touch(1, "ended", 50, 180);
    EXPECT_TRUE(std::isfinite(module->velocity()));
}

TEST_F(TableViewFixture, CleanUpRemovesTheRowsAndStopsEverything) {
    auto view = list(40);
    const auto base = frameListeners();
    drag(50, 200, {-30}, 0);
    app.stepFrame();
    // Called while momentum is running, so it has to detach that handler as well as remove the
    // rows. The offset can still be read afterwards.
    view->cleanUp();
    EXPECT_EQ(view->numChildren(), 0u);
    EXPECT_EQ(frameListeners(), base);
    const double held = offset(*view);
    app.advance(300);
    EXPECT_DOUBLE_EQ(offset(*view), held);
}

TEST_F(TableViewFixture, TheDefaultContentIsTheRowsTextInWhite) {
    auto view = module->newList(Table::of({{"data", data(3)}}));
    const auto text = std::dynamic_pointer_cast<platform::Text>(view->rows()[1]->content());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Item 2");
    EXPECT_EQ(text->font(), platform::kSystemFontBold);
    EXPECT_DOUBLE_EQ(text->fontSize(), 16);
    // The text is placed by its middle, so half its width plus 20 puts its left edge about 20 from
    // the row's edge. Rounding down keeps the position whole.
    EXPECT_DOUBLE_EQ(text->x(), std::floor(text->width() / 2) + 20);
    EXPECT_DOUBLE_EQ(text->y(), 24);
    EXPECT_TRUE(gv::GVTableView::in_table("Item 3", Table::list({"Item 1", "Item 3"})));
    EXPECT_FALSE(gv::GVTableView::in_table("Item 4", Table::list({"Item 1", "Item 3"})));
}

TEST_F(TableViewFixture, ATableViewMidScroll) {
    app.enableDisplay(960, 640);
    // The remainders keep red within 40 to 239 and green within 51 to 200, so both fit a byte.
    // Item 1 gives 77 and 177, item 2 gives 114 and 154, so neighbouring rows can be told apart.
    const auto colour = [](double index) {
        return widget_fixtures::Pixel{static_cast<std::uint8_t>(40 + int(index) * 37 % 200),
                                      static_cast<std::uint8_t>(200 - int(index) * 23 % 150), 120,
                                      255};
    };
    auto view = module->newList(Table::of(
        {{"data", data(30)},
         {"offsetX", 90},
         {"callback", function([&](const gv::Args& args) {
              auto row = platform::display::newGroup();
              const std::string name = gv::arg(args, 0).asString();
              // Drops the five characters of "Item " and keeps the number. It equals the row's id,
              // which is how the check below knows the colour to expect.
              const double index = std::stod(name.substr(5));
              auto plate = platform::display::newRect(row, 90, 2, 300, 56);
              const auto c = colour(index);
              plate->setFillColour(c[0], c[1], c[2], 255);
              platform::TextOptions text;
              text.text = name;
              text.font = platform::kSystemFontBold;
              text.fontSize = 16;
              auto label = platform::display::newText(row, text);
              label->setPosition(160, 30);
              return Value(row);
          })}}));
    view->scrollTo(400);
    // 150 of the 400 ms have passed, so the list is caught between its start and its target, as
    // the two assertions confirm.
    app.advance(150);
    const double o = offset(*view);
    ASSERT_LT(o, -100);
    ASSERT_GT(o, -400);
    const auto file = app.writeFrame("table-view.png");
    SCOPED_TRACE(file.string());
    app.drawFrame();
    for (const auto& row : view->rows()) {
        // The view's top margin, the offset, the row's place in the content and half a row of 60
        // give the row's middle on the stage. Rows whose middle is off the stage have no pixel to
        // read. Those in the margins are checked too, as they are drawn there as well.
        const double y = 20 + o + row->y() + 30;
        if (y < 0 || y > 320) continue;
        EXPECT_TRUE(widget_fixtures::near(app.pixelAt(360, y), colour(static_cast<double>(row->id())))) << row->id();
    }
    // Left of the plates, which start further right, the stage stays black.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(60, 160), widget_fixtures::Pixel{0, 0, 0, 255}));
}
