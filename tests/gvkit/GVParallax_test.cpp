/*
 * Checks that layers of looping cells scroll at their own speeds, whether the parallax is moved by
 * hand, placed, tweened or left to run with the frames. Each test builds its layers as option
 * tables, hands them to the module and then compares the positions of the layer groups, which are
 * relative to the parallax. A layer's motion is the overall motion times its factor, and most
 * expected numbers follow from that. Later tests follow which cells are filled while the layers
 * travel, and the last one draws a scene and samples its pixels.
 */
#include "gvkit/GVParallax.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../platform/display/Fixtures.hpp"
#include "gvkit/GVMovingBackground.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using gv::Parallax;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing_support::EventLog;
using testing_support::TestApp;

namespace {

// One looping layer of 100-unit cells, each a rectangle, at a factor.
gv::TablePtr layer(const Value& factor, gv::TablePtr extra = Table::make()) {
    // The image is a function and not a shared object: each call makes a new rectangle, so cells
    // shown at the same time need not compete for one display object.
    const auto cell = Table::of({{"image", gv::makeFunction([](const gv::Args&) {
                                      return Value(platform::Rect::create(100, 100));
                                  })}});
    // The outer list holds rows and the inner one columns, so this is a pattern of one cell
    // repeated both ways.
    extra->set("images", Table::list({Table::list({cell})}));
    extra->set("width", 100);
    extra->set("height", 100);
    extra->set("velocityFactor", factor);
    return extra;
}

// The app is declared before the module, so it exists when the constructor loads modules and is
// destroyed after the module handle is released.
struct ParallaxWorld {
    TestApp app;
    std::shared_ptr<gv::GVParallax> module;

    ParallaxWorld() {
        platform::require("gvkit.GVStyle");
        module = platform::requireAs<gv::GVParallax>("gvkit.GVParallax");
    }
    // Writes the layer list into the caller's own options table. A test that keeps that table can
    // therefore read back the defaults which construction fills in.
    gv::ParallaxPtr parallax(std::vector<gv::TablePtr> layers,
                             gv::TablePtr options = Table::make()) {
        auto list = Table::make();
        for (auto& l : layers) list->append(l);
        options->set("layers", list);
        return module->newParallax(options);
    }
    // Factors 1, 0.5 and 0.
    gv::ParallaxPtr threeSpeeds() { return parallax({layer(1), layer(0.5), layer(0)}); }
};

// These positions are local to the parallax, so they stay apart from the parallax's own x.
std::vector<double> layerXs(const Parallax& p) {
    std::vector<double> xs;
    for (const auto& grid : p.layers()) xs.push_back(grid->group()->x());
    return xs;
}

std::vector<double> layerYs(const Parallax& p) {
    std::vector<double> ys;
    for (const auto& grid : p.layers()) ys.push_back(grid->group()->y());
    return ys;
}

}  // namespace

TEST(GVParallax, LoadingTheStyleFactoryLoadsTheStackTheGridAndTheStage) {
    TestApp app;
    platform::require("gvkit.GVStyle");
    auto& modules = app.runtime().modules();
    for (const char* name : {"gvkit.GVParallax", "gvkit.GVGridController", "gvkit.GVStage"}) {
        EXPECT_TRUE(modules.isLoaded(name)) << name;
    }
}

TEST(GVParallax, ConstructionCompletesEachLayerAndStacksThem) {
    ParallaxWorld w;
    const auto options = Table::make();
    const auto first = layer(1, Table::of({{"layerXOffset", 30}, {"layerYOffset", -20}}));
    const auto p = w.parallax({first, layer(0.5), layer(0)}, options);
    // The parallax's own defaults, the direction shared by every parallax built without one.
    EXPECT_EQ(options->numberOr("velocity", 0), 1);
    const auto orientation = options->table("orientation");
    // Each fallback differs from the expected value, here 0 against -1, so an entry that was never
    // filled in fails the check instead of passing by chance.
    EXPECT_EQ(orientation->numberOr("x", 0), -1);
    EXPECT_EQ(orientation->numberOr("y", 1), 0);
    const auto other = Table::make();
    w.parallax({layer(1)}, other);
    EXPECT_EQ(other->table("orientation"), orientation);
    // Each layer's options: completed, with the layer's group, which is the grid's.
    EXPECT_EQ(first->numberOr("zIndex", 0), 1);
    ASSERT_EQ(p->layers().size(), 3u);
    EXPECT_EQ(first->get("group").toObject<platform::Group>(), p->layers()[0]->group());
    EXPECT_EQ(p->layers()[0]->field("velocityFactor"), Value(1));
    EXPECT_EQ(p->layers()[0]->group()->x(), 30);
    EXPECT_EQ(p->layers()[0]->group()->y(), -20);
    // With the default zIndex every later layer goes below: the first listed is on top.
    EXPECT_EQ(p->child(3), p->layers()[0]->group());
    EXPECT_EQ(p->child(1), p->layers()[2]->group());
    // The offset layer was updated once more after it moved: (0, 0) shows once it is at (30, -20).
    EXPECT_TRUE(p->layers()[0]->getOccupiedForColumnRow(0, 1));
}

TEST(GVParallax, MovesShiftEachLayerByItsFactor) {
    struct Case {
        const char* what;
        std::function<void(Parallax&)> act;
        double parallaxX;
        std::vector<double> xs, ys;
    };
    // A move shifts only the layers: -10 becomes -10, -5 and 0. Placing the parallax carries its
    // layers along, so each is set back by the part its factor does not cover: at x = 100 the
    // local shifts are 100 * (factor - 1), which gives 0, -50 and -100. The ways of setting x must
    // agree on this.
    const Case cases[] = {
        {"move", [](Parallax& p) { p.move(-10, 0); }, 0, {-10, -5, 0}, {0, 0, 0}},
        {"setPosition", [](Parallax& p) { p.setPosition(100, 0); }, 100, {0, -50, -100}, {0, 0, 0}},
        {"setX", [](Parallax& p) { p.setX(100); }, 100, {0, -50, -100}, {0, 0, 0}},
        {"a property", [](Parallax& p) { p.set("x", 100); }, 100, {0, -50, -100}, {0, 0, 0}},
        {"move-by", [](Parallax& p) { p.translate(100, 0); }, 100, {0, -50, -100}, {0, 0, 0}},
        {"move down", [](Parallax& p) { p.move(0, 8); }, 0, {0, 0, 0}, {8, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParallaxWorld w;
        const auto p = w.threeSpeeds();
        c.act(*p);
        EXPECT_EQ(p->x(), c.parallaxX);
        EXPECT_EQ(layerXs(*p), c.xs);
        EXPECT_EQ(layerYs(*p), c.ys);
        // On screen each layer moved by the motion times its factor.
        for (std::size_t i = 0; i < 3; ++i) {
            // The group's origin in screen terms is the parallax's x plus the layer's local x: for
            // a placement at 100 that is 100, 50 and 0.
            EXPECT_DOUBLE_EQ(p->layers()[i]->group()->localToContent({}).x, c.parallaxX + c.xs[i]);
        }
    }
}

TEST(GVParallax, AFactorTableMovesEachAxisByItsOwn) {
    ParallaxWorld w;
    const auto p = w.parallax(
        {layer(Table::of({{"x", 1}, {"y", 0}})), layer(Table::of({{"x", 0.5}, {"y", 2}}))});
    // The first layer takes (-10 * 1, -10 * 0) and the second (-10 * 0.5, -10 * 2), so the axes do
    // not influence each other.
    p->move(-10, -10);
    EXPECT_EQ(layerXs(*p), (std::vector<double>{-10, -5}));
    EXPECT_EQ(layerYs(*p), (std::vector<double>{0, -20}));
    try {
        // A table with only x is refused while the parallax is being built, not at the first move;
        // the failure line is reached only if nothing was thrown.
        w.parallax({layer(Table::of({{"x", 1}}))});
        ADD_FAILURE() << "expected an assertion";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVParallax : velocityFactor - a factor table needs a number y");
    }
}

TEST(GVParallax, StartedItMovesEveryFrameUntilStopped) {
    ParallaxWorld w;
    const auto p = w.threeSpeeds();
    p->start();
    w.app.advance(1000.0 / 60 * 10);  // ten frames
    // At the default velocity 1 and direction (-1, 0), ten frames give the top layer -10 and the
    // half-speed layer -5.
    EXPECT_EQ(layerXs(*p), (std::vector<double>{-10, -5, 0}));
    p->stop();
    w.app.advance(500);
    EXPECT_EQ(layerXs(*p), (std::vector<double>{-10, -5, 0}));
    // Velocity and direction are the parallax's own to change.
    p->setVelocity(3);
    p->orientation()->set("y", 1);
    p->start();
    // One frame at velocity 3 along (-1, 1) adds (-3, 3) to the top layer and (-1.5, 1.5) to the
    // second, on top of the -10 and -5 they already had.
    w.app.stepFrame();
    EXPECT_EQ(layerXs(*p), (std::vector<double>{-13, -6.5, 0}));
    EXPECT_EQ(layerYs(*p), (std::vector<double>{3, 1.5, 0}));
    p->stop();
    // A tween of the parallax's position goes through setPosition as well.
    gv::TweenParams tween;
    tween.x = 40;
    tween.time = 100;
    platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")->to(p, tween);
    w.app.advance(300);
    EXPECT_EQ(p->x(), 40);
    // The tween's small steps add up to one placement at 40, which shifts the layers by 0, -20 and
    // -40 from their earlier -13, -6.5 and 0.
    EXPECT_EQ(layerXs(*p), (std::vector<double>{-13, -26.5, -40}));
}

TEST(GVParallax, LoadPositionLeavesTheLayersEmptyUntilTheirNextUpdate) {
    ParallaxWorld w;
    const auto p = w.threeSpeeds();
    EXPECT_GT(p->layers()[0]->items().size(), 0u);
    p->loadPosition(1000, 500);
    for (const auto& grid : p->layers()) {
        EXPECT_TRUE(grid->items().empty());
        EXPECT_EQ(grid->group()->numChildren(), 0u);
        // The cells for the new area are worked out and waiting in the buffer, although no item or
        // display object exists for them yet.
        EXPECT_FALSE(grid->itemParamsBuffer().empty());
    }
    // The area around (1000, 500) is loaded; the cells show where the group stands at the next
    // update, so a layer moved there shows them.
    const auto& first = p->layers()[0];
    first->group()->setPosition(-1000, -500);
    // A move by zero shifts nothing but still updates the layers. With the group at (-1000, -500)
    // the screen's corner falls on 1000 / 100 + 1 = column 11 and 500 / 100 + 1 = row 6, as cells
    // count from 1, and cell (1, 1) is far outside.
    p->move(0, 0);
    EXPECT_TRUE(first->getOccupiedForColumnRow(11, 6));
    EXPECT_FALSE(first->getOccupiedForColumnRow(1, 1));
}

TEST(GVParallax, AMinuteOfAutoMotionKeepsTheCellsBalancedAndBounded) {
    ParallaxWorld w;
    // The log has to exist before the parallax does: cells added during construction are among the
    // items counted at the end, and adds minus removes would fall short without them.
    EventLog events(w.app.runtime(), "stage");
    // The top layer's cells are rectangles, the others placeholders.
    const auto placeholders = [](double factor, double size) {
        return Table::of({{"images", Table::list({Table::list({Table::make(), Table::make()})})},
                          {"width", size},
                          {"height", size},
                          {"velocityFactor", factor}});
    };
    const auto p = w.parallax(
        {layer(1), placeholders(0.5, 64), placeholders(0.25, 40)},
        Table::of({{"velocity", 8}, {"orientation", Table::of({{"x", -1}, {"y", -0.5}})}}));
    const double sizes[] = {100, 64, 40};
    std::size_t frames = 0;
    w.app.runtime().events().addEventListener(
        "enterFrame", Value(gv::makeProcedure([&](const gv::Args&) {
            ++frames;
            for (std::size_t i = 0; i < 3; ++i) {
                // A 480 by 320 screen covers a whole number of cells plus one partly shown at
                // either edge. For 100-unit cells that is (4 + 2) * (3 + 2) = 30 items; for 64 it
                // is 63 and for 40 it is 140.
                const auto bound = static_cast<std::size_t>((std::floor(480 / sizes[i]) + 2) *
                                                            (std::floor(320 / sizes[i]) + 2));
                EXPECT_LE(p->layers()[i]->items().size(), bound) << "layer " << i;
                // An occupied cell without an item, or an item whose cell is no longer marked,
                // would make these counts drift apart.
                EXPECT_EQ(p->layers()[i]->occupiedCellCount(), p->layers()[i]->items().size());
            }
        })));
    p->start();
    w.app.advance(10000);
    p->stop();
    // 10000 ms at 60 frames a second make 600 frames, and the bound allows for one fewer.
    EXPECT_GE(frames, 599u);
    std::size_t adds = 0, removes = 0;
    for (const auto& phase : events.field("phase")) {
        adds += phase == "add";
        removes += phase == "didRemove";
    }
    std::size_t items = 0;
    for (const auto& grid : p->layers()) items += grid->items().size();
    // Plenty of cells must have left the screen, or the balance on the next line would prove
    // little.
    EXPECT_GT(removes, 500u);
    EXPECT_EQ(adds - removes, items);
    // The top layer's group holds exactly its items.
    EXPECT_EQ(p->layers()[0]->group()->numChildren(), p->layers()[0]->items().size());
}

TEST(GVParallax, ThreeLayersOverLoopingGridsAndAStripInAPicture) {
    TestApp app;
    app.useTemporaryResources();
    const auto dir = app.temporaryDirectory();
    // The pictures are one flat colour each, so stretching 8 pixels to any size leaves the exact
    // colour that the probes compare.
    fixtures::writePng(dir / "grey.png", 8, 8, fixtures::solid(150, 150, 150));
    fixtures::writePng(dir / "navy.png", 8, 8, fixtures::solid(20, 30, 110));
    fixtures::writePng(dir / "green.png", 8, 8, fixtures::solid(40, 190, 60));
    fixtures::writePng(dir / "red.png", 8, 8, fixtures::solid(220, 40, 40));
    fixtures::writePng(dir / "yellow.png", 8, 8, fixtures::solid(240, 220, 30));
    platform::require("gvkit.GVStyle");
    const auto image = [](const char* file, double w, double h) {
        return Table::of({{"image", Table::of({{"name", file}, {"width", w}, {"height", h}})}});
    };
    // Bottom: stripes 120 wide, grey and navy. Middle: green squares of 40 in cells of 80.
    // Top: a red square of 60 in every other cell of 160, the others empty.
    const auto bottom = Table::of(
        {{"images",
          Table::list({Table::list({image("grey.png", 120, 320), image("navy.png", 120, 320)})})},
         {"width", 120},
         {"height", 320},
         {"velocityFactor", 0.25}});
    const auto middle =
        Table::of({{"images", Table::list({Table::list({image("green.png", 40, 40)})})},
                   {"width", 80},
                   {"height", 80},
                   {"velocityFactor", 0.5}});
    const auto top = Table::of(
        {{"images", Table::list({Table::list({image("red.png", 60, 60), Table::make()})})},
         {"width", 160},
         {"height", 160},
         {"velocityFactor", 1}});
    const auto p = platform::requireAs<gv::GVParallax>("gvkit.GVParallax")
                       ->newParallax(Table::of(
                           {{"layers", Table::list({top, middle, bottom})}, {"velocity", 2}}));
    // A strip of yellow bars 100 wide with gaps of 40 across the middle of the screen.
    auto bar = Table::of({{"file", "yellow.png"}, {"width", 100}, {"height", 20}, {"offsetX", 40}});
    const auto strip =
        platform::requireAs<gv::GVMovingBackground>("gvkit.GVMovingBackground")
            ->newMovingBackground(Table::of({{"images", Table::list({bar})},
                                             {"sense", Table::of({{"x", -1}, {"y", 0}})},
                                             {"velocity", 3}}));
    app.runtime().events().addEventListener(
        "enterFrame", Value(gv::makeProcedure([&](const gv::Args&) { strip->moveBackground(); })));
    p->start();
    app.advance(2000);  // 120 frames
    p->stop();
    // Drawn once at the end: the frames before change nothing that a draw would.
    app.enableDisplay(960, 640);
    app.writeFrame("parallax.png");

    // After 120 frames at 2 units: the layers have moved by -240, -120 and -60.
    EXPECT_EQ(layerXs(*p), (std::vector<double>{-240, -120, -60}));
    using Pixel = platform::Bitmap::Pixel;
    const Pixel red{220, 40, 40, 255}, green{40, 190, 60, 255}, grey{150, 150, 150, 255},
        navy{20, 30, 110, 255}, yellow{240, 220, 30, 255};
    struct Probe {
        const char* what;
        double x, y;
        Pixel colour;
    };
    // Images sit in the middle of their cells. Red squares are centred at 80 - 240 + 320 = 160
    // across and 80 down, so they cover 130 to 190 and 50 to 110. Green ones are centred every 80
    // units from 40 - 120 + 80 = 0, and at 40, 120, 200 and 280 down. The stripes start at -60, so
    // navy covers 60 to 180 and grey the 120 units on either side. The probes also keep clear of
    // the yellow strip around y = 160.
    const Probe probes[] = {
        {"the top layer's square over a middle square", 160, 55, red},
        {"the top layer's square alone", 175, 80, red},
        {"a middle square over the bottom", 160, 130, green},
        {"a middle square beside an empty top cell", 320, 280, green},
        {"the bottom's navy stripe between squares", 120, 130, navy},
        {"the bottom's grey stripe between squares", 40, 300, grey},
        {"the bottom's next grey stripe", 200, 300, grey},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(app.pixelAt(probe.x, probe.y), probe.colour) << probe.what;
    }
    // The strip lies on top: the middle of each bar on screen is yellow, and its gaps are not.
    int bars = 0;
    for (std::size_t slot = 1; slot <= strip->slotCount(); ++slot) {
        const auto barImage = strip->slotImage(slot);
        // Slots can be without an image, and bars centred near or beyond a side edge are skipped
        // because their middle could not be sampled reliably.
        if (!barImage || barImage->x() < 10 || barImage->x() > 470) continue;
        ++bars;
        EXPECT_EQ(app.pixelAt(barImage->x(), 160), yellow) << barImage->x();
        // From a bar's centre to the middle of the gap on its left is 50 + 20 = 70 units; the gap
        // is sampled only where that point is on screen.
        if (barImage->x() - 70 > 0) {
            EXPECT_NE(app.pixelAt(barImage->x() - 70, 160), yellow);
        }
    }
    // Bars repeat every 140 units, so the 460 units that are accepted hold at least three centres.
    // This also fails if the loop skipped every slot.
    EXPECT_GE(bars, 3);
}
