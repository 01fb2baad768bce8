/*
 * Checks how a power bar turns time into a marker position and a value from 0 to 100, and which
 * events it sends on the way. The fixture builds a bar from two small pictures and records each
 * "powerBar" event as a phase and a rounded value. Tests then move the clock by hand and compare
 * marker position and event list, often just before and just after the moment a sweep should end.
 * A sweep takes time in proportion to its distance, which is the basis of the expected times.
 */
#include "gvkit/GVPowerBar.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/runtime/Runtime.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Power bars on the 20 x 200 track: with the default orientation the marker runs from y -100
// (value 0) to y 100 (value 100), 800 ms a sweep at the default speed.
struct PowerBarFixture : widget_fixtures::WidgetFixture {
    std::shared_ptr<gv::GVPowerBar> module = platform::requireAs<gv::GVPowerBar>("gvkit.GVPowerBar");
    std::vector<std::string> events;  // "phase value" of each "powerBar" event
    std::shared_ptr<gv::PowerBar> bar;

    PowerBarFixture() {
        // The listener sits on the runtime and not on a bar, so it hears whichever bar is current.
        // The target is compared with the member bar, which make() sets after newPowerBar returns.
        app.runtime().events().addEventListener(
            "powerBar", function([this](const gv::Args& args) {
                const auto event = gv::arg(args, 0).toTable();
                EXPECT_EQ(event->get("target"), Value(bar));
                // Rounding lets a mid-sweep value such as 49.9999 read as "50". An event without a
                // value shows up as -1, which no test expects.
                events.push_back(event->stringOr("phase", "?") + " " +
                                 gv::formatNumber(std::round(event->numberOr("value", -1))));
                return Value();
            }));
    }
    std::shared_ptr<gv::PowerBar> make(std::initializer_list<Table::Entry> extra = {}) {
        auto o = Table::of({{"backgroundImage", picture("track", 20, 200)},
                            {"markerImage", picture("marker", 10, 10)}});
        // The extras are set last, so a test can replace one of the default images as well as add
        // options.
        for (const auto& [key, value] : extra) o->set(key, value);
        bar = module->newPowerBar(o);
        return bar;
    }
    double markerY() const { return bar->marker()->y(); }
};

}  // namespace

TEST_F(PowerBarFixture, TheMarkerRunsDownTheWholeBarByDefault) {
    make();
    const auto& t = bar->track();
    EXPECT_DOUBLE_EQ(t.initialY, -100);
    EXPECT_DOUBLE_EQ(t.finalY, 100);
    EXPECT_DOUBLE_EQ(t.initialX, 0);
    EXPECT_DOUBLE_EQ(t.finalX, 0);
    EXPECT_DOUBLE_EQ(markerY(), -100);
    EXPECT_DOUBLE_EQ(bar->getValue(), 0);
    // Setting a value moves the marker without a sweep and, as the check after the loop shows,
    // without an event.
    for (const double value : {100.0, 50.0, 25.0, 0.0}) {
        bar->setValue(value);
        EXPECT_DOUBLE_EQ(bar->getValue(), value);
    }
    EXPECT_TRUE(events.empty());
}

// Left and top insets are added to the start and right and bottom insets are subtracted from the
// end, whichever way the marker runs. Downwards, y goes from -100 + 3 = -97 to 100 - 5 = 95.
// Upwards it goes from 100 + 3 = 103 to -100 - 5 = -105. The -3 case shows that the sign of the
// orientation counts and not its size: x goes from 10 + 2 = 12 to -10 - 4 = -14.
TEST_F(PowerBarFixture, TheOrientationAndInsetsSetTheEnds) {
    struct Case {
        double x, y;
        gv::PowerBar::Track track;
    };
    // Insets: left 2, top 3, right 4, bottom 5, around a 20 x 200 track.
    const Case cases[] = {
        {0, 1, {2, -97, -4, 95}},
        {0, -1, {2, 103, -4, -105}},
        {1, 0, {-8, 3, 6, -5}},
        {-3, 0, {12, 3, -14, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        make({{"orientation", Table::of({{"x", c.x}, {"y", c.y}})},
              {"markerInsetLeft", 2},
              {"markerInsetTop", 3},
              {"markerInsetRight", 4},
              {"markerInsetBottom", 5}});
        EXPECT_DOUBLE_EQ(bar->track().initialX, c.track.initialX);
        EXPECT_DOUBLE_EQ(bar->track().initialY, c.track.initialY);
        EXPECT_DOUBLE_EQ(bar->track().finalX, c.track.finalX);
        EXPECT_DOUBLE_EQ(bar->track().finalY, c.track.finalY);
        bar->removeSelf();
    }
}

TEST_F(PowerBarFixture, EachSweepTakes800MillisecondsAndTheLastEndsAtTheStart) {
    make({{"animationTimes", 2}});
    bar->start();
    EXPECT_EQ(events, (std::vector<std::string>{"start 0"}));
    app.advance(400);
    EXPECT_NEAR(markerY(), 0, 1e-9);
    app.advance(400);
    EXPECT_DOUBLE_EQ(markerY(), 100);
    // This makes 1584 ms in all, 16 ms short of two sweeps, so the marker is still on its way and
    // no "stop" may have been sent.
    app.advance(784);
    EXPECT_GT(markerY(), -100);
    EXPECT_EQ(events.size(), 1u);
    // At 1617 ms the second sweep is over. It ran backwards, so the bar stops at value 0 and not
    // at 100.
    app.advance(33);
    EXPECT_DOUBLE_EQ(markerY(), -100);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "stop 0"}));
}

// An odd number of sweeps leaves the marker at the far end, and it settles from there. Value 70
// lies at y -100 + 0.7 x 200 = 40.
TEST_F(PowerBarFixture, StartWithValueSweepsThenSettlesOnTheValue) {
    make();
    bar->startWithValue(70, 3);
    app.advance(800);
    EXPECT_DOUBLE_EQ(markerY(), 100);
    app.advance(800);
    EXPECT_DOUBLE_EQ(markerY(), -100);
    app.advance(800);
    EXPECT_DOUBLE_EQ(markerY(), 100);
    // From the far end to 70 is 60 units: 240 ms.
    app.advance(230);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0"}));
    // 230 + 40 = 270 ms is past the 240 ms needed, and the single "stop" comes at the end of the
    // settling, not after the third sweep.
    app.advance(40);
    EXPECT_DOUBLE_EQ(markerY(), 40);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "stop 70"}));

    // Without sweeps it goes straight there.
    events.clear();
    // Resetting brings the value back to 0, which is why the next event is "start 0" and not
    // "start 70".
    bar->reset();
    bar->startWithValue(30);
    // Value 30 is 60 units from the start, again 240 ms, so 300 ms are enough.
    app.advance(300);
    EXPECT_DOUBLE_EQ(bar->getValue(), 30);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "stop 30"}));
}

// No sweep is left when animationTimes is 0 or when the count given to start equals it. The bar
// then sends "stop" before "start", so listeners cannot rely on the usual order here.
TEST_F(PowerBarFixture, AStartWithNothingToDoStopsBeforeItStarts) {
    struct Case {
        double animationTimes;
        std::optional<double> stopCount;
    };
    for (const Case c : {Case{0, std::nullopt}, Case{10, 10.0}, Case{3, 3.0}}) {
        make({{"animationTimes", c.animationTimes}});
        events.clear();
        bar->start(c.stopCount);
        EXPECT_EQ(events, (std::vector<std::string>{"stop 0", "start 0"}));
        bar->removeSelf();
    }
}

TEST_F(PowerBarFixture, PausedTimeDoesNotCount) {
    make();
    bar->start();
    app.advance(400);
    bar->pause();
    // Longer than a whole sweep, so any paused time that counted would show in the marker
    // position.
    app.advance(1000);
    EXPECT_NEAR(markerY(), 0, 1e-9);
    bar->resume();
    // 400 + 384 = 784 ms of running time, just short of the end of the first sweep.
    app.advance(384);
    EXPECT_LT(markerY(), 100);
    // At 817 ms the marker may already be on its way back, by 17 / 800 x 200 = about 4 units, so
    // the check asks for more than 90 and not for exactly 100.
    app.advance(33);
    EXPECT_GT(markerY(), 90);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "pause 50", "resume 50"}));
}

TEST_F(PowerBarFixture, ANewStartReplacesTheSweepsUnderWay) {
    make({{"animationTimes", 1}});
    bar->start();
    app.advance(400);
    bar->start();  // no "stop" for the first: it is cancelled
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "start 50"}));
    EXPECT_EQ(tweens->tweens().size(), 1u);
    // The second start goes on from the middle. The 100 units left take 400 ms and not a full 800,
    // so the sweep is over after 417 ms.
    app.advance(417);
    EXPECT_DOUBLE_EQ(markerY(), 100);
    EXPECT_EQ(events.back(), "stop 100");
    bar->stop();
    EXPECT_EQ(events.back(), "stop 100");
    // A stopped bar must leave no tween behind that could still move the marker.
    EXPECT_TRUE(tweens->tweens().empty());
}

TEST_F(PowerBarFixture, TheSpeedMustBeAboveNothingAndATrackOfNoLengthReadsNothing) {
    for (const Value& speed : {Value(0), Value(-0.5), Value("fast")}) {
        EXPECT_EQ(widget_fixtures::errorOf([&] { make({{"speed", speed}}); }),
                  "ERROR : GVPowerBar : new - speed must be a number above 0, got " +
                      gv::GVUtil::injectiveToString(speed));
    }
    // Both ends are the same point here, so a value worked out as distance over length would
    // divide by zero. The bar has to read 0 instead.
    make({{"orientation", Table::of({{"x", 0}, {"y", 0}})}});
    EXPECT_DOUBLE_EQ(bar->getValue(), 0);
    bar->start();  // ten sweeps of no length, a frame each
    app.advance(300);
    EXPECT_EQ(events.back(), "stop 0");
}

TEST_F(PowerBarFixture, TheImagesAreRequired) {
    EXPECT_EQ(widget_fixtures::errorOf([&] {
                  // Calls the module directly because make() would supply the missing image.
                  module->newPowerBar(Table::of({{"markerImage", picture("marker", 10, 10)}}));
              }),
              "ERROR : GVPowerBar : new - the option backgroundImage is required");
    EXPECT_EQ(widget_fixtures::errorOf([&] {
                  make({{"markerImage", Table::of({{"name", "Widgets/marker.png"}})}});
              }),
              "ERROR : GVPowerBar : new - markerImage makes no image");
    // The caller's descriptors are kept as given: an image file stays an image file.
    auto o = Table::of({{"backgroundImage", picture("track", 20, 200)},
                        {"markerImage", picture("marker", 10, 10)}});
    module->newPowerBar(o);
    // Building the bar must not write its own image data back into the caller's table, which may
    // be used for another bar.
    EXPECT_FALSE(o->table("backgroundImage")->has("imageSheet"));
}

TEST_F(PowerBarFixture, APowerBarAt70) {
    app.enableDisplay(960, 640);
    make();
    bar->setPosition(240, 160);
    bar->setValue(70);
    const auto file = app.writeFrame("power-bar.png");
    // Adds the path of the written picture to the message of a failed check.
    SCOPED_TRACE(file.string());
    app.drawFrame();
    // The marker stands 70 % of the way down the bar: at y 160 - 100 + 140.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(240, 200), widget_fixtures::kMarker));
    // The marker is 10 high and centred on y 200, so it covers 195 to 205. Points 10 above and
    // below the centre must show the track.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(240, 190), widget_fixtures::kFrame));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(240, 210), widget_fixtures::kFrame));
}
