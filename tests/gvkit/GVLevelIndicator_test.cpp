/*
 * Exercises the discrete level indicator, a row of markers that each pair an empty image with a
 * full one, where a level of n shows the first n markers full. The fixture builds the list of
 * levels and reads the markers' state back, and the tests build indicators from option tables,
 * then check how levels are rounded and limited, how markers are spaced and what happens when an
 * image is lacking. The last test draws a frame and samples pixels along the row.
 */
#include "gvkit/GVLevelIndicator.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

struct LevelIndicatorFixture : widget_fixtures::WidgetFixture {
    std::shared_ptr<gv::GVLevelIndicator> module =
        platform::requireAs<gv::GVLevelIndicator>("gvkit.GVLevelIndicator");

    // The entries are built inside the loop, so a test can spoil one level without touching the
    // others.
    static TablePtr levels(int count) {
        auto list = Table::make();
        for (int i = 0; i < count; ++i) {
            list->append(Table::of(
                {{"emptyImage", picture("empty", 16, 16)}, {"fullImage", picture("full", 16, 16)}}));
        }
        return list;
    }
    // Besides collecting the flags, this fails the running test if a marker shows both of its
    // images or neither.
    static std::vector<bool> full(const gv::LevelIndicator& indicator) {
        std::vector<bool> out;
        for (const auto& marker : indicator.markers()) {
            EXPECT_NE(marker->fullImage()->isVisible(), marker->emptyImage()->isVisible());
            out.push_back(marker->isFull());
        }
        return out;
    }
};

}  // namespace

TEST_F(LevelIndicatorFixture, LevelsAreRoundedDownAndKeptWithinTheMarkers) {
    struct Case {
        double level;
        std::size_t full;
    };
    auto indicator = module->newDiscreteIndicator(Table::of({{"levels", levels(5)}}));
    // With no initialLevel the indicator starts at one full marker, not at none.
    EXPECT_EQ(full(*indicator), (std::vector<bool>{true, false, false, false, false}));
    for (const Case c : {Case{7, 5}, Case{-2, 0}, Case{3, 3}, Case{2.7, 2}, Case{0, 0},
                         Case{5, 5}, Case{0.99, 0}}) {
        SCOPED_TRACE(c.level);
        indicator->setLevel(c.level);
        EXPECT_EQ(indicator->level(), c.full);
        const auto shown = full(*indicator);
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], i < c.full) << i;
    }
    // The last case, 0.99, left the markers empty, so a full fifth marker can only come from this
    // direct call.
    indicator->markers()[4]->setFull(true);
    EXPECT_TRUE(indicator->markers()[4]->isFull());
}

TEST_F(LevelIndicatorFixture, MarkersStepByTheOffsetOrShareASpan) {
    struct Case {
        int count;
        TablePtr offset;
        double stepX, stepY;
    };
    // A width or height is shared over the gaps between markers: 90 over 4 markers gives 90 / 3 =
    // 30. One marker has no gap, so its step is 0. An x or y is the step itself, and in the last
    // case width wins over x: 50 / 1, not 7.
    const Case cases[] = {
        {4, Table::of({{"width", 90}}), 30, 0},
        {1, Table::of({{"width", 90}}), 0, 0},
        {3, Table::of({{"x", 20}, {"y", 5}}), 20, 5},
        {4, Table::of({{"x", 20}, {"height", 30}}), 20, 10},
        {2, Table::of({{"x", 7}, {"width", 50}, {"height", 10}}), 50, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto indicator = module->newDiscreteIndicator(
            Table::of({{"levels", levels(c.count)}, {"offset", c.offset}, {"initialLevel", 0}}));
        ASSERT_EQ(indicator->markers().size(), static_cast<std::size_t>(c.count));
        for (std::size_t i = 0; i < indicator->markers().size(); ++i) {
            EXPECT_DOUBLE_EQ(indicator->markers()[i]->x(), static_cast<double>(i) * c.stepX) << i;
            EXPECT_DOUBLE_EQ(indicator->markers()[i]->y(), static_cast<double>(i) * c.stepY) << i;
        }
        EXPECT_EQ(indicator->level(), 0u);
        indicator->removeSelf();
    }
}

TEST_F(LevelIndicatorFixture, AMarkerNeedsBothImages) {
    auto list = levels(2);
    // Tables count from 1, so this is the second marker, the one the error names as level 2.
    list->table(2)->set("fullImage", Table::make());
    EXPECT_EQ(widget_fixtures::errorOf([&] {
                  module->newDiscreteIndicator(Table::of({{"levels", list}}));
              }),
              "ERROR : GVLevelIndicator : newDiscreteIndicator - the fullImage of level 2 makes "
              "no image");
    EXPECT_TRUE(module->newDiscreteIndicator(nullptr)->markers().empty());
}

TEST_F(LevelIndicatorFixture, AnIndicatorAtThree) {
    app.enableDisplay(960, 640);
    auto indicator = module->newDiscreteIndicator(
        Table::of({{"levels", levels(5)}, {"offset", Table::of({{"width", 100}})}, {"initialLevel", 3}}));
    indicator->setPosition(190, 160);
    const auto file = app.writeFrame("level-indicator.png");
    SCOPED_TRACE(file.string());
    app.drawFrame();
    // A width of 100 over four gaps puts the markers 25 apart, at 190, 215, 240, 265 and 290, with
    // the first three full.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(widget_fixtures::near(app.pixelAt(190 + 25 * i, 160),
                                          i < 3 ? widget_fixtures::kFull : widget_fixtures::kEmpty))
            << i;
    }
    // Markers 16 wide and centred on 190 and 215 leave 198 to 207 uncovered, so this point shows
    // the black background.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(202.5, 160), widget_fixtures::Pixel{0, 0, 0, 255}));
}
