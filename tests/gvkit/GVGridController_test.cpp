/*
 * Checks how a grid fills a 480 x 320 screen with cells that repeat a table of image descriptions.
 * A test makes a grid through GridWorld; construction already creates the first cells and buffers
 * their neighbours, so state such as the random seed has to be set before it. Later steps move the
 * group and call update, which creates buffered cells that meet the screen, drops those that left
 * it and refills the buffer. The results are read back as sets of "column,row" texts, from the
 * items' positions or from the buffered parameters.
 */
#include "gvkit/GVGridController.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gvkit/GridPlaceholder.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using gv::GridController;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::EventLog;
using testing_support::TestApp;

namespace {

using Cells = std::set<std::string>;

// The column comes first here, while the image tables are lists of rows; table(2, 3, ...)
// therefore has image cells "1,1" to "3,2".
std::string cellText(std::int64_t column, std::int64_t row) {
    return std::to_string(column) + "," + std::to_string(row);
}

// An image builder: a rectangle of the given size.
Value rectangles(double width, double height) {
    // The function builds a new rectangle on every call, so cells that share one description still
    // get display objects of their own. The size is captured by value because the function
    // outlives this call.
    return Value(gv::makeFunction(
        [=](const gv::Args&) { return Value(platform::Rect::create(width, height)); }));
}

gv::TablePtr imageCell(double width, double height) {
    return Table::of({{"image", rectangles(width, height)}});
}

// A table of rows x columns cells, every one the same description.
gv::TablePtr table(int rows, int columns, const gv::TablePtr& description) {
    auto images = Table::make();
    for (int r = 0; r < rows; ++r) {
        auto row = Table::make();
        for (int c = 0; c < columns; ++c) row->append(description);
        images->append(row);
    }
    return images;
}

// The test screen is 480 x 320 at the origin.
struct GridWorld {
    // Members are initialised in the order of declaration, and events reads app.runtime(), so app
    // has to stay first. The module is loaded in the constructor's body, after all the members
    // exist.
    TestApp app;
    std::shared_ptr<gv::GVGridController> module;
    platform::GroupPtr group = platform::display::newGroup();
    EventLog events{app.runtime(), "stage"};

    GridWorld() {
        // As at start-up: the style factory, which makes the cells' images, is there already.
        platform::require("gvkit.GVStyle");
        module = platform::requireAs<gv::GVGridController>("gvkit.GVGridController");
    }

    gv::GridControllerPtr grid(gv::TablePtr options) {
        // Writes into the caller's own table. A test that keeps its pointer can therefore see what
        // the grid fills in, and one that needs a missing group has to call the module directly.
        options->set("group", Value(group));
        return module->newGridController(options);
    }
    // Cells of 100 x 100 from a 2 x 2 table of images.
    gv::GridControllerPtr small(const Value& loops) {
        return grid(Table::of({{"images", table(2, 2, imageCell(100, 100))},
                               {"width", 100},
                               {"height", 100},
                               {"loops", loops}}));
    }
};

// The cells that have items, by the index under each item.
Cells created(const GridController& grid) {
    Cells cells;
    for (const auto& item : grid.items()) {
        // The cell is worked out from where the item sits, not from the cell it was made for. With
        // an offset image the two differ: an item of cell (1, 1) moved 400 to the right is listed
        // as "2,1".
        const auto i = grid.indexForPosition(item->x(), item->y());
        cells.insert(cellText(i.column, i.row));
    }
    return cells;
}

Cells buffered(const GridController& grid) {
    // A set forgets order and duplicates, so comparisons with it show which cells wait but not how
    // often or in what sequence.
    Cells cells;
    for (const auto& params : grid.itemParamsBuffer()) {
        cells.insert(cellText(static_cast<std::int64_t>(params->numberOr("column", 0)),
                              static_cast<std::int64_t>(params->numberOr("row", 0))));
    }
    return cells;
}

}  // namespace

// No width or height is given, so the 320 x 480 cell size has to come from the image itself, which
// the last two checks confirm.
TEST(GVGridController, IndexesAndCentres) {
    GridWorld w;
    const auto grid = w.grid(Table::of({{"images", table(1, 1, imageCell(320, 480))}}));
    struct Case {
        double x, y;
        std::int64_t column, row;
    };
    // The expected index is floor(x / 320) + 1, and likewise with 480 for y: a cell owns its left
    // and top edges but not its right and bottom ones. For x = -641 that is floor(-2.003) + 1 =
    // -2; rounding towards zero would give -1.
    const Case cases[] = {
        {-1, 0, 0, 1}, {320, 479, 2, 1}, {0, 0, 1, 1}, {319.9, 480, 1, 2}, {-641, -1, -2, 0},
    };
    for (const auto& c : cases) {
        const auto i = grid->indexForPosition(c.x, c.y);
        EXPECT_EQ(cellText(i.column, i.row), cellText(c.column, c.row)) << c.x << ", " << c.y;
    }
    // Centres lie half a cell back from the far edge: (2 - 0.5) * 320 = 480 and (3 - 0.5) * 480 =
    // 1200.
    const auto centre = grid->positionForIndex(2, 3);
    EXPECT_EQ(centre.x, 480);
    EXPECT_EQ(centre.y, 1200);
    EXPECT_EQ(grid->maxWidth(), 320);
    EXPECT_EQ(grid->maxHeight(), 480);
}

TEST(GVGridController, ImageIndexesWrapOnALoopingAxis) {
    struct Case {
        const char* what;
        Value loops;
        std::int64_t column;
        std::optional<std::int64_t> imageColumn;
        std::optional<std::int64_t> imageRow;  // for row 5 of 2
    };
    // The table has 3 columns and 2 rows. A looping column maps to ((column - 1) mod 3) + 1 with a
    // remainder that is never negative: -7 gives -8 mod 3 = 1, hence 2. Row 5 gives 4 mod 2 = 0,
    // hence 1. An axis that does not loop has no image index outside its table, whatever the other
    // axis does.
    const Case cases[] = {
        {"column 0 loops to 3", true, 0, 3, 1},
        {"column -3 loops to 3", true, -3, 3, 1},
        {"column 3 is 3", true, 3, 3, 1},
        {"column 4 loops to 1", true, 4, 1, 1},
        {"column -7 loops to 2", true, -7, 2, 1},
        {"column 0 has none without looping", false, 0, std::nullopt, std::nullopt},
        {"column 4 has none without looping", false, 4, std::nullopt, std::nullopt},
        {"x only: column 4 loops, row 5 has none", Table::of({{"x", true}}), 4, 1, std::nullopt},
        {"y only: column 4 has none, row 5 loops", Table::of({{"y", true}}), 4, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridWorld w;
        const auto grid =
            w.grid(Table::of({{"images", table(2, 3, imageCell(10, 10))}, {"loops", c.loops}}));
        const auto [imageColumn, imageRow] = grid->imageIndexForIndex(c.column, 5);
        EXPECT_EQ(imageColumn, c.imageColumn);
        EXPECT_EQ(imageRow, c.imageRow);
        // A cell without an image index is never buffered.
        grid->clearBuffer();
        // Construction can leave cells waiting, so the buffer was emptied first and the count now
        // shows this one call. Both axes need an image index; one alone is not enough.
        grid->addBufferParamsForColumnRow(c.column, 5);
        EXPECT_EQ(grid->itemParamsBuffer().size(), c.imageColumn && c.imageRow ? 1u : 0u);
    }
    GridWorld w;
    const auto grid = w.grid(Table::of(
        {{"images", table(1, 1, imageCell(10, 10))}, {"loops", Table::of({{"x", true}})}}));
    // The pair is (x, y), and an axis left out of the loops table counts as not looping.
    EXPECT_EQ(grid->getLoops(), std::make_pair(true, false));
}

TEST(GVGridController, LoadingAnAreaBuffersTheCellsThatOverlapIt) {
    struct Case {
        double x, y;
        Cells cells;
    };
    // The area is as large as the screen and starts at the given corner. From x = 200 it reaches
    // 680 and so overlaps column 3, which starts at 640; from 160 it ends at 640 and does not.
    // From (-10, 470) it spans x -10 to 470 and y 470 to 790, which gives columns 0 to 2 and rows
    // 1 and 2.
    const Case cases[] = {
        {200, 0, {"1,1", "2,1", "3,1"}},
        // Cell 3 starts exactly at the area's far edge.
        {160, 0, {"1,1", "2,1"}},
        {-10, 470, {"0,1", "1,1", "2,1", "0,2", "1,2", "2,2"}},
    };
    for (const auto& c : cases) {
        GridWorld w;
        const auto grid = w.grid(Table::of({{"images", table(1, 1, imageCell(320, 480))}}));
        grid->finish();  // occupied cells are never buffered
        grid->loadCoordinate(c.x, c.y);
        // The sets must match exactly, so this also needs finish() to leave nothing in the buffer:
        // a leftover from construction such as "1,2" would show up in the first case.
        EXPECT_EQ(buffered(*grid), c.cells) << c.x << ", " << c.y;
    }
}

TEST(GVGridController, ConstructionCreatesTheFirstAreaAndTheNextUpdateTheTouchingCells) {
    GridWorld w;
    // The pointer is kept because the grid writes the missing width, height and loops into this
    // same table.
    const auto options = Table::of({{"images", table(1, 1, imageCell(320, 480))}});
    const auto grid = w.grid(options);
    // Completed in place.
    EXPECT_EQ(options->numberOr("width", 0), 320);
    EXPECT_EQ(options->numberOr("height", 0), 480);
    EXPECT_EQ(options->get("loops"), Value(true));
    EXPECT_EQ(created(*grid), (Cells{"1,1", "2,1"}));
    EXPECT_EQ(w.group->numChildren(), 2u);
    EXPECT_EQ(w.events.field("phase"), (std::vector<std::string>{"add", "add"}));
    // Construction counts as the first tick, so the first explicit update brings the count to 2.
    EXPECT_EQ(grid->tick(), 1);
    // The block and its ring wait in the buffer.
    EXPECT_EQ(buffered(*grid),
              (Cells{"0,1", "3,1", "1,2", "2,2", "1,0", "2,0", "0,2", "0,0", "3,2", "3,0"}));

    // Cells touching the screen's left and top edges count as meeting it.
    grid->update(50);
    EXPECT_EQ(grid->tick(), 2);  // an argument is ignored
    // Of the ten waiting cells, four touch the screen: column 0 ends at x = 0 and row 0 ends at y
    // = 0. Column 3 starts at 640 and row 2 at 480, beyond the 480 x 320 screen, so they are not
    // created.
    EXPECT_EQ(created(*grid), (Cells{"0,0", "1,0", "2,0", "0,1", "1,1", "2,1"}));
    EXPECT_EQ(grid->occupiedCellCount(), 6u);
    EXPECT_EQ(*grid->minCol(), 0);
    EXPECT_EQ(*grid->maxCol(), 2);
}

// One update only creates cells that an earlier step had buffered. Columns 1 to 5 cover the screen
// at first and column 6 is in their ring, so it is created after the move, while column 7 is on
// screen but only enters the buffer now. With x alone looping, corner "1,1" is buffered but "8,1"
// is not, although column 8 would have an image.
TEST(GVGridController, BufferRulesAtTheEdgesOfABoundedTable) {
    struct Case {
        const char* what;
        Value loops;
        Cells created;
        Cells buffered;
    };
    // A 2 x 2 table of 100-unit cells, the group moved by (-150, -150): the screen then covers
    // columns 2 to 7 and rows 2 to 5.
    const Case cases[] = {
        {"neither axis loops", false, {"2,2"}, {"1,2", "2,1", "1,1"}},
        {"x loops: the block's row, the sides, no corner outside the table",
         Table::of({{"x", true}}),
         {"2,2", "3,2", "4,2", "5,2", "6,2"},
         {"7,2", "1,2", "8,2", "2,1", "3,1", "4,1", "5,1", "6,1", "7,1", "1,1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridWorld w;
        const auto grid = w.small(c.loops);
        // The move carries column 1 and row 1, which span 0 to 100, wholly off the screen. Being
        // inside the table they return to the buffer, ready to be created again.
        w.group->setPosition(-150, -150);
        grid->update();
        EXPECT_EQ(created(*grid), c.created);
        EXPECT_EQ(buffered(*grid), c.buffered);
    }
}

TEST(GVGridController, ABoundedGridStaysInsideItsTable) {
    GridWorld w;
    const auto grid = w.small(false);
    std::set<std::string> everCreated;
    // The listener is added after the grid is built, so the cells made by construction are not
    // recorded. The final set is complete only if all four cells are created again during the
    // walk.
    w.group->addEventListener("stage", Value(gv::makeProcedure([&](const gv::Args& a) {
                                  const auto e = gv::arg(a, 0).toTable();
                                  if (e->stringOr("phase", "") != "add") return;
                                  const auto item =
                                      e->get("item").toObject<platform::DisplayObject>();
                                  // The images here have no offset, so the position gives the
                                  // item's own cell.
                                  const auto i = grid->indexForPosition(item->x(), item->y());
                                  everCreated.insert(cellText(i.column, i.row));
                              })));
    // Wander about the table and far beyond it.
    for (int step = 0; step < 200; ++step) {
        // The group goes 700 units left and then 900 right, while every 50 steps take it 125 up
        // and 150 down. The 200-unit table thus leaves past the left edge and comes back, ending
        // at x = 200.
        w.group->translate(step < 100 ? -7 : 9, step % 50 < 25 ? -5 : 6);
        grid->update();
        for (const auto& params : grid->itemParamsBuffer()) {
            const double c = params->numberOr("column", 0), r = params->numberOr("row", 0);
            // The buffer is checked as well as the created items, since a stray waiting cell would
            // be created only later. The assertion ends the test at the first one instead of
            // repeating the message for many steps.
            ASSERT_TRUE(c >= 1 && c <= 2 && r >= 1 && r <= 2) << c << "," << r;
        }
    }
    EXPECT_EQ(everCreated, (Cells{"1,1", "1,2", "2,1", "2,2"}));
}

TEST(GVGridController, AZIndexOfOnePutsEachNewCellBelowTheEarlierOnes) {
    GridWorld w;
    // This is in the group before any cell, so it shows whether the cells go below what was
    // already there.
    const auto top = platform::display::newRect(w.group, 0, 0, 1, 1);
    std::vector<std::string> calls;
    gv::GridControllerPtr seen;
    const auto grid = w.grid(Table::of({
        {"images", table(1, 1, imageCell(320, 480))},
        {"getZIndexForItem", gv::makeFunction([&](const gv::Args& a) {
             // The callback runs while the grid is being constructed, when the local variable grid
             // has no value yet. The argument is therefore kept and compared afterwards.
             seen = gv::arg(a, 0).toObject<GridController>();
             EXPECT_NE(gv::arg(a, 1).toObject<platform::DisplayObject>(), nullptr);
             calls.push_back(gv::arg(a, 2).describe() + "," + gv::arg(a, 3).describe());
             return Value(1);
         })},
    }));
    EXPECT_EQ(seen, grid);
    EXPECT_THAT(calls, ElementsAre("1,1", "2,1"));
    // The second cell is at the bottom, then the first, then what was there before.
    EXPECT_EQ(w.group->child(1)->x(), 480);
    EXPECT_EQ(w.group->child(2)->x(), 160);
    EXPECT_EQ(w.group->child(3), top);
}

TEST(GVGridController, OffsetsTakeTwoDrawsForEveryCell) {
    GridWorld w;
    auto images = Table::list({Table::list({
        imageCell(320, 480),
        Table::of({{"image", rectangles(320, 480)},
                   {"offsetX", 5},
                   {"offsetY", -3},
                   {"offsetXVariation", 10},
                   {"offsetYVariation", 20}}),
    })});
    // The seed has to be set before the grid is made, because construction already draws the
    // numbers for both visible cells.
    w.app.runtime().random().seed(7);
    platform::Random same(7);
    // The first cell has no variation but still uses up two numbers. Without skipping them, the
    // values predicted for the second cell would be those of the first.
    same.real();  // the first cell's two draws
    same.real();
    // The two initialisers run from left to right, so r1 is the draw for x and r2 the draw for y.
    const double r1 = same.real(), r2 = same.real();
    const auto grid = w.grid(Table::of({{"images", images}}));
    ASSERT_EQ(grid->items().size(), 2u);
    const auto second = grid->items()[0];  // the newest: cell (2, 1)
    // The position is centre + offset + draw * variation, with the variation added to one side
    // only and not spread around the offset. For x the centre is 1.5 * 320 = 480.
    EXPECT_DOUBLE_EQ(second->x(), 480 + 5 + r1 * 10);
    EXPECT_DOUBLE_EQ(second->y(), 240 - 3 + r2 * 20);
    const auto first = grid->items()[1];
    EXPECT_EQ(first->x(), 160);
    EXPECT_EQ(first->y(), 240);
}

TEST(GVGridController, CellsWithoutImagesArePlaceholdersThatLeaveByTheirCell) {
    GridWorld w;
    // The description has an offset but no image, and nothing in the options gives a size; the
    // cells are still expected to be 320 x 480.
    const auto grid = w.grid(Table::of({{"images", table(1, 1, Table::of({{"offsetX", 40}}))},
                                        {"loops", Table::of({{"x", true}})}}));
    ASSERT_EQ(grid->items().size(), 2u);
    // Placeholders are listed among the items but never join the display group, so code that walks
    // items() cannot count on a parent.
    EXPECT_EQ(w.group->numChildren(), 0u);
    const auto placeholder = std::dynamic_pointer_cast<gv::GridPlaceholder>(grid->items()[1]);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->x(), 160);  // the centre, without the offset
    EXPECT_EQ(placeholder->y(), 240);
    EXPECT_EQ(placeholder->get("contentWidth"), Value(320));
    EXPECT_EQ(placeholder->get("contentHeight"), Value(480));
    EXPECT_EQ(placeholder->parent(), nullptr);

    // Cell (1, 1) spans x 0..320: it leaves once the group has moved it past the screen's left
    // edge, and its cell is free again.
    w.group->setX(-320);
    grid->update();
    EXPECT_TRUE(grid->getOccupiedForColumnRow(1, 1));  // touching still counts
    // One unit further and the cell's right edge is at 320 - 321 = -1, off the screen. Cell 2 now
    // spans -1 to 319 and cell 3 starts at 319, so these two remain.
    w.group->setX(-321);
    grid->update();
    EXPECT_FALSE(grid->getOccupiedForColumnRow(1, 1));
    EXPECT_EQ(created(*grid), (Cells{"2,1", "3,1"}));
}

TEST(GVGridController, OffsetsOfAnySizeNeverClearAnotherCell) {
    GridWorld w;
    // Each cell's image sits a cell and a quarter to the right of its own cell.
    const auto grid = w.grid(Table::of({{"images", table(1, 1,
                                                         Table::of({
                                                             {"image", rectangles(320, 480)},
                                                             {"offsetX", 400},
                                                         }))}}));
    ASSERT_EQ(grid->items().size(), 2u);
    const auto ofCellOne = grid->items()[1];
    EXPECT_EQ(ofCellOne->x(), 560);  // under cell (2, 1)
    // The item sits at x = 560, inside cell (2, 1), whose range is 320 to 640. Finding the cell to
    // free from the item's position would free the wrong one; it has to be the cell the item was
    // made for.
    grid->removeItemFromStage(ofCellOne);
    EXPECT_FALSE(grid->getOccupiedForColumnRow(1, 1));
    EXPECT_TRUE(grid->getOccupiedForColumnRow(2, 1));
    for (int i = 0; i < 5; ++i) {
        grid->update();
        // No cell ever has two items, and the occupancy matches the items.
        std::multiset<std::pair<double, double>> places;
        for (const auto& item : grid->items()) places.insert({item->x(), item->y()});
        // All the images share one offset without variation, so two items of the same cell would
        // have exactly equal positions and be counted twice.
        for (const auto& p : places) EXPECT_EQ(places.count(p), 1u) << p.first << ", " << p.second;
        EXPECT_EQ(grid->occupiedCellCount(), grid->items().size());
    }
}

TEST(GVGridController, OccupancyIsKeptOnlyForCellsWithItems) {
    GridWorld w;
    const auto grid = w.grid(
        Table::of({{"images", table(1, 1, imageCell(32, 32))}, {"width", 32}, {"height", 32}}));
    std::size_t largest = 0;
    // 200 frames at 8 units a frame carry the view across 50 cells each way.
    for (int frame = 0; frame < 200; ++frame) {
        w.group->translate(-8, -8);
        grid->update();
        // Checked in every frame, because an entry left behind by a departed cell would otherwise
        // add up unnoticed as the view moves on.
        ASSERT_EQ(grid->occupiedCellCount(), grid->items().size());
        largest = std::max(largest, grid->items().size());
    }
    // At most (480 / 32 + 2) x (320 / 32 + 2) cells meet the screen.
    EXPECT_LE(largest, 17u * 12u);
    // The first cell left long ago.
    EXPECT_FALSE(grid->getOccupiedForColumnRow(1, 1));
}

TEST(GVGridController, TheCallbackFormAsksForDimensionsAndDescriptions) {
    GridWorld w;
    std::vector<std::string> asked;
    gv::GridControllerPtr seen;
    const auto grid = w.grid(Table::of({
        {"getGridDimensions", gv::makeFunction([](const gv::Args&) {
             // The dimensions are given as columns, then rows.
             return Value(Table::list({3, 2}));
         })},
        {"getImageForCoordinates", gv::makeFunction([&](const gv::Args& a) {
             seen = gv::arg(a, 0).toObject<GridController>();
             asked.push_back(gv::arg(a, 1).describe() + "," + gv::arg(a, 2).describe());
             return Value(imageCell(320, 480));
         })},
    }));
    EXPECT_EQ(seen, grid);
    EXPECT_EQ(grid->columns(), 3);
    EXPECT_EQ(grid->rows(), 2);
    // The exact list shows that descriptions are asked for when a cell is created: the buffered
    // neighbours have not been asked about yet.
    EXPECT_THAT(asked, ElementsAre("1,1", "2,1"));
    w.group->setPosition(-700, -500);  // columns 3 and 4 (image columns 3 and 1), row 2
    // Two updates are needed. Cell (3, 2) was in the first ring and can be created at once, but
    // column 4 must first be buffered by one update and then created by the next. It is asked for
    // by its image index, so column 4 of 3 appears as "1,2".
    grid->update();
    grid->update();
    EXPECT_THAT(asked, testing::IsSupersetOf({"3,2", "1,2"}));
}

// A table of images is checked as a whole before any cell is made, so its errors name
// newGridController. A callback's missing description comes to light only when a cell is created,
// so that error names addItem. Image indexes in the messages count from 1, column first.
TEST(GVGridController, MalformedDescriptionsAreRefused) {
    const auto cell = imageCell(10, 10);
    const auto nothing = gv::makeFunction([](const gv::Args&) { return Value(); });
    struct Case {
        const char* what;
        gv::TablePtr options;
        std::string message;
    };
    const Case cases[] = {
        {"no rows", Table::of({{"images", Table::make()}}),
         "ERROR : GVGridController : newGridController - the cell description table has no rows"},
        {"no columns", Table::of({{"images", Table::list({Table::make()})}}),
         "ERROR : GVGridController : newGridController - the cell description table has no "
         "columns"},
        {"a shorter row",
         Table::of({{"images", Table::list({Table::list({cell, cell}), Table::list({cell})})}}),
         "ERROR : GVGridController : newGridController - no cell description for image index "
         "(column 2, row 2)"},
        {"a longer row",
         Table::of({{"images", Table::list({Table::list({cell}), Table::list({cell, cell})})}}),
         "ERROR : GVGridController : newGridController - row 2 has 2 descriptions, the first "
         "row 1"},
        {"a callback without a description",
         Table::of({{"getGridDimensions", gv::makeFunction([](const gv::Args&) {
                         return Value(Table::list({2, 2}));
                     })},
                    {"getImageForCoordinates", nothing}}),
         "ERROR : GVGridController : addItem - no cell description for image index (column 1, "
         "row 1)"},
        {"no columns from the callback",
         Table::of({{"getGridDimensions", gv::makeFunction([](const gv::Args&) {
                         return Value(Table::list({0, 2}));
                     })},
                    {"getImageForCoordinates", nothing}}),
         "ERROR : GVGridController : newGridController - the cell description table has no "
         "columns"},
        {"an image file that cannot be found",
         Table::of({{"images", table(1, 1,
                                     Table::of({{"image", Table::of({{"name", "missing.png"},
                                                                     {"width", 10},
                                                                     {"height", 10}})}}))}}),
         "ERROR : GVStyle : newImage - cant find image missing.png"},
        {"an image that makes nothing",
         Table::of({{"images", table(1, 1, Table::of({{"image", nothing}}))}}),
         "ERROR : GVGridController : addItem - the image of image index (column 1, row 1) made "
         "no display object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new world, so a construction that failed halfway leaves no cells or
        // group behind for the next one.
        GridWorld w;
        try {
            w.grid(c.options);
            ADD_FAILURE() << "expected an assertion";
        } catch (const gv::AssertionError& e) {
            // The expected text is a std::string, so this compares characters and not pointers.
            EXPECT_EQ(e.what(), c.message);
        }
    }
    GridWorld w;
    // Calls the module directly, because the helper grid() would add the group whose absence is to
    // be refused.
    EXPECT_THROW(w.module->newGridController(Table::of({{"images", table(1, 1, cell)}})),
                 gv::AssertionError);
}
