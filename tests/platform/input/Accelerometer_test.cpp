/*
 * These tests follow acceleration readings from a source, through the Accelerometer service, to
 * "accelerometer" events collected in an EventLog. Most use the test app's settable source and
 * step time by hand, checking rate, filtering and orientation. Others put the desktop source
 * behind the service and tilt it with arrow keys. The last runs a complete headless application
 * and feeds it SDL events. The service starts its source only while a listener is attached, so a
 * log has to exist before readings can be expected.
 */
#include "platform/input/Accelerometer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Application.hpp"
#include "platform/core/Function.hpp"
#include "platform/input/DesktopAccelerometer.hpp"
#include "platform/runtime/Runtime.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {
using Heard = testing_support::EventLog;
}  // namespace

TEST(Accelerometer, ReadingsComeAtTheSetRateInTheInputPhase) {
    struct Case {
        double rate;
        std::size_t readingsInASecond;
    };
    for (const Case c : {Case{10, 10}, Case{60, 60}, Case{30, 30}}) {
        SCOPED_TRACE(c.rate);
        TestApp app;
        app.accelerometer().setAcceleration({0.1, -0.2, -0.9});
        app.runtime().service<Accelerometer>().setRate(c.rate);
        Heard readings(app.runtime(), "accelerometer");
        // A timer due in the same frame already sees that frame's reading.
        std::size_t seenByTimers = 0;
        // The step overwrites its count in every frame, so after the run it holds what was known
        // in the last frame's timer phase. A reading sent later in that frame would be missing
        // from it.
        app.runtime().addFrameStep(FramePhase::Timers, [&] { seenByTimers = readings.size(); });
        app.advance(1000);
        EXPECT_EQ(readings.size(), c.readingsInASecond);
        EXPECT_EQ(seenByTimers, readings.size());
        // deltaTime is in seconds: a rate of 10 gives 0.1.
        EXPECT_NEAR(readings.last()->numberOr("deltaTime", 0), 1 / c.rate, 1e-9);
    }
}

TEST(Accelerometer, TheSourceRunsOnlyWhileSomethingListens) {
    TestApp app;
    auto& source = app.accelerometer();
    source.setAcceleration({0, 0, -1});
    app.advance(100);
    EXPECT_FALSE(source.started());
    {
        // The log listens only within this block. Its destruction removes the listener, and the
        // source is stopped by the time the next frames have run.
        Heard readings(app.runtime(), "accelerometer");
        app.advance(100);
        EXPECT_TRUE(source.started());
        EXPECT_EQ(readings.size(), 1u);
    }
    app.advance(100);
    EXPECT_FALSE(source.started());
    // A rate that is no rate is ignored.
    auto& accelerometer = app.runtime().service<Accelerometer>();
    for (const double bad : {0.0, -5.0}) accelerometer.setRate(bad);
    EXPECT_EQ(accelerometer.rate(), Accelerometer::kDefaultRate);
}

TEST(Accelerometer, GravityIsTheFilteredReadingAndInstantTheRest) {
    TestApp app;
    auto& source = app.accelerometer();
    // At 10 readings a second, each step of 100 ms below brings exactly one reading.
    app.runtime().service<Accelerometer>().setRate(10);
    source.setAcceleration({0.2, -0.4, -0.8});
    Heard readings(app.runtime(), "accelerometer");
    app.advance(100);
    ASSERT_EQ(readings.size(), 1u);
    // The first reading after a start is taken as gravity.
    auto first = readings.last();
    // The fallback 9 is a value that no axis has here, so a missing field fails the check instead
    // of passing as zero.
    EXPECT_DOUBLE_EQ(first->numberOr("xGravity", 9), 0.2);
    EXPECT_DOUBLE_EQ(first->numberOr("yGravity", 9), -0.4);
    EXPECT_DOUBLE_EQ(first->numberOr("zGravity", 9), -0.8);
    EXPECT_DOUBLE_EQ(first->numberOr("xInstant", 9), 0);

    // A jolt: gravity follows part of the way, instant holds the rest, raw the whole reading.
    source.setAcceleration({1.2, -0.4, -0.8});
    app.advance(100);
    const auto jolt = readings.last();
    // This is the weight of a low-pass filter for a step of 100 ms. The jolt adds exactly 1 to x,
    // so gravity moves from 0.2 to 0.2 + k and instant keeps 1 - k; together they make the raw
    // 1.2.
    const double k = 100 / (Accelerometer::kGravityTimeConstantMs + 100);
    EXPECT_NEAR(jolt->numberOr("xGravity", 9), 0.2 + k, 1e-9);
    EXPECT_NEAR(jolt->numberOr("xInstant", 9), 1 - k, 1e-9);
    EXPECT_DOUBLE_EQ(jolt->numberOr("xRaw", 9), 1.2);
    EXPECT_DOUBLE_EQ(jolt->numberOr("yInstant", 9), 0);
    // Held, gravity settles on the reading.
    app.advance(3000);
    // Three seconds bring 30 more readings, each shrinking the remaining gap by the factor 1 - k.
    EXPECT_NEAR(readings.last()->numberOr("xGravity", 9), 1.2, 1e-6);
    EXPECT_NEAR(readings.last()->numberOr("xInstant", 9), 0, 1e-6);
}

TEST(Accelerometer, OrientationChangesAreAnnouncedOnceInTheNextFrame) {
    TestApp app;
    auto& accelerometer = app.runtime().service<Accelerometer>();
    Heard changes(app.runtime(), "orientation");
    EXPECT_EQ(accelerometer.orientation(), kPortrait);
    app.accelerometer().setOrientation(kLandscapeLeft);
    // Setting the orientation sends nothing by itself; listeners hear of it when a frame runs.
    EXPECT_TRUE(changes.empty());
    app.advance(100);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.last()->stringOr("type", ""), kLandscapeLeft);
    EXPECT_EQ(accelerometer.orientation(), kLandscapeLeft);
}

TEST(Accelerometer, WindowAxesBecomeTheAxesOfTheDeviceHeldThatWay) {
    struct Case {
        const char* orientation;
        Acceleration device;  // of a window reading (0.1, 0.3, -0.9)
    };
    // Only x and y depend on how the device is held. z is perpendicular to the screen, so turning
    // the device within the screen's plane leaves it at -0.9.
    const Case cases[] = {
        {kPortrait, {0.1, 0.3, -0.9}},
        {kPortraitUpsideDown, {-0.1, -0.3, -0.9}},
        {kLandscapeLeft, {0.3, 0.1, -0.9}},
        {kLandscapeRight, {-0.3, -0.1, -0.9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto device = windowToDevice({0.1, 0.3, -0.9}, c.orientation);
        EXPECT_DOUBLE_EQ(device.x, c.device.x);
        EXPECT_DOUBLE_EQ(device.y, c.device.y);
        EXPECT_DOUBLE_EQ(device.z, c.device.z);
    }
}

// The desktop's stand-in, driven by the arrow keys as the application delivers them.
TEST(Accelerometer, TheArrowKeysTiltTheDesktopTowardsHalfAG) {
    struct Case {
        int outputWidth, outputHeight;
        const char* key;
        const char* orientation;
        double deviceX, deviceY;  // after the ramp
    };
    // The right key tilts the window reading to x = 0.5. In landscape right the axes are swapped
    // and negated, giving the device y = -0.5; in portrait they are kept, giving x = 0.5.
    const Case cases[] = {
        {960, 640, "right", kLandscapeRight, 0, -0.5}, {960, 640, "left", kLandscapeRight, 0, 0.5},
        {960, 640, "up", kLandscapeRight, -0.5, 0},    {960, 640, "down", kLandscapeRight, 0.5, 0},
        {640, 960, "right", kPortrait, 0.5, 0},        {640, 960, "up", kPortrait, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.orientation);
        TestApp app;
        // The size is set before the desktop source is created, because the orientation follows
        // from the output's shape: 960 x 640 counts as landscape right, 640 x 960 as portrait.
        app.setOutputSize(c.outputWidth, c.outputHeight);
        app.runtime().setService<Accelerometer>(std::make_shared<Accelerometer>(
            app.runtime(), std::make_unique<DesktopAccelerometer>(app.runtime())));
        auto& accelerometer = app.runtime().service<Accelerometer>();
        EXPECT_EQ(accelerometer.orientation(), c.orientation);
        accelerometer.setRate(60);
        Heard readings(app.runtime(), "accelerometer");
        app.advance(100);
        ASSERT_FALSE(readings.empty());
        EXPECT_DOUBLE_EQ(readings.last()->numberOr("xRaw", 9), 0);  // at rest, face up
        EXPECT_DOUBLE_EQ(readings.last()->numberOr("zRaw", 9), -1);

        app.key("down", c.key);
        app.advance(250);  // half way
        // One of the two axes stays at 0, so the sum picks out the tilted one whichever it is.
        // Half of the final 0.5 is 0.25, and the tolerance covers a frame more or less.
        EXPECT_NEAR(
            std::abs(readings.last()->numberOr("xRaw", 9) + readings.last()->numberOr("yRaw", 9)),
            0.25, 0.02);
        // Together with the first 250 ms this is well past the end of the ramp, so the tilt has
        // stopped growing.
        app.advance(500);
        const auto held = readings.last();
        EXPECT_NEAR(held->numberOr("xRaw", 9), c.deviceX, 1e-9);
        EXPECT_NEAR(held->numberOr("yRaw", 9), c.deviceY, 1e-9);
        // The reading keeps the length of 1 g: with 0.5 on one axis, z is -sqrt(1 - 0.25), about
        // -0.866.
        EXPECT_NEAR(held->numberOr("zRaw", 9), -std::sqrt(0.75), 1e-9);

        app.key("up", c.key);
        // Releasing the key ramps back as well, so the test waits longer than the 500 ms that a
        // full tilt takes.
        app.advance(600);
        EXPECT_NEAR(readings.last()->numberOr("xRaw", 9), 0, 1e-9);
        EXPECT_NEAR(readings.last()->numberOr("yRaw", 9), 0, 1e-9);
    }
}

TEST(Accelerometer, TheStandInLeavesKeysToOtherListeners) {
    TestApp app;
    app.runtime().setService<Accelerometer>(std::make_shared<Accelerometer>(
        app.runtime(), std::make_unique<DesktopAccelerometer>(app.runtime())));
    Heard readings(app.runtime(), "accelerometer");
    Heard keys(app.runtime(), "key");
    app.advance(100);
    // A false result means that no listener claimed the key, so the desktop source watches keys
    // without consuming them.
    EXPECT_FALSE(app.key("down", "right"));
    EXPECT_EQ(keys.size(), 1u);
    // Once nothing listens, the keys tilt nothing: the next start is at rest.
    readings.stop();
    app.advance(100);
    Heard again(app.runtime(), "accelerometer");
    // The key was pressed above and never released. If that had survived the stop, 600 ms would be
    // enough to reach the full tilt.
    app.advance(600);
    EXPECT_DOUBLE_EQ(again.last()->numberOr("yRaw", 9), 0);
}

// SDL's sensor events, pushed into the event queue of a headless application.
TEST(Accelerometer, SdlSensorUpdatesReachAHeadlessApplication) {
    struct Case {
        const char* what;
        Uint32 type;
        double expectedX, expectedY, expectedZ;  // of the pushed (4.903325, -9.80665, 0)
    };
    // Dividing by 9.80665 turns the pushed values into (0.5, -1, 0) g, and flipping the signs
    // gives (-0.5, 1, 0), which is the sensor row. The controller row then goes through the
    // landscape right mapping, swapped and negated, to (-1, 0.5, 0).
    const Case cases[] = {
        // A sensor reads in its own axes, up-pointing m/s².
        {"sensor", SDL_SENSORUPDATE, -0.5, 1, 0},
        // A controller held before the landscape window: its x is the window's.
        {"controller", SDL_CONTROLLERSENSORUPDATE, -1, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchOptions options;
        options.headless = true;
        options.fixedStep = true;
        // With a fixed step and the rate of 60 set below, each of the 6 frames yields one reading,
        // so readings can be indexed by frame.
        options.frames = 6;
        options.width = 480;
        options.height = 320;
        Application application(options);
        // Declared outside the run, so the collected tables can be examined after the application
        // has finished.
        std::vector<gv::TablePtr> readings;
        const auto listener = gv::makeProcedure(
            [&](const gv::Args& args) { readings.push_back(gv::arg(args, 0).toTable()); });
        application.run([&](Application& app) {
            app.runtime().service<Accelerometer>().setRate(60);
            app.runtime().events().addEventListener("accelerometer", gv::Value(listener));
            // Pushed in frame 2, read by frame 3's event pump.
            app.runtime().addFrameStep(FramePhase::EnterFrame, [&] {
                if (app.runtime().frameNumber() != 2) return;
                SDL_Event event{};
                event.type = c.type;
                const float data[3] = {4.903325f, -9.80665f, 0};
                // The two event types use different members of the SDL event union, each with its
                // own data array, so the values must be written to the one that matches the type.
                if (c.type == SDL_SENSORUPDATE) {
                    std::copy(data, data + 3, event.sensor.data);
                } else {
                    event.csensor.sensor = SDL_SENSOR_ACCEL;
                    std::copy(data, data + 3, event.csensor.data);
                }
                // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out
                // and a negative value on error. A failed assertion here leaves only this step,
                // not the whole test.
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            });
        });
        // The exact count also protects the indexing below, which goes up to 5.
        ASSERT_EQ(readings.size(), 6u);
        EXPECT_DOUBLE_EQ(readings[1]->numberOr("zRaw", 9), -1);  // the stand-in, at rest
        // Counting from zero, index 2 is frame 3, the first whose event pump can see the event
        // pushed in frame 2.
        const auto& sensed = readings[2];
        EXPECT_NEAR(sensed->numberOr("xRaw", 9), c.expectedX, 1e-6);
        EXPECT_NEAR(sensed->numberOr("yRaw", 9), c.expectedY, 1e-6);
        EXPECT_NEAR(sensed->numberOr("zRaw", 9), c.expectedZ, 1e-6);
        // The sensor keeps its last reading; gravity moves towards it.
        EXPECT_NEAR(readings[5]->numberOr("xRaw", 9), c.expectedX, 1e-6);
        // The raw value jumps at once, but gravity is filtered and so is still growing three
        // readings later.
        EXPECT_GT(std::abs(readings[5]->numberOr("xGravity", 0)),
                  std::abs(readings[2]->numberOr("xGravity", 0)));
    }
}
