/*
 * Scrolls, flings, zooms and focuses large maps through simulated touches and frames, and checks
 * where the map ends up and what its callbacks were asked. Each test builds a map, attaches a
 * scroll view with equip() and then acts on the view, on the functions placed on the map or on the
 * module, which holds the fling and the callbacks. The start, moving and stop callbacks act as
 * gates whose answers can be changed during a test. Requested movement is read back from the
 * params table of the moving callback.
 */
#include "gvkit/GVBigMapScroll.hpp"

#include <gtest/gtest.h>

#include "../platform/display/Fixtures.hpp"
#include "MapScrollFixture.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Shape.hpp"

using gv::BigMapCallbacks;
using gv::BigMapScrollView;
using gv::GVBigMapScroll;
using gv::Table;
using gv::Value;

namespace {

// Callbacks that answer as told and count their calls.
struct Gate {
    bool answer = true;
    int calls = 0;
    // The function holds a pointer to this gate, so the gate must outlive whatever stores the
    // function. The answer is read at call time, which lets a test change it after the view was
    // built.
    gv::FunctionPtr function() {
        return gv::makeFunction([this](const gv::Args&) {
            ++calls;
            return Value(answer);
        });
    }
};

// Base classes are built before members, so the simulated world stands before the module is
// required below.
struct BigMapScroll : MapScrollWorld, ::testing::Test {
    std::shared_ptr<GVBigMapScroll> module =
        platform::requireAs<GVBigMapScroll>("gvkit.GVBigMapScroll");
    Gate start, moving, stop;
    // Kept as members because the module writes deltaX and deltaY into the moving table, and the
    // tests read them from there.
    gv::TablePtr startParams = Table::make(), movingParams = Table::make(),
                 stopParams = Table::make();

    // Filled by position: start, moving, stop, each followed by its params. The rows of the
    // callback check below use the same order.
    BigMapCallbacks gates() {
        return {Value(start.function()), Value(startParams),     Value(moving.function()),
                Value(movingParams),     Value(stop.function()), Value(stopParams)};
    }

    // Takes the callbacks and the greatest zoom first, as tests vary them most, and reorders them
    // for the module. A nil maxZoom means no upper limit.
    std::shared_ptr<BigMapScrollView> equip(const platform::GroupPtr& map,
                                            const BigMapCallbacks& callbacks = {},
                                            Value maxZoom = Value(),
                                            const gv::TablePtr& borders = window(),
                                            const gv::TablePtr& barOptions = nullptr) {
        return module->addMapScrolling(map, borders, barOptions, nullptr, maxZoom, callbacks);
    }

    // A fling of 0.5 units per ms to the right.
    void fling() {
        // The press lasts from 1000 to 1200 ms and covers 100 units, which gives the 0.5. The
        // speed counts from press to release, not from the last move.
        touch(1, "began", 100, 160, 1000);
        touch(1, "moved", 200, 160, 1100);
        touch(1, "ended", 200, 160, 1200);
    }
};

}  // namespace

// The checks run in the order start, stop, moving, although the fields are ordered start, moving,
// stop. The last two rows put two faults in one set of callbacks to pin this down.
TEST_F(BigMapScroll, ACallbackMustBeAFunctionAndItsParamsATable) {
    const auto f = Value(gv::makeProcedure([](const gv::Args&) {}));
    const auto t = Value(Table::make());
    struct Case {
        const char* name;
        BigMapCallbacks callbacks;
        const char* message;
    };
    // An empty pair of braces is nil. A pair that is nil in both places is accepted, so each of
    // the first six rows can fail only at the one pair it fills.
    const Case cases[] = {
        {"start not a function", {Value(3), t, {}, {}, {}, {}}, "onStartMoving must be a function"},
        {"start params missing", {f, {}, {}, {}, {}, {}}, "onStartMovingParams must be a table"},
        {"stop not a function",
         {{}, {}, {}, {}, Value("no"), t},
         "onStopMoving must be a function"},
        {"stop params a number",
         {{}, {}, {}, {}, f, Value(1)},
         "onStopMovingParams must be a table"},
        {"moving not a function", {{}, {}, Value(true), t, {}, {}}, "onMoving must be a function"},
        {"moving params missing", {{}, {}, f, {}, {}, {}}, "onMovingParams must be a table"},
        {"start is checked before moving",
         {Value(3), t, Value(3), t, {}, {}},
         "onStartMoving must be a function"},
        {"stop is checked before moving",
         {{}, {}, Value(3), t, Value(3), t},
         "onStopMoving must be a function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            equip(makeMap(0, 0, 960, 640), c.callbacks);
            // Reached only if the construction raised nothing; without it a missing check would
            // pass unnoticed.
            ADD_FAILURE() << "no assertion";
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A display object may serve as the params table.
    const auto map = makeMap(0, 0, 960, 640);
    EXPECT_NO_THROW(equip(map, {f, Value(map), f, Value(map), f, Value(map)}));
}

TEST_F(BigMapScroll, ConstructionPrintsTheMapsBoundsAndShowsGreyTracks) {
    const auto map = makeMap(-20, 10, 960, 640);
    app.clearPrinted();
    equip(map);
    // The far edges are position plus size: -20 + 960 = 940 and 10 + 640 = 650.
    EXPECT_EQ(app.printed(), (std::vector<std::string>{"Map Scroll", "xMin: -20", "yMin: 10",
                                                       "xMax: 940", "yMax: 650"}));
    for (const char* name : {"bottomBar", "sideBar"}) {
        const auto track = std::dynamic_pointer_cast<platform::Shape>(objectField(map, name));
        ASSERT_TRUE(track);
        EXPECT_TRUE(track->isVisible());
        EXPECT_DOUBLE_EQ(track->alpha(), 0.75);
        EXPECT_EQ(std::get<platform::Colour>(track->fill()), platform::Colour::grey(175));
    }
    const auto slider = std::dynamic_pointer_cast<platform::Shape>(objectField(map, "sideSlider"));
    EXPECT_EQ(std::get<platform::Colour>(slider->fill()), platform::Colour::grey(75));
    EXPECT_DOUBLE_EQ(slider->width(), 10);
    EXPECT_TRUE(map->property("barControl").truthy());
    EXPECT_TRUE(map->property("mapControl").truthy());
}

TEST_F(BigMapScroll, SlidersTakeTheirDragsFromTheStart) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map, {}, Value(), window(20, 20, 400, 260));
    const auto side = objectField(map, "sideSlider");
    // The window runs from 20 to 260, so it is 240 high and shows 240 / 640 = 0.375 of the map.
    // Moving the slider by 24 therefore moves the map by 24 / 0.375 = 64, in the opposite
    // direction.
    drag(side->x(), side->y(), side->x(), side->y() + 24);
    EXPECT_DOUBLE_EQ(view->yOffset(), -64);  // 24 over the proportion 240 / 640
}

// The deltas are written to the params before the callback answers, so they show what was asked
// for even when the map does not move. Touch drags, slider drags and focus steps must all pass
// this gate.
TEST_F(BigMapScroll, ARefusedStepLeavesTheMapWhereItIsButHearsEachRequestedDelta) {
    const auto map = makeMap(-1000, 0, 3000, 640);
    moving.answer = false;
    const auto view = equip(map, gates(), Value(), window(20, 20, 400, 260));
    drag(240, 160, 290, 150);
    EXPECT_DOUBLE_EQ(view->xOffset(), 0);
    EXPECT_DOUBLE_EQ(movingParams->numberOr("deltaX", 0), 50);
    EXPECT_DOUBLE_EQ(movingParams->numberOr("deltaY", 0), -10);
    // Slider drags and focus steps ask too.
    const auto side = objectField(map, "sideSlider");
    drag(side->x(), side->y(), side->x(), side->y() + 24);
    EXPECT_DOUBLE_EQ(movingParams->numberOr("deltaY", 0), -64);
    view->focusOnPoint(-10, 140);
    app.stepFrame();
    // The window's centre is (210, 140), so the point lies 220 to its left and level with it. A
    // focus move is split into 25 equal steps, and one frame asks for 220 / 25 = 8.8.
    EXPECT_DOUBLE_EQ(movingParams->numberOr("deltaX", 0), (210 + 10) / 25.0);
    EXPECT_DOUBLE_EQ(view->xOffset(), 0);
    EXPECT_DOUBLE_EQ(view->yOffset(), 0);

    // An agreeing callback hears the request before the clamp cuts it.
    moving.answer = true;
    // The map's left edge sits exactly on the window's, so any move to the right would uncover the
    // window. The callback still hears the full 50 while the clamp leaves the offset at 0.
    const auto edge = makeMap(20, 20, 960, 640);
    const auto other = equip(edge, gates(), Value(), window(20, 20, 400, 260));
    drag(240, 160, 290, 160);
    EXPECT_DOUBLE_EQ(movingParams->numberOr("deltaX", 0), 50);
    EXPECT_DOUBLE_EQ(other->xOffset(), 0);
}

// Both ways of ending a fling ask first: a new touch and falling below the stop speed. A refusal
// leaves the fling alive, and the slow fling asks again once per frame until it is allowed to end.
TEST_F(BigMapScroll, ARefusedStopKeepsTheFlingRunningAndItKeepsAsking) {
    const auto map = makeMap(-2000, -1000, 4480, 2320);
    stop.answer = false;
    equip(map, gates());
    fling();
    ASSERT_TRUE(module->isFlinging());
    touch(2, "began", 300, 100, 1300);  // asks, is refused
    EXPECT_TRUE(module->isFlinging());
    touch(2, "ended", 300, 100, 1300);

    double time = 2000;
    frameAt(time);
    // Sixty frames at 16 ms go well past the point where the fling becomes slow enough to stop, so
    // only the refusal keeps it alive.
    for (int frame = 0; frame < 60; ++frame) frameAt(time += 16);
    // Slowed below the stop speed after 38 moves; asked at every frame since.
    EXPECT_TRUE(module->isFlinging());
    const int asked = stop.calls;
    frameAt(time += 16);
    EXPECT_EQ(stop.calls, asked + 1);
    stop.answer = true;
    frameAt(time += 16);
    EXPECT_FALSE(module->isFlinging());
}

TEST_F(BigMapScroll, ARefusedStartMeansNoFling) {
    // The map reaches 2000 units beyond the window's left edge, which leaves room for a fling to
    // the right; at an edge the clamp would hide the result.
    const auto map = makeMap(-2000, -1000, 4480, 2320);
    start.answer = false;
    equip(map, gates());
    fling();
    EXPECT_EQ(start.calls, 1);
    EXPECT_FALSE(module->isFlinging());
    // A release in the millisecond of its press does not even ask.
    touch(1, "began", 100, 160, 3000);
    touch(1, "ended", 120, 160, 3000);
    // The count is still 1, so the release after 0 ms was dropped before the callback. A speed
    // over no time cannot be worked out.
    EXPECT_EQ(start.calls, 1);
    start.answer = true;
    fling();
    EXPECT_TRUE(module->isFlinging());
}

// The callbacks belong to the module and not to a view, so building a second view replaces those
// of the first. A map that was gated before then scrolls freely.
TEST_F(BigMapScroll, TheLatestConstructionsCallbacksServeEveryView) {
    const auto first = makeMap(0, 0, 960, 640);
    const auto view = equip(first, gates(), Value(), window(0, 0, 200, 320));
    const auto second = makeMap(240, 0, 960, 640);
    // The two windows do not overlap, so the drag from 150 to 100 falls in the first view alone.
    equip(second, {}, Value(), window(240, 0, 480, 320));
    EXPECT_TRUE(module->callbacks().onMoving.isNil());
    drag(150, 100, 100, 100);
    EXPECT_EQ(moving.calls, 0);
    EXPECT_DOUBLE_EQ(view->xOffset(), -50);
}

TEST_F(BigMapScroll, TheHitAreaNeverConsumesAndFirstHandsTouchesToTheMap) {
    PhaseLog beneath;
    auto under = platform::display::newRect(nullptr, 0, 0, 480, 320);
    under->addEventListener("touch", beneath.listener(false));
    const auto map = makeMap(0, 0, 960, 640);
    std::vector<std::string> order;
    // Stands in for a map that handles touches itself. The event is read from index 1, the second
    // argument, and the vector is captured by reference so the phases can be compared at the end.
    map->set("touch", Value(gv::makeFunction([&order](const gv::Args& args) {
                 order.push_back("map " + gv::arg(args, 1).asTable()->stringOr("phase", ""));
                 return Value(true);  // ignored
             })));
    const auto view = equip(map);
    // A false result means that nothing consumed the touch. The rectangle beneath must hear the
    // same three phases while the map still scrolls by -50.
    EXPECT_FALSE(touch(1, "began", 200, 100));
    touch(1, "moved", 150, 100);
    touch(1, "ended", 150, 100);
    EXPECT_EQ(beneath.phases, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(order, (std::vector<std::string>{"map began", "map moved", "map ended"}));
    EXPECT_DOUBLE_EQ(view->xOffset(), -50);
}

TEST_F(BigMapScroll, SetNewCenterPointPutsThePointAtTheCentreOfAWindowAtTheScreensCorner) {
    struct Case {
        const char* name;
        double screenLeft, screenTop;
        double x, y;
        double clampedX, clampedY;
        double mapX, mapY;
    };
    // The point is clamped half a window from the edges, to 240..720 across and 160..480 down. The
    // map's position is then 720 - x and 480 - y, plus the screen's corner: x = 500 gives 220, or
    // 180 when screenLeft is -40.
    const Case cases[] = {
        {"the top-left corner meets the screen's", 0, 0, 0, 0, 240, 160, 480, 320},
        {"the far corner", 0, 0, 2000, 2000, 720, 480, 0, 0},
        {"a point inside", 0, 0, 500, 300, 500, 300, 220, 180},
        {"a wider screen", -40, -10, 500, 300, 500, 300, 180, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gv::setGlobal("screenLeft", c.screenLeft);
        gv::setGlobal("screenTop", c.screenTop);
        const auto map = makeMap(0, 0, 960, 640);
        // A refusing callback makes the point: the map is moved anyway, so here the answer is not
        // a gate.
        moving.answer = false;
        const auto view = equip(map, gates());
        // An arbitrary marker: a delta written by the call would replace the 7.
        movingParams->set("deltaX", 7);
        const int calls = moving.calls;
        const auto point = Table::of({{"x", c.x}, {"y", c.y}});
        const auto result = callOperation(map, "setNewCenterPoint", {Value(point)});
        // The very table passed in is returned, with its x and y overwritten by the clamped
        // values. A caller that needs the original point must copy it first.
        EXPECT_EQ(result.toTable(), point);
        EXPECT_DOUBLE_EQ(point->numberOr("x", 0), c.clampedX);
        EXPECT_DOUBLE_EQ(point->numberOr("y", 0), c.clampedY);
        EXPECT_DOUBLE_EQ(map->x(), c.mapX);
        EXPECT_DOUBLE_EQ(map->y(), c.mapY);
        // The callback is told, its answer ignored and the deltas left as they were.
        EXPECT_EQ(moving.calls, calls + 1);
        EXPECT_DOUBLE_EQ(movingParams->numberOr("deltaX", 0), 7);
        EXPECT_DOUBLE_EQ(view->xOffset(), 0);
        // Removed so that the next row starts without this map and its view in the way.
        map->removeSelf();
    }
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map);
    try {
        view->setNewCenterPoint(Table::of({{"x", 1}}));
        ADD_FAILURE() << "no assertion";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "x and y must be present");
    }
}

TEST_F(BigMapScroll, InsertObjectAtKeepsTheObjectInsideTheMapsExtent) {
    gv::setGlobal("screenLeft", -40);
    gv::setGlobal("screenTop", 0);
    struct Case {
        const char* name;
        double x;
        gv::TablePtr offset;
        double placedX;
    };
    // The object is 100 wide and is centred on the point, so x is held between 50 and 950 on a map
    // of 1000. The screen's left edge, -40, is then added: 20 becomes 50 - 40 = 10, and 980
    // becomes 950 - 40 = 910.
    const Case cases[] = {
        {"past the left edge", 20, nullptr, 10},
        {"past the right edge", 980, nullptr, 910},
        {"inside", 500, nullptr, 460},
        {"inside, then offset", 500, Table::of({{"x", 5}, {"y", -3}}), 465},
    };
    const auto map = makeMap(0, 0, 1000, 640);
    // The map's own extent wins over its size on screen.
    map->set("getWidth", Value(gv::makeFunction([](const gv::Args&) { return Value(1000); })));
    // Stretches the size on screen to 1500. If that size were used, 980 would be within bounds and
    // be placed at 940 instead of 910.
    platform::display::newRect(map, 1000, 0, 500, 10);  // wider on screen than its extent
    const auto view = equip(map);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = platform::Rect::create(100, 40);
        view->insertObjectAt(object, Table::of({{"x", c.x}, {"y", 100}}), c.offset);
        EXPECT_EQ(object->parent(), map);
        EXPECT_DOUBLE_EQ(object->x(), c.placedX);
        EXPECT_DOUBLE_EQ(object->y(), c.offset ? 97 : 100);
    }
}

TEST_F(BigMapScroll, ZoomStepsByItsOwnRule) {
    struct Case {
        const char* name;
        double mapWidth, mapHeight;
        Value maxZoom;
        double startScale;
        double factor;
        double scale;
    };
    // Inwards, 1.96 * 1.05 = 2.058 is cut to the limit 2. Outwards, the scale may not drop below
    // the ratio at which the map just covers the window, so 0.95 is raised to 0.97; the map of
    // 1920 by 1280 covers it down to 0.25 and takes 0.95 as it is.
    const Case cases[] = {
        {"a step inwards reaching the greatest scale", 960, 640, 2, 1.96, 1.05, 2},
        {"a step inwards below the greatest scale", 960, 640, 2, 1, 1.05, 1.05},
        {"no greatest scale", 960, 640, Value(), 3, 1.05, 3.15},
        {"a cover ratio of 0.97", 480 / 0.97, 640, 2, 1, 0.95, 0.97},
        {"a free step outwards", 1920, 1280, 2, 1, 0.95, 0.95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Divided by the starting scale so that the map has the size given in the row once
        // setScale has been applied.
        const auto map = makeMap(0, 0, c.mapWidth / c.startScale, c.mapHeight / c.startScale);
        map->setScale(c.startScale, c.startScale);
        const auto view = equip(map, {}, c.maxZoom);
        view->zoom(c.factor);
        // The scales are products of binary fractions such as 1.05, so they are compared with a
        // tolerance.
        EXPECT_NEAR(map->xScale(), c.scale, 1e-12);
        EXPECT_NEAR(map->yScale(), c.scale, 1e-12);
        map->removeSelf();
    }
}

TEST_F(BigMapScroll, FocusMovesTakeContentCoordinates) {
    const auto map = makeMap(-500, 0, 1500, 640);
    const auto view = equip(map);
    view->focusOnPoint(-10, 160);  // 250 left of the window's centre
    // One frame makes one of the 25 steps: 250 / 25 = 10.
    app.stepFrame();
    EXPECT_DOUBLE_EQ(view->xOffset(), 10);
    callOperation(map, "stopFocusMove");
    EXPECT_FALSE(view->isFocusMoving());
    // An item is converted from the map to content coordinates.
    auto item = platform::display::newRect(map, 690, 150, 20, 20);  // centred at (700, 160)
    view->focusOnItem(*item);
    // Runs the whole move of 25 steps, after which the item's centre must stand at the window's
    // centre, 240 across.
    for (int frame = 0; frame < 25; ++frame) app.stepFrame();
    EXPECT_NEAR(item->contentBounds().centre().x, 240, 1e-9);
}

TEST_F(BigMapScroll, HidingTheBarsHidesTheArrowsToo) {
    // Has to come before the image is written, since it sets up the directory that the file goes
    // to and is loaded from.
    app.useTemporaryResources();
    fixtures::writePng(app.temporaryDirectory() / "arrow.png", 8, 8, fixtures::solid(250, 250, 0));
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(
        map, {}, Value(), window(),
        Table::of(
            {{"customArrow", Table::of({{"file", "arrow.png"}, {"width", 8}, {"height", 8}})}}));
    const auto arrow = objectField(map, "bottomArrow");
    ASSERT_TRUE(arrow);
    // The one image serves both bars, and for the bottom bar it is turned by 90 degrees.
    EXPECT_DOUBLE_EQ(arrow->rotation(), 90);
    view->hideBars();
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_FALSE(objectField(map, "sideBar")->isVisible());
    view->showBars();
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_TRUE(objectField(map, "sideArrow")->isVisible());
}

// A fling and a focus move are both under way when the map is cleaned, so the clean-up has to end
// two kinds of movement and remove their frame listeners.
TEST_F(BigMapScroll, ACleanedViewTakesNoFurtherCalls) {
    const auto map = makeMap(-2000, -1000, 4480, 2320);
    const auto view = equip(map);
    fling();
    view->focusOnPoint(300, 300);
    ASSERT_TRUE(module->isFlinging());
    // Fetched before the clean-up, so that the removal can be checked through this pointer without
    // relying on the map's field.
    const auto area = objectField(map, "hitArea");
    callOperation(map, "cleanMapScrolling");
    EXPECT_FALSE(module->isFlinging());
    EXPECT_TRUE(area->isRemoved());
    EXPECT_EQ(listenersOf("enterFrame"), 0u);
    // The focus fields stay as they were.
    EXPECT_TRUE(map->property("stopFocusMove").isFunction());
    const double x = map->x();
    drag(300, 100, 200, 100);
    view->zoom(1.05);
    view->focusOnPoint(0, 0);
    // Gives any movement that was left running a full second to show itself before the position is
    // compared.
    app.advance(1000);
    EXPECT_DOUBLE_EQ(map->x(), x);
    EXPECT_DOUBLE_EQ(map->xScale(), 1);
}

TEST_F(BigMapScroll, ACancelledTouchIsForgotten) {
    const auto map = makeMap(-1000, 0, 3000, 640);
    const auto view = equip(map);
    for (const char* phase : {"began", "moved"}) touch(1, phase, 100, 100, 0);
    touch(2, "began", 200, 100, 0);
    // A cancelled touch must lower the count just as an ended one does; a touch left behind would
    // turn the next single drag into a pinch.
    touch(2, "cancelled", 200, 100, 50);
    EXPECT_DOUBLE_EQ(view->numTouches(), 1);
    touch(1, "cancelled", 100, 100, 100);
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
    EXPECT_FALSE(module->isFlinging());
    drag(200, 100, 150, 100, 3);
    // An unchanged scale together with the offset of -50 shows that touch 3 was handled as a lone
    // drag.
    EXPECT_DOUBLE_EQ(map->xScale(), 1);
    EXPECT_DOUBLE_EQ(view->xOffset(), -50);
}

TEST_F(BigMapScroll, ARemovedMapLeavesNothingBehind) {
    auto map = makeMap(-2000, -1000, 4480, 2320);
    // Only a weak pointer is kept, so the view lives on through what the map and the module hold,
    // and its release can be observed at the end.
    std::weak_ptr<BigMapScrollView> view = equip(map);
    const auto outer = map->parent();
    fling();
    view.lock()->focusOnPoint(300, 300);
    // No clean-up function is called here: removing the map must by itself stop the fling and the
    // focus move and take the enclosing group with it.
    map->removeSelf();
    EXPECT_FALSE(module->isFlinging());
    EXPECT_EQ(listenersOf("enterFrame"), 0u);
    EXPECT_TRUE(outer->isRemoved());
    // Drops the test's own hold on the map. A view that is still alive afterwards would mean that
    // a listener, the module or a reference cycle keeps it.
    map.reset();
    EXPECT_TRUE(view.expired());
}
