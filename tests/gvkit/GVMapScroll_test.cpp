/*
 * Exercises map scrolling with simulated touches, frames and time: drags, flings, pinches, scroll
 * bars, focus moves and the optional overlay. equip() attaches a view to a map, after which state
 * is read from the view, from properties stored on the map, and from the map's position on screen.
 * A view keeps its own touches and offsets, while the fling and the zoom switch belong to the
 * module and are shared between views. The last test goes through a full Application and SDL's
 * event queue instead, to cover mouse wheel and Ctrl-drag input.
 */
#include "gvkit/GVMapScroll.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "../platform/display/Fixtures.hpp"
#include "MapScrollFixture.hpp"
#include "ModuleRegistry.hpp"
#include "platform/app/Application.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Shape.hpp"

using gv::GVMapScroll;
using gv::MapScrollView;
using gv::Table;
using gv::Value;

namespace {

// The bases are constructed before the members, so the world of MapScrollWorld is set up when the
// module is required.
struct MapScroll : MapScrollWorld, ::testing::Test {
    std::shared_ptr<GVMapScroll> module = platform::requireAs<GVMapScroll>("gvkit.GVMapScroll");

    // Shortens addMapScrolling for the tests. The default zoomLimits of 4 is a plain number, the
    // greatest scale; a table can give min and max. Leaving barOptions null selects the module's
    // bar defaults, which differ from those of an empty table.
    std::shared_ptr<MapScrollView> equip(const platform::GroupPtr& map,
                                         const gv::TablePtr& barOptions = nullptr,
                                         Value zoomLimits = 4, bool overlay = false,
                                         const gv::TablePtr& borders = window()) {
        return module->addMapScrolling(map, borders, barOptions, nullptr, zoomLimits, overlay);
    }
};

// Gives null if the field holds something other than a rounded rectangle.
std::shared_ptr<platform::RoundedRect> slider(const platform::DisplayObjectPtr& map,
                                              const char* name) {
    return std::dynamic_pointer_cast<platform::RoundedRect>(objectField(map, name));
}

// std::get throws if the fill is not a plain colour, which fails the test.
platform::Colour fillOf(const std::shared_ptr<platform::RoundedRect>& shape) {
    return std::get<platform::Colour>(shape->fill());
}

}  // namespace

TEST_F(MapScroll, DragsAreCutWhereAnEdgeOfTheMapMeetsTheWindow) {
    struct Case {
        const char* name;
        double mapLeft, mapWidth;
        double dx, dy;
        double movedX, movedY;
    };
    // The 960 by 640 map exceeds the 480 by 320 window by 480 and 320, the furthest it can move
    // left and up from its start. A drag of -600 is thus cut to -480. The narrow map, 400 wide at
    // 20, cannot cover the window, so a drag of 5 to the right still ends with its left edge at 0,
    // a move of -20.
    const Case cases[] = {
        {"the left edges already meet", 0, 960, 50, 0, 0, 0},
        {"the right edge stops the drag", 0, 960, -600, 0, -480, 0},
        {"a free move", 0, 960, -100, -70, -100, -70},
        {"the top edges already meet", 0, 960, 0, 30, 0, 0},
        {"the bottom edge stops the drag", 0, 960, 0, -400, 0, -320},
        {"a narrow map snaps to the left border", 20, 400, 5, 0, -20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto map = makeMap(c.mapLeft, 0, c.mapWidth, 640);
        equip(map);
        const double x = map->x(), y = map->y();
        drag(240, 160, 240 + c.dx, 160 + c.dy);
        EXPECT_DOUBLE_EQ(map->x() - x, c.movedX);
        EXPECT_DOUBLE_EQ(map->y() - y, c.movedY);
        // The offsets record the distance really moved, after the cut, not the length of the drag.
        EXPECT_DOUBLE_EQ(numberField(map, "xOffset"), c.movedX);
        EXPECT_DOUBLE_EQ(numberField(map, "yOffset"), c.movedY);
        // Removed so that the next row's touches cannot land on this map.
        map->removeSelf();
    }
}

TEST_F(MapScroll, AReleaseFlingsWithTheTouchsAverageSpeedDecayingEachFrame) {
    // The map reaches 2000 units beyond the window at the left and right and 1000 above and below,
    // so no edge cuts the fling short.
    const auto map = makeMap(-2000, -1000, 4480, 2320);
    equip(map);
    touch(1, "began", 100, 160, 1000);
    touch(1, "moved", 200, 160, 1100);
    touch(1, "ended", 200, 160, 1200);  // 100 units in 200 ms: 0.5 units per ms
    ASSERT_TRUE(module->isFlinging());

    double time = 2000;
    frameAt(time);  // the first frame only notes the time
    std::vector<double> moves;
    // The bound of 200 makes a fling that does not stop fail the count below instead of looping
    // forever.
    while (module->isFlinging() && moves.size() < 200) {
        const double x = map->x();
        frameAt(time += 16);
        moves.push_back(map->x() - x);
    }
    // The speed falls by a tenth per frame: 0.5 × 16 = 8 units, then 7.2, then 6.48. The 38th move
    // runs at about 0.0101 units per ms and the next would be at about 0.0091. The moves add up to
    // 80 × (1 - 0.9^38), about 78.5.
    ASSERT_EQ(moves.size(), 38u);
    EXPECT_NEAR(moves[0], 8, 1e-12);
    EXPECT_NEAR(moves[1], 7.2, 1e-12);
    EXPECT_NEAR(moves[2], 6.48, 1e-12);
    EXPECT_NEAR(std::accumulate(moves.begin(), moves.end(), 0.0), 78.5, 0.05);
    // The fling takes its frame listener away when it ends.
    EXPECT_EQ(listenersOf("enterFrame"), 0u);
}

TEST_F(MapScroll, AReleaseInTheMillisecondOfItsPressStartsNoFling) {
    const auto map = makeMap(-2000, -1000, 4480, 2320);
    equip(map);
    // All three events carry the same time, so the elapsed time is 0 and an average speed would
    // mean dividing by zero.
    touch(1, "began", 100, 160, 1000);
    touch(1, "moved", 200, 160, 1000);
    touch(1, "ended", 200, 160, 1000);
    EXPECT_FALSE(module->isFlinging());
}

TEST_F(MapScroll, PinchingZoomsOnceTheSquaredDistanceChangesByATenth) {
    const auto map = makeMap(0, 0, 960, 640);
    equip(map);
    touch(1, "began", 100, 160);
    touch(2, "began", 200, 160);
    touch(2, "moved", 200, 160);  // the reference: 100 apart, squared 10,000
    touch(2, "moved", 204, 160);  // 10,816 is not above 11,000
    EXPECT_DOUBLE_EQ(map->xScale(), 1);
    touch(2, "moved", 205, 160);  // 11,025
    EXPECT_DOUBLE_EQ(map->xScale(), 1.05);
    EXPECT_DOUBLE_EQ(map->yScale(), 1.05);
    // The step needs more than 11,025 × 1.1 = 12,127.5, so 110 apart is not enough yet.
    touch(2, "moved", 210, 160);  // 12,100 against the new reference 11,025
    EXPECT_DOUBLE_EQ(map->xScale(), 1.05);
    // 50 apart is 2,500 squared, far below the reference, yet one event gives a single step of
    // 0.95.
    touch(2, "moved", 150, 160);  // closer: a step outwards
    EXPECT_NEAR(map->xScale(), 1.05 * 0.95, 1e-12);
}

TEST_F(MapScroll, ZoomStaysWithinItsLimitsAndNeverUncoversTheWindow) {
    struct Case {
        const char* name;
        double mapWidth, mapHeight;
        Value limits;
        double factor;
        double scale;
    };
    // A step outwards stops where the map would no longer cover the window: 326.4 × 0.95 = 310.08
    // is less than 320, so the scale ends at 1 / 1.02, where the height is exactly 320. Likewise a
    // width of 480 / 0.97 stops at 0.97. When the least scale exceeds the greatest, the least wins
    // in both directions. A table without min still limits the greatest scale.
    const Case cases[] = {
        {"a map 1.02 times the window's height", 960, 326.4, 4, 0.95, 1 / 1.02},
        {"a cover ratio of 0.97", 480 / 0.97, 640, 4, 0.95, 0.97},
        {"a free step outwards", 1920, 1280, 4, 0.95, 0.95},
        {"the greatest scale", 960, 640, 1.02, 1.05, 1.02},
        {"a free step inwards", 960, 640, 4, 1.05, 1.05},
        {"a least scale above the greatest, inwards", 960, 640, Table::of({{"min", 2}, {"max", 1}}),
         1.05, 2},
        {"a least scale above the greatest, outwards", 960, 640,
         Table::of({{"min", 2}, {"max", 1}}), 0.95, 2},
        {"a table with only a greatest scale", 960, 640, Table::of({{"max", 1.01}}), 1.05, 1.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto map = makeMap(0, 0, c.mapWidth, c.mapHeight);
        const auto view = equip(map, nullptr, c.limits);
        // Calls the zoom directly, without the distance threshold a pinch has to pass.
        view->zoom(c.factor);
        EXPECT_NEAR(map->xScale(), c.scale, 1e-12);
        EXPECT_NEAR(map->yScale(), c.scale, 1e-12);
        map->removeSelf();
    }
}

TEST_F(MapScroll, ZoomKeepsThePointUnderTheWindowsCentreAndRebuildsTheSliders) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map);
    drag(300, 200, 100, 100);  // the map now spans -200 to 760 by -100 to 540
    const auto before = map->contentToLocal({240, 160});
    const auto oldSlider = slider(map, "bottomSlider");
    // Hidden beforehand, so that finding the new slider visible below shows that the zoom brings
    // the bars back.
    view->hideBars();
    view->zoom(1.05);

    const auto after = map->contentToLocal({240, 160});
    EXPECT_NEAR(after->x, before->x, 1e-9);
    EXPECT_NEAR(after->y, before->y, 1e-9);
    // The re-centring shift is not an offset.
    EXPECT_DOUBLE_EQ(view->xOffset(), -200);
    // The proportion is the window's width over the map's scaled width, 480 / 1008, about 0.476;
    // the slider takes the same share of its track.
    EXPECT_DOUBLE_EQ(numberField(map, "xProportion"), 480 / (960 * 1.05));

    const auto bottom = slider(map, "bottomSlider");
    const auto track = objectField(map, "bottomBar");
    EXPECT_NE(bottom, oldSlider);
    EXPECT_TRUE(oldSlider->isRemoved());
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_DOUBLE_EQ(bottom->width(), 480 / (960 * 1.05) * track->width());
    // Where the window's centre lies on the map, along the track.
    const auto onScreen = map->contentBounds();
    // Traced: map point 440 stays at 240 on screen, so the left edge is 240 - 440 × 1.05 = -222
    // and the centre of the 1008 wide map is at 282. (240 - 282) / 1008 × 480 = -20, so the slider
    // sits 20 left of the track's middle.
    EXPECT_NEAR(bottom->x(), track->x() + (240 - onScreen.centre().x) / onScreen.width() * 480,
                1e-9);
}

TEST_F(MapScroll, AZoomOutwardsSnapsTheMapToTheWindowsEdges) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map);
    // Scaling about the window's centre (240, 160) would put the map's corner at 240 × 0.05 = 12
    // and 160 × 0.05 = 8, inside the window. The map is then pulled back to (0, 0).
    view->zoom(0.95);
    const auto onScreen = map->contentBounds();
    EXPECT_DOUBLE_EQ(onScreen.xMin, 0);
    EXPECT_DOUBLE_EQ(onScreen.yMin, 0);
    EXPECT_NEAR(onScreen.width(), 912, 1e-9);
    // Only the snap counts as an offset: the re-centring left a gap of 12 by 8.
    EXPECT_NEAR(view->xOffset(), -12, 1e-9);
    EXPECT_NEAR(view->yOffset(), -8, 1e-9);
}

TEST_F(MapScroll, SlidersFollowEveryMoveAlongTheirTracks) {
    const auto map = makeMap(0, 0, 960, 640);
    equip(map);
    const auto bottom = slider(map, "bottomSlider");
    const auto side = slider(map, "sideSlider");
    const double bx = bottom->x(), sy = side->y();
    EXPECT_DOUBLE_EQ(bottom->width(), 240);  // half of the track: the window is half the map
    EXPECT_DOUBLE_EQ(side->height(), 160);
    // The map moves by -100 and -50, and the sliders move the other way, scaled to their tracks:
    // 100 / 960 × 480 = 50 and 50 / 640 × 320 = 25.
    drag(300, 200, 200, 150);
    EXPECT_DOUBLE_EQ(bottom->x() - bx, 100.0 / 960 * 480);
    EXPECT_DOUBLE_EQ(side->y() - sy, 50.0 / 640 * 320);
}

TEST_F(MapScroll, BarsWithoutOptionsTakeTheModulesDefaultsAndAnEmptyTableTheWorkingValues) {
    {
        const auto map = makeMap(0, 0, 960, 640);
        // Null options: thin sliders of 5, hidden tracks and fading.
        equip(map);
        const auto bottom = slider(map, "bottomSlider");
        EXPECT_DOUBLE_EQ(bottom->height(), 5);
        EXPECT_EQ(fillOf(bottom), platform::Colour::grey(175));
        EXPECT_FALSE(objectField(map, "bottomBar")->isVisible());
        EXPECT_FALSE(objectField(map, "sideBar")->property("shouldShow").truthy());
        EXPECT_TRUE(objectField(map, "barGroup")->property("fadeEnabled").truthy());
        map->removeSelf();
    }
    {
        const auto map = makeMap(0, 0, 960, 640);
        // An empty table is not the same as null: it gives thicker, darker bars that do not fade.
        equip(map, Table::make());
        const auto side = slider(map, "sideSlider");
        EXPECT_DOUBLE_EQ(side->width(), 10);
        EXPECT_EQ(fillOf(side), platform::Colour::grey(75));
        EXPECT_FALSE(objectField(map, "barGroup")->property("fadeEnabled").truthy());
        // The drawn side track: its left edge half a thickness right of the window, 10 wide.
        const auto track = objectField(map, "sideBar");
        EXPECT_DOUBLE_EQ(track->contentBounds().xMin, 485);
        EXPECT_DOUBLE_EQ(track->width(), 10);
    }
}

TEST_F(MapScroll, HiddenBarsComeBackWithTheTracksThatShouldShow) {
    app.useTemporaryResources();
    // The file has to exist before equip(), because the image tracks of the first row load it.
    fixtures::writePng(app.temporaryDirectory() / "track.png", 8, 8, fixtures::solid(90, 90, 90));
    const auto track = Table::of({{"file", "track.png"}, {"width", 400}, {"height", 8}});
    struct Case {
        const char* name;
        gv::TablePtr options;
        bool tracksReturn;
    };
    // Sliders return in both rows. A track returns only if it is marked to be shown, which holds
    // for image tracks but not for drawn ones.
    const Case cases[] = {
        {"image tracks", Table::of({{"bottomBarBG", track}, {"sideBarBG", track}}), true},
        {"drawn tracks", Table::make(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto map = makeMap(0, 0, 960, 640);
        const auto view = equip(map, c.options);
        view->hideBars();
        for (const char* name : {"bottomBar", "sideBar", "bottomSlider", "sideSlider"}) {
            EXPECT_FALSE(objectField(map, name)->isVisible()) << name;
        }
        view->showBars();
        EXPECT_TRUE(objectField(map, "bottomSlider")->isVisible());
        EXPECT_TRUE(objectField(map, "sideSlider")->isVisible());
        EXPECT_EQ(objectField(map, "bottomBar")->isVisible(), c.tracksReturn);
        EXPECT_EQ(objectField(map, "sideBar")->isVisible(), c.tracksReturn);
        map->removeSelf();
    }
}

TEST_F(MapScroll, MapControlAndBarControlAttachTheirHandlers) {
    // The window's edges are 20 to 400 and 20 to 260, so it is 240 high; the bar arithmetic below
    // rests on that height.
    const auto borders = window(20, 20, 400, 260);
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map, Table::make(), 4, false, borders);
    EXPECT_TRUE(map->property("mapControl").truthy());
    EXPECT_TRUE(map->property("barControl").isNil());  // unset until first enabled or disabled

    view->disableMapControl();
    drag(200, 100, 150, 100);
    EXPECT_DOUBLE_EQ(view->xOffset(), 0);
    view->enableMapControl();
    drag(200, 100, 150, 100);
    EXPECT_DOUBLE_EQ(view->xOffset(), -50);

    // The side slider: 10 wide, its centre 10 right of the window; dragging it down by 24 moves
    // the map up by 24 over the proportion 240 / 640.
    const auto side = objectField(map, "sideSlider");
    // Read before any drag, since the slider itself moves when the map scrolls.
    const double x = side->x(), y = side->y();
    drag(x, y, x, y + 24);
    EXPECT_DOUBLE_EQ(view->yOffset(), 0);  // no bar control yet
    view->enableBarControl();
    drag(x, y, x, y + 24);
    EXPECT_DOUBLE_EQ(view->yOffset(), -64);
    view->disableBarControl();
    // The slider has followed the map by 64 / 640 × 240 = 24, so this press starts at its new
    // place, y + 24.
    drag(x, y + 24, x, y + 48);
    EXPECT_DOUBLE_EQ(view->yOffset(), -64);
}

TEST_F(MapScroll, CanZoomIsOneSwitchForEveryViewOfTheModule) {
    const auto first = makeMap(0, 0, 960, 640);
    // Two windows side by side, 0 to 200 and 240 to 480, so a touch's x decides which view
    // receives it.
    const auto viewA = equip(first, nullptr, 4, false, window(0, 0, 200, 320));
    const auto second = makeMap(240, 0, 960, 640);
    const auto viewB = equip(second, nullptr, 4, false, window(240, 0, 480, 320));
    // Switched off through the first view, while the pinch below is made on the second.
    viewA->canZoom(Value(false));
    EXPECT_FALSE(module->zoomSwitch());

    touch(1, "began", 300, 100);
    touch(2, "began", 400, 100);
    touch(2, "moved", 400, 100);
    // From 100 to 150 apart, 10,000 to 22,500 squared, would be well beyond the threshold if
    // pinching were on.
    touch(2, "moved", 450, 100);
    EXPECT_DOUBLE_EQ(second->xScale(), 1);
    EXPECT_DOUBLE_EQ(viewB->numTouches(), 2);
    // One finger lifted, the other drags again from where it stands.
    touch(2, "ended", 450, 100);
    // The first move after the other finger lifts only sets a new starting point. The step from
    // 280 to 260 then gives the offset of -20.
    touch(1, "moved", 280, 100);
    touch(1, "moved", 260, 100);
    EXPECT_DOUBLE_EQ(viewB->xOffset(), -20);
    touch(1, "ended", 260, 100);

    viewB->canZoom(Value(true));
    EXPECT_TRUE(module->zoomSwitch());
}

TEST_F(MapScroll, AFocusMoveTakesTwentyFiveFramesAndANewOneCancelsIt) {
    const auto map = makeMap(-500, 0, 1500, 640);
    const auto view = equip(map);
    std::vector<std::string> ends;
    // Builds an end callback that records its name, with " cancelled" added if the event says so.
    // The list is captured by reference and must outlive the moves.
    auto onEnd = [&ends](const char* who) {
        return Value(gv::makeProcedure([&ends, who](const gv::Args& args) {
            ends.push_back(std::string(who) +
                           (gv::arg(args, 0).asTable()->truthy("cancelled") ? " cancelled" : ""));
        }));
    };
    // A point 250 units left of the window's centre: 10 units to the right in each frame.
    view->focusOnPoint(-10, 160, onEnd("first"));
    ASSERT_TRUE(map->property("stopFocusMove").isFunction());
    std::vector<double> steps;
    for (int frame = 0; frame < 5; ++frame) {
        const double x = map->x();
        app.stepFrame();
        steps.push_back(map->x() - x);
    }
    EXPECT_EQ(steps, std::vector<double>(5, 10));
    EXPECT_FALSE(map->property("mapControl").truthy());  // off while the map moves

    // A second move ends the first as cancelled and starts from where the map stands.
    view->focusOnPoint(-10, 160, onEnd("second"));
    EXPECT_EQ(ends, std::vector<std::string>{"first cancelled"});
    const double start = map->x();
    // Five frames more than the move needs, to show that it stops by itself.
    for (int frame = 0; frame < 30; ++frame) app.stepFrame();
    EXPECT_DOUBLE_EQ(map->x() - start, 200);  // (250 - 50) in 25 steps of 8
    EXPECT_EQ(ends, (std::vector<std::string>{"first cancelled", "second"}));
    EXPECT_TRUE(map->property("mapControl").truthy());
    // A finished move clears its properties and its frame listener, leaving nothing for a later
    // cancel to act on.
    EXPECT_TRUE(map->property("stopFocusMove").isNil());
    EXPECT_TRUE(map->property("focusMove").isNil());
    EXPECT_EQ(listenersOf("enterFrame"), 0u);
}

TEST_F(MapScroll, FocusOnItemBringsTheItemToTheCentreAsFarAsTheEdgesAllow) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map);
    auto item = platform::display::newRect(map, 590, 390, 20, 20);  // centred at (600, 400)
    // Centring the item means moving the map by -360 and -240, within the -480 and -320 that the
    // edges allow.
    view->focusOnItem(*item);
    for (int frame = 0; frame < 25; ++frame) app.stepFrame();
    EXPECT_NEAR(item->contentBounds().centre().x, 240, 1e-9);
    EXPECT_NEAR(item->contentBounds().centre().y, 160, 1e-9);

    // A point near the map's edge stops short of the centre.
    view->focusOnPoint(940, 620);
    for (int frame = 0; frame < 25; ++frame) app.stepFrame();
    EXPECT_NEAR(map->contentBounds().xMax, 480, 1e-9);
    EXPECT_NEAR(map->contentBounds().yMax, 320, 1e-9);
}

TEST_F(MapScroll, AFlingOnOneViewEndsWhenAFingerTouchesAnother) {
    const auto first = makeMap(-1000, 0, 3000, 640);
    equip(first, nullptr, 4, false, window(0, 0, 200, 320));
    const auto second = makeMap(240, 0, 960, 640);
    equip(second, nullptr, 4, false, window(240, 0, 480, 320));
    touch(1, "began", 100, 100, 0);
    touch(1, "moved", 150, 100, 100);
    // 50 units in 100 ms is 0.5 units per ms, fast enough for a fling.
    touch(1, "ended", 150, 100, 100);
    ASSERT_TRUE(module->isFlinging());
    // A press in the second window ends the first view's fling, because the module runs one fling
    // for all of its views.
    touch(2, "began", 300, 100, 120);
    EXPECT_FALSE(module->isFlinging());
}

TEST_F(MapScroll, IdleBarsFadeOutAndAnyMoveWakesThem) {
    const auto map = makeMap(0, 0, 960, 640);
    equip(map);
    const auto bars = objectField(map, "barGroup");
    EXPECT_DOUBLE_EQ(bars->alpha(), 1);  // full opacity until the first move
    app.advance(2000);
    EXPECT_DOUBLE_EQ(bars->alpha(), 1);

    drag(300, 200, 280, 200);
    // Still inside the idle time of 500 ms, which starts with the drag.
    app.advance(490);
    EXPECT_DOUBLE_EQ(bars->alpha(), 1);
    app.advance(20 + 500 + 20);  // the idle time passes, then the fade-out runs its 500 ms
    EXPECT_DOUBLE_EQ(bars->alpha(), 0);

    drag(280, 200, 260, 200);
    app.advance(160);  // back within the fade-in's 150 ms
    EXPECT_DOUBLE_EQ(bars->alpha(), 1);
    // A move while fading out turns the fade around.
    app.advance(600);
    EXPECT_LT(bars->alpha(), 1);
    drag(260, 200, 240, 200);
    app.advance(160);
    EXPECT_DOUBLE_EQ(bars->alpha(), 1);
}

TEST_F(MapScroll, ResetMapScrollTouchesForgetsEveryFinger) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map, nullptr, 4, true);
    touch(1, "began", 100, 100);
    touch(2, "began", 200, 100);
    EXPECT_DOUBLE_EQ(view->numTouches(), 2);
    // The leading 1 does not become the new count: the view, the hit area and the overlay all end
    // with no touches.
    callOperation(map, "resetMapScrollTouches", {Value(1), Value("ignored")});
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
    EXPECT_TRUE(objectField(map, "hitArea")->property("touches").toTable()->empty());
    EXPECT_DOUBLE_EQ(numberField(view->overlay(), "touches"), 0);
    EXPECT_TRUE(view->overlay()->property("firstTouch").isNil());
}

TEST_F(MapScroll, TheOperationsOnTheMapReachTheView) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map);
    // The operations are stored on the map as callable properties, so the map alone is enough to
    // control its view. The calls below look for the same effects as the view's own methods have.
    callOperation(map, "zoom", {Value(1.05)});
    EXPECT_DOUBLE_EQ(map->xScale(), 1.05);
    callOperation(map, "disableMapControl");
    EXPECT_FALSE(map->property("mapControl").truthy());
    callOperation(map, "enableBarControl");
    EXPECT_TRUE(map->property("barControl").truthy());
    callOperation(map, "hideBars");
    EXPECT_FALSE(objectField(map, "sideSlider")->isVisible());
    callOperation(map, "canZoom");  // an unset flag switches pinching off
    EXPECT_FALSE(module->zoomSwitch());
    callOperation(map, "focusOnPoint", {Value(600), Value(400)});
    EXPECT_TRUE(view->isFocusMoving());
    // stopFocusMove and the slider handlers take their argument alone.
    bool cancelled = false;
    view->focusOnPoint(600, 400, Value(gv::makeProcedure([&](const gv::Args& a) {
                           cancelled = gv::arg(a, 0).asTable()->truthy("cancelled");
                       })));
    // Cancels through the property that exists while a focus move runs; the callback hears of it
    // before this call returns, as the next line checks.
    map->property("stopFocusMove").call({Value(true)});
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(view->isFocusMoving());
}

// --- The overlay ---

TEST_F(MapScroll, WithTheOverlayATapReachesTheMapsButton) {
    const auto map = makeMap(0, 0, 960, 640);
    PhaseLog button;
    auto rect = platform::display::newRect(map, 100, 100, 40, 40);
    // This listener consumes what it receives, as a button does, and logs the phases.
    rect->addEventListener("touch", button.listener(true));
    const auto view = equip(map, nullptr, 4, true);
    touch(1, "began", 120, 120);
    touch(1, "ended", 120, 120);
    EXPECT_EQ(button.phases, (std::vector<std::string>{"began", "ended"}));
    // A press and release in one place must not scroll the map.
    EXPECT_DOUBLE_EQ(view->xOffset(), 0);
    // The engine-wide end counter brought the overlay's count back.
    EXPECT_DOUBLE_EQ(numberField(view->overlay(), "touches"), 0);
    EXPECT_TRUE(view->overlay()->property("firstTouch").isNil());
}

TEST_F(MapScroll, WithTheOverlayADragBegunOnAnObjectStillScrolls) {
    const auto map = makeMap(0, 0, 960, 640);
    PhaseLog object;
    auto rect = platform::display::newRect(map, 100, 100, 40, 40);
    // It consumes only the press.
    rect->addEventListener("touch", gv::makeFunction([&object](const gv::Args& args) {
                               const auto phase = gv::arg(args, 0).asTable()->stringOr("phase", "");
                               object.phases.push_back(phase);
                               return Value(phase == "began");
                           }));
    const auto view = equip(map, nullptr, 4, true);
    touch(1, "began", 120, 120);
    touch(1, "moved", 110, 120);  // the overlay hands it to the hit area, which starts there
    touch(1, "moved", 80, 110);
    touch(1, "moved", 60, 100);
    touch(1, "ended", 60, 100);
    // Scrolling is measured from (110, 120), where the hit area took over, and not from the press
    // at (120, 120): 60 - 110 = -50 and 100 - 120 = -20.
    EXPECT_DOUBLE_EQ(view->xOffset(), -50);
    EXPECT_DOUBLE_EQ(view->yOffset(), -20);
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
    EXPECT_EQ(object.phases.front(), "began");
}

TEST_F(MapScroll, WithTheOverlayASecondFingerReplaysTheFirstSoThatAPinchWorks) {
    const auto map = makeMap(0, 0, 960, 640);
    PhaseLog button;
    auto rect = platform::display::newRect(map, 80, 80, 40, 40);
    rect->addEventListener("touch", button.listener(true));
    const auto view = equip(map, nullptr, 4, true);
    touch(1, "began", 100, 100);  // on the button, which takes it
    // The button took the press, so the view has not counted it, but the overlay has kept it as
    // its first touch.
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
    // The overlay now hands on both the stored press and the new one, which brings the view's
    // count from 0 to 2.
    touch(2, "began", 200, 100);
    EXPECT_DOUBLE_EQ(view->numTouches(), 2);
    // Sets the reference distance of 100; the move to 105 then passes the threshold and gives one
    // step of 1.05.
    touch(2, "moved", 200, 100);
    touch(2, "moved", 205, 100);
    EXPECT_DOUBLE_EQ(map->xScale(), 1.05);
    touch(1, "ended", 100, 100);
    touch(2, "ended", 205, 100);
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
    EXPECT_DOUBLE_EQ(numberField(view->overlay(), "touches"), 0);
}

TEST_F(MapScroll, TheOverlaysRules) {
    // Each case starts from an overlay count and a stored first touch, then sends one event.
    struct Case {
        const char* name;
        double countBefore;
        const char* phase;
        double x, y;
        // What is expected afterwards: the overlay's count, whether the first touch is still
        // stored, whether the overlay consumed the event, and whether the view received any touch.
        double countAfter;
        bool firstTouchAfter;
        bool consumed;
        bool reachesHitArea;
    };
    // One row for each rule. At rule 5, x = 477 is 3 units from the window's right edge at 480:
    // the move is treated like an end, setting the count to 0 and dropping the first touch. Rule 6
    // raises a count of 0 to 1, so a drag whose press the overlay did not count is still followed.
    const Case cases[] = {
        {"1: two fingers followed: handed on", 2, "moved", 200, 200, 2, true, true, true},
        {"2: a second finger", 1, "began", 200, 200, 2, true, true, true},
        {"3: a first finger", 0, "began", 200, 200, 1, true, false, false},
        {"4: an end", 1, "ended", 200, 200, 0, false, false, false},
        {"5: a move near the edge", 1, "moved", 477, 200, 0, false, false, false},
        {"6: a move elsewhere", 0, "moved", 200, 200, 1, true, false, true},
        {"7: anything else", 1, "cancelled", 200, 200, 1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto map = makeMap(0, 0, 960, 640);
        const auto view = equip(map, nullptr, 4, true);
        const auto overlay = view->overlay();
        // Sets the starting state directly, so a row does not depend on earlier events having
        // produced it.
        overlay->properties()->set("touches", c.countBefore);
        overlay->properties()->set(
            "firstTouch", Table::of({{"id", 7}, {"phase", "began"}, {"x", 50}, {"y", 50}}));
        auto event = Table::of({{"name", "touch"},
                                {"id", 7},
                                {"phase", c.phase},
                                {"x", c.x},
                                {"y", c.y},
                                {"xStart", c.x},
                                {"yStart", c.y},
                                {"time", 0}});
        // Sent straight to the overlay, past the search for the object under the touch, so its own
        // return value can be checked.
        const bool consumed = overlay->dispatchEvent(event);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_DOUBLE_EQ(numberField(overlay, "touches"), c.countAfter);
        EXPECT_EQ(overlay->property("firstTouch").isTable(), c.firstTouchAfter);
        // The view is new and starts with no touches, so a count above 0 means that the event was
        // handed on.
        EXPECT_EQ(view->numTouches() > 0, c.reachesHitArea);
        map->removeSelf();
    }
}

TEST_F(MapScroll, SuspendingTheApplicationResetsTheCounts) {
    const auto map = makeMap(0, 0, 960, 640);
    const auto view = equip(map, nullptr, 4, true);
    touch(1, "began", 100, 100);
    touch(2, "began", 200, 100);
    ASSERT_DOUBLE_EQ(numberField(view->overlay(), "touches"), 2);
    // No end is sent for either finger, so the suspend event alone has to bring the counts back to
    // 0.
    app.runtime().raiseSystemEvent("applicationSuspend");
    EXPECT_DOUBLE_EQ(numberField(view->overlay(), "touches"), 0);
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
}

// --- Faults mended ---

TEST_F(MapScroll, ACancelledLastFingerEndsItsTouchWithoutAFling) {
    const auto map = makeMap(-1000, 0, 3000, 640);
    const auto view = equip(map);
    touch(1, "began", 100, 100, 0);
    touch(1, "moved", 150, 100, 100);
    // 50 units in 200 ms would be fast enough to fling on a normal release; a cancelled touch is
    // cleaned up without one.
    touch(1, "cancelled", 150, 100, 200);
    EXPECT_DOUBLE_EQ(view->numTouches(), 0);
    EXPECT_TRUE(objectField(map, "hitArea")->property("touches").toTable()->empty());
    EXPECT_FALSE(module->isFlinging());
    // A later one-finger drag drags; it does not pinch against a stale touch.
    drag(200, 100, 150, 100, 3);
    EXPECT_DOUBLE_EQ(map->xScale(), 1);
    EXPECT_DOUBLE_EQ(view->xOffset(), 0);  // +50, then -50
}

TEST_F(MapScroll, ANewPinchMeasuresFromItsOwnFingers) {
    const auto map = makeMap(0, 0, 960, 640);
    equip(map);
    // The first pinch ends 300 apart.
    touch(1, "began", 50, 160);
    touch(2, "began", 150, 160);
    touch(2, "moved", 150, 160);
    touch(2, "moved", 350, 160);
    // Kept so that the second pinch is checked as a single further step.
    const double scale = map->xScale();
    touch(1, "ended", 50, 160);
    touch(2, "ended", 350, 160);
    // A new one from 100 to 105 apart spreads: it zooms in.
    touch(3, "began", 100, 200);
    touch(4, "began", 200, 200);
    touch(4, "moved", 200, 200);
    // Measured against the 300 of the first pinch, 105 would look like closing and zoom outwards.
    // Expecting 1.05 proves that the reference came from the new fingers.
    touch(4, "moved", 205, 200);
    EXPECT_NEAR(map->xScale(), scale * 1.05, 1e-12);
}

TEST_F(MapScroll, RefusedConstructions) {
    struct Case {
        const char* name;
        platform::GroupPtr map;
        Value limits;
        const char* message;
    };
    // The proportions divide the window by the map's size, so a width or height of 0 is refused,
    // as are missing zoom limits.
    const Case cases[] = {
        {"a map of no width", makeMap(0, 0, 0, 640), 4,
         "ERROR : GVMapScroll : addMapScrolling - the map has no width or height on screen"},
        {"a map of no height", makeMap(0, 0, 960, 0), 4,
         "ERROR : GVMapScroll : addMapScrolling - the map has no width or height on screen"},
        {"no zoom limits", makeMap(0, 0, 960, 640), Value(),
         "ERROR : GVMapScroll : addMapScrolling - zoomLimits must be a number or a table {min, "
         "max}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            module->addMapScrolling(c.map, window(), nullptr, nullptr, c.limits);
            ADD_FAILURE() << "no assertion";
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(MapScroll, ARemovedMapLeavesNothingBehind) {
    auto& touches = app.stage().touches();
    // Counted before the map exists, so the checks compare with whatever the application has
    // registered itself.
    const std::size_t observers = touches.observerCount();
    const std::size_t systemListeners = listenersOf("system");
    auto map = makeMap(-1000, 0, 3000, 640);
    // A weak pointer, so that the test does not keep the view alive itself.
    std::weak_ptr<MapScrollView> view = equip(map, nullptr, 4, true);
    // Held so that the group around the map can be examined after the map has been removed.
    const auto outer = map->parent();
    ASSERT_EQ(touches.observerCount(), observers + 1);
    // A fling, a focus move, a pending fade and fade tweens, all under way.
    touch(1, "began", 100, 100, 0);
    touch(1, "moved", 150, 100, 100);
    touch(1, "ended", 150, 100, 200);
    view.lock()->focusOnPoint(300, 300);
    app.stepFrame();
    ASSERT_TRUE(module->isFlinging());

    map->removeSelf();
    EXPECT_FALSE(module->isFlinging());
    EXPECT_EQ(touches.observerCount(), observers);
    EXPECT_EQ(listenersOf("system"), systemListeners);
    EXPECT_EQ(listenersOf("enterFrame"), 0u);
    EXPECT_TRUE(outer->isRemoved());  // the hit area, bars and overlay went with it
    // Operations on the removed map do nothing.
    callOperation(map, "zoom", {Value(1.05)});
    EXPECT_DOUBLE_EQ(map->xScale(), 1);
    // Gives leftover timers and tweens time to run, so one that still reached for the removed map
    // would show up here.
    app.advance(2000);
    // The map owns its view: dropping the map frees it.
    map.reset();
    EXPECT_TRUE(view.expired());
}

// A plain test without the fixture, since it builds its own Application to have real SDL events
// translated. Globals are therefore reset at the start and at the end, so nothing passes between
// this test and others.
TEST(MapScrollOnTheDesktop, AWheelNotchIsOneZoomStepAndACtrlDragPinches) {
    gv::resetGlobals();
    platform::LaunchOptions options;
    options.headless = true;
    options.fixedStep = true;
    platform::Application application(options);
    zorvane::registerModules(application.runtime().modules());
    application.stage().touches().setMultitouch(true);
    const auto module = platform::requireAs<GVMapScroll>("gvkit.GVMapScroll");
    const auto map = MapScrollWorld::makeMap(0, 0, 960, 640);
    module->addMapScrolling(map, MapScrollWorld::window(), nullptr, nullptr, 4);
    // Drops events queued while the application started, so the frames below handle just those
    // pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL copies the event into its queue, so passing the address of the parameter is fine, and
    // the caller can change and push its own again.
    auto push = [](SDL_Event event) { SDL_PushEvent(&event); };

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.wheel.mouseX = 480;
    wheel.wheel.mouseY = 320;
    wheel.wheel.y = 1;
    push(wheel);
    application.runtime().stepFrame();
    EXPECT_DOUBLE_EQ(map->xScale(), 1.05);
    wheel.wheel.y = -1;
    push(wheel);
    application.runtime().stepFrame();
    EXPECT_NEAR(map->xScale(), 1.05 * 0.95, 1e-12);

    // Ctrl and a drag away from the window's centre: the fingers spread.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LCTRL;
    key.key.keysym.mod = KMOD_LCTRL;
    push(key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 300;
    button.button.y = 320;
    push(button);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 320;
    // Key, press, motion and release wait in the queue in this order, and the single stepFrame
    // below handles them all.
    push(motion);
    button.type = SDL_MOUSEBUTTONUP;
    button.button.x = 200;
    push(button);
    const double before = map->xScale();
    application.runtime().stepFrame();
    // Checks the direction only; the number of zoom steps that the drag produces is left open.
    EXPECT_GT(map->xScale(), before);
    // Releasing the button must lift both simulated fingers, or a stale one would disturb the next
    // touch.
    EXPECT_EQ(application.stage().touches().activeTouches(), 0u);
    gv::resetGlobals();
}
