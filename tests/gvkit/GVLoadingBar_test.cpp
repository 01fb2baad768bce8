/*
 * Exercises loading bars, which turn a value into a fraction of their range and then place, move
 * or scale each fill image accordingly. The fixture supplies options for a one-image bar that
 * tests override, and access to a bar's images. Since animated changes start tweens that progress
 * with the app's clock, the tests set a value, advance the time and compare positions. Others
 * cover the ends of the travel, custom animation functions, the stacking of parts and the required
 * options, and the last one samples a drawn frame.
 */
#include "gvkit/GVLoadingBar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "platform/core/Globals.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Bars whose 100 x 20 fill grows to the right through a window of its size: at fraction 0 the
// image stands at x -100, at fraction 1 at 0.
struct LoadingBarFixture : widget_fixtures::WidgetFixture {
    std::shared_ptr<gv::GVLoadingBar> module =
        platform::requireAs<gv::GVLoadingBar>("gvkit.GVLoadingBar");

    // New tables are built on each call and the extra entries are applied last, so a test may
    // override a key or alter the nested image entry without affecting other bars.
    static TablePtr options(std::initializer_list<Table::Entry> extra = {}) {
        auto o = Table::of({{"fillImages", Table::list({Table::of({{"image", fill()}, {"speed", 1}})})},
                            {"fillReferencePoint", "center"},
                            {"mask", "Widgets/window.png"},
                            {"x", 0},
                            {"y", 0}});
        for (const auto& [key, value] : extra) o->set(key, value);
        return o;
    }
    // Returns a reference into the bar's own list, so it must not be kept after the bar is gone.
    // The index counts from 0, unlike the option tables, which count from 1.
    static const platform::DisplayObjectPtr& image(const gv::LoadingBar& bar, std::size_t i = 0) {
        return bar.fillImages()[i].image;
    }
};

}  // namespace

TEST_F(LoadingBarFixture, LoadingPublishesTheAnimationNames) {
    EXPECT_EQ(gv::globals()->get("kLoadingBarAnimationMove"), Value("kLoadingBarAnimationMove"));
    EXPECT_EQ(gv::globals()->get("kLoadingBarAnimationScale"), Value("kLoadingBarAnimationScale"));
}

TEST_F(LoadingBarFixture, ValuesShowTheirFractionOfTheRange) {
    struct Case {
        double min, max, value;
        double percent, recorded;
    };
    // The fraction is the distance from the minimum over the size of the range, both without sign:
    // 25 in 100..0 gives 75 / 100, and -50 in 0..100 gives 0.5. Nothing is capped, so 150 gives
    // 1.5. A range of no size gives 0 for both the fraction and the recorded value.
    const Case cases[] = {
        {0, 100, 50, 0.5, 50},     {0, 100, 150, 1.5, 150},  {0, 100, -50, 0.5, -50},
        {100, 0, 25, 0.75, 25},    {50, 50, 20, 0, 0},       {0, 100, 0, 0, 0},
        {-20, 20, 10, 0.75, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + ": " +
                     std::to_string(c.value));
        auto bar = module->newLoadingBar(options({{"minValue", c.min}, {"maxValue", c.max}}));
        bar->setValue(c.value);
        EXPECT_DOUBLE_EQ(*bar->percent(), c.percent);
        EXPECT_DOUBLE_EQ(*bar->value(), c.recorded);
        // The position follows the fraction past the end as well: at 1.5 the image stands at x 50.
        EXPECT_DOUBLE_EQ(image(*bar)->x(), -100 + 100 * c.percent);
        EXPECT_DOUBLE_EQ(image(*bar)->y(), 0);
        bar->removeSelf();
    }
}

TEST_F(LoadingBarFixture, OrientationAndInsetsSetTheEndsOfTheTravel) {
    struct Case {
        double x, y;
        gv::FillTravel travel;
    };
    // Insets: left 5, top 3, right 7, bottom 2.
    const Case cases[] = {
        {1, 0, {-105, 7, -3, 2, 0.001, 1, 1, 1}},
        {-1, 0, {95, 7, -3, 2, 1, 0.001, 1, 1}},
        {0, 1, {-5, 7, -23, 2, 1, 1, 0.001, 1}},
        {0, -2, {-5, 7, 17, 2, 1, 1, 1, 0.001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        auto bar = module->newLoadingBar(options({{"orientation", Table::of({{"x", c.x}, {"y", c.y}})},
                                                  {"fillInsetLeft", 5},
                                                  {"fillInsetTop", 3},
                                                  {"fillInsetRight", 7},
                                                  {"fillInsetBottom", 2}}));
        const auto& t = bar->travel();
        EXPECT_DOUBLE_EQ(t.initialX, c.travel.initialX);
        EXPECT_DOUBLE_EQ(t.finalX, c.travel.finalX);
        EXPECT_DOUBLE_EQ(t.initialY, c.travel.initialY);
        EXPECT_DOUBLE_EQ(t.finalY, c.travel.finalY);
        EXPECT_DOUBLE_EQ(t.initialXScale, c.travel.initialXScale);
        EXPECT_DOUBLE_EQ(t.finalXScale, c.travel.finalXScale);
        EXPECT_DOUBLE_EQ(t.initialYScale, c.travel.initialYScale);
        EXPECT_DOUBLE_EQ(t.finalYScale, c.travel.finalYScale);
        bar->removeSelf();
    }
}

TEST_F(LoadingBarFixture, AnAnimatedMoveTakesTheDistanceOverTheCombinedSpeed) {
    auto o = options();
    // Changes the first image's speed in the nested table before the bar is built from it.
    o->table("fillImages")->table(1)->set("speed", 0.5);
    auto bar = module->newLoadingBar(o);
    bar->setValue(100, true);
    // An animated change only starts the move; the image stays put until time advances.
    EXPECT_DOUBLE_EQ(image(*bar)->x(), -100);
    // 100 units at 0.5 per ms take 200 ms, so after 100 ms the image is half way, at -50.
    app.advance(100);
    EXPECT_NEAR(image(*bar)->x(), -50, 1e-9);
    app.advance(85);
    EXPECT_LT(image(*bar)->x(), 0);
    app.advance(20);  // 200 ms in
    EXPECT_DOUBLE_EQ(image(*bar)->x(), 0);
}

TEST_F(LoadingBarFixture, AnAnimatedChangeReplacesTheTweenStillMovingTheImage) {
    auto bar = module->newLoadingBar(options());
    bar->setValue(100, true);  // 100 ms to the end
    app.advance(50);
    bar->setValue(40, true);  // from -50 to -60: 10 ms
    app.advance(300);
    // If the first tween were still running, it would have carried the image on to 0 instead.
    EXPECT_DOUBLE_EQ(image(*bar)->x(), -60);
    // Placing at once also ends a move under way.
    bar->setValue(100, true);
    app.advance(30);
    bar->setValue(10);
    app.advance(300);
    EXPECT_DOUBLE_EQ(image(*bar)->x(), -90);
}

TEST_F(LoadingBarFixture, ImagesWithoutASpeedStayAndASpeedOfNoneOrLessPlacesAtOnce) {
    auto o = options();
    // Four images differing only in speed: none, zero, negative and positive. In an animated
    // change the first two stay where they are, the third jumps to its target, and the fourth
    // needs 50 / 2 = 25 ms.
    o->set("fillImages", Table::list({Table::of({{"image", fill()}}),
                                      Table::of({{"image", fill()}, {"speed", 0}}),
                                      Table::of({{"image", fill()}, {"speed", -2}}),
                                      Table::of({{"image", fill()}, {"speed", 2}})}));
    auto bar = module->newLoadingBar(o);
    bar->setValue(50, true);
    EXPECT_DOUBLE_EQ(image(*bar, 0)->x(), -100);
    EXPECT_DOUBLE_EQ(image(*bar, 1)->x(), -100);
    EXPECT_DOUBLE_EQ(image(*bar, 2)->x(), -50);  // at once
    EXPECT_DOUBLE_EQ(image(*bar, 3)->x(), -100);
    app.advance(50);
    EXPECT_DOUBLE_EQ(image(*bar, 0)->x(), -100);
    EXPECT_DOUBLE_EQ(image(*bar, 3)->x(), -50);
    // Without animation every image is placed.
    bar->setValue(100);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(image(*bar, i)->x(), 0) << i;
    // A zero speed on the bar differs from a zero speed on an image: it places the moving image at
    // once, at -80, with no time passing.
    bar->setSpeed(0);
    bar->setValue(20, true);
    EXPECT_DOUBLE_EQ(image(*bar, 3)->x(), -80);
}

TEST_F(LoadingBarFixture, TheScaleAnimationGrowsFromNothing) {
    // Scale runs over less than one unit, so the bar's speed is set to 0.01 per ms; at 1 per ms
    // the whole change would be over within a millisecond.
    auto bar = module->newLoadingBar(options({{"animation", "kLoadingBarAnimationScale"},
                                              {"fillReferencePoint", "centerLeft"},
                                              {"speed", 0.01}}));
    EXPECT_DOUBLE_EQ(image(*bar)->xScale(), 0.001);
    EXPECT_DOUBLE_EQ(image(*bar)->yScale(), 1);
    bar->setValue(50);
    // Half way between the scales 0.001 and 1: 0.001 + 0.5 * 0.999 = 0.5005.
    EXPECT_DOUBLE_EQ(image(*bar)->xScale(), 0.5005);
    // 0.4995 scale units at 0.01 per ms: about 50 ms.
    bar->setValue(100, true);
    // After 34 ms the scale is near 0.5 + 0.34, clearly under way but not finished. The next 34 ms
    // take it past the 50 ms it needs.
    app.advance(34);
    EXPECT_GT(image(*bar)->xScale(), 0.6);
    EXPECT_LT(image(*bar)->xScale(), 1);
    app.advance(34);
    EXPECT_DOUBLE_EQ(image(*bar)->xScale(), 1);
    // The reference point holds the left edge where it was.
    EXPECT_DOUBLE_EQ(image(*bar)->x(), 0);
}

TEST_F(LoadingBarFixture, AFunctionAnimationIsCalledWithTheBarAndTheFraction) {
    std::vector<std::string> calls;
    auto bar = module->newLoadingBar(options({{"initialValue", 30},
                                              {"animation", function([&](const gv::Args& args) {
                                                   calls.push_back(
                                                       gv::arg(args, 1).describe() + " " +
                                                       gv::arg(args, 2).describe());
                                                   return Value();
                                               })}}));
    bar->setValue(80, true);
    bar->setPercent(2);
    // The first call comes from building the bar with an initial value of 30, and it isn't
    // animated. A fraction set directly is passed on as it is, even at 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"0.3 false", "0.8 true", "2 false"}));
    EXPECT_DOUBLE_EQ(image(*bar)->x(), 0);  // never moved
    // Any other animation value moves nothing.
    bar->setAnimation("spin");
    bar->setValue(50);
    EXPECT_DOUBLE_EQ(image(*bar)->x(), 0);
    // The fraction is recorded even when no animation acts on it.
    EXPECT_DOUBLE_EQ(*bar->percent(), 0.5);
}

TEST_F(LoadingBarFixture, PauseResumeAndStopActOnTheBarsOwnTweens) {
    auto bar = module->newLoadingBar(options());
    // A second bar with the same move under way shows whether pausing reaches beyond the bar it is
    // called on.
    auto other = module->newLoadingBar(options());
    bar->setValue(100, true);
    other->setValue(100, true);
    app.advance(50);
    bar->pause();
    // Long enough for both moves to finish: the other bar arrives at 0 while the paused one stays
    // half way.
    app.advance(200);
    EXPECT_NEAR(image(*bar)->x(), -50, 1e-9);
    EXPECT_DOUBLE_EQ(image(*other)->x(), 0);
    bar->resume();
    app.advance(20);
    bar->stop();
    const double held = image(*bar)->x();
    // Shows that resume really restarted the move before stop ended it, so the unchanged position
    // below is due to stop.
    EXPECT_GT(held, -50);
    app.advance(200);
    EXPECT_DOUBLE_EQ(image(*bar)->x(), held);
}

TEST_F(LoadingBarFixture, ThePartsStackInOrderAndTheBarStandsAtItsDefaults) {
    auto o = options({{"backgroundImage", picture("frame", 110, 26)},
                      {"foregroundImage", picture("marker", 10, 10)},
                      {"fillOffsetX", 3}});
    // Takes away the positions set by the fixture, so that the bar falls back to its own defaults.
    o->set("x", Value());
    o->set("y", Value());
    auto bar = module->newLoadingBar(o);
    ASSERT_EQ(bar->numChildren(), 3u);
    // Children count from 1 and later ones are drawn over earlier ones, so the fill lies between
    // the background and the foreground.
    EXPECT_EQ(bar->child(1), bar->background());
    EXPECT_EQ(bar->child(2), bar->fillGroup());
    EXPECT_EQ(bar->child(3), bar->foreground());
    EXPECT_DOUBLE_EQ(bar->x(), 240);  // centerX
    EXPECT_DOUBLE_EQ(bar->y(), 0);    // screenTop
    EXPECT_DOUBLE_EQ(bar->fillGroup()->x(), 3);
    // Without a mask the fill is not clipped.
    EXPECT_EQ(module->newLoadingBar(options({{"mask", Value()}}))->fillGroup()->mask(), nullptr);
}

TEST_F(LoadingBarFixture, TheFillImagesAndTheirReferencePointAreRequired) {
    struct Case {
        const char* key;
        Value value;
        std::string error;
    };
    // A missing list and an empty one give the same message. An unknown reference point is quoted
    // back, and an image that cannot be made is named by its position, counted from 1.
    const Case cases[] = {
        {"fillImages", Value(),
         "the option fillImages is required (a list of at least one fill image)"},
        {"fillImages", Table::make(),
         "the option fillImages is required (a list of at least one fill image)"},
        {"fillReferencePoint", Value(), "the option fillReferencePoint is required"},
        {"fillReferencePoint", "middle", "the option fillReferencePoint names no reference point: \"middle\""},
        {"fillImages", Table::list({Table::of({{"image", Table::make()}})}),
         "fill image 1 makes no image"},
    };
    for (const auto& c : cases) {
        // Starts from valid options each time, so the one replaced key is the sole cause of the
        // error.
        auto o = options();
        o->set(c.key, c.value);
        EXPECT_EQ(widget_fixtures::errorOf([&] { module->newLoadingBar(o); }),
                  "ERROR : GVLoadingBar : new - " + c.error);
    }
}

TEST_F(LoadingBarFixture, BarsAtHalf) {
    app.enableDisplay(960, 640);
    // A 200-unit fill in the library's own loading-bar window, at half.
    auto shipped = module->newLoadingBar(
        options({{"fillImages", Table::list({Table::of({{"image", picture("fill", 200, 20)}})})},
                 {"mask", "assets/General/mask_loading_bar"},
                 {"x", 240},
                 {"y", 100},
                 {"backgroundImage", picture("frame", 210, 26)}}));
    shipped->setValue(50);
    // Two fills in a plain window, moving to half at different speeds: the first (drawn lower)
    // is half way there when the second has arrived.
    auto o = options({{"x", 240}, {"y", 160}, {"backgroundImage", picture("frame", 110, 26)}});
    o->set("fillImages", Table::list({Table::of({{"image", fill()}, {"speed", 0.5}}),
                                      Table::of({{"image", picture("fill3", 100, 20)}, {"speed", 1}})}));
    auto plain = module->newLoadingBar(o);
    plain->setValue(100);
    // Both fills stand at full from the line before and now go back 50 units. After 50 ms the
    // second, at speed 1, has arrived at -50, while the first, at 0.5, has reached -25.
    plain->setValue(50, true);
    app.advance(50);

    const auto file = app.writeFrame("bars-half.png");
    SCOPED_TRACE(file.string());
    app.drawFrame();
    EXPECT_DOUBLE_EQ(shipped->fillImages()[0].image->x(), -100);
    // The loading bar's window: the left half filled, the right half showing the frame.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(150, 100), widget_fixtures::kFill));
    // The 200 wide window runs from 140 to 340, so half ends at 240. Sampling two units to either
    // side pins the edge down closely.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(238, 100), widget_fixtures::kFill));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(242, 100), widget_fixtures::kFrame));
    // Its rounded end: the corner of the window shows the frame beneath.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(141, 91), widget_fixtures::kFrame));
    // The plain window: the second fill at half, the first still a quarter further on.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(200, 160), widget_fixtures::kFillThird));
    // With the window starting at 190, the second fill ends at 240 and the first at 265, so 255
    // shows the first fill and 280 the frame behind both.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(255, 160), widget_fixtures::kFill));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(280, 160), widget_fixtures::kFrame));
}
