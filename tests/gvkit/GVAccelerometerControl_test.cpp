/*
 * Tests the control that turns accelerometer readings into a point on the screen. A small world
 * fixes the screen edges and the device orientation, loads the module, then sends hand-made
 * readings and orientation events through the runtime, so that the results can be checked at once
 * without frames. The expected points follow one rule: the middle of the range, plus the signed
 * tilt times the range's size, held within the edges. Two tests use a simulated accelerometer and
 * advancing time instead, to cover the platform's rate and the arrow keys.
 */
#include "gvkit/GVAccelerometerControl.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/input/Accelerometer.hpp"
#include "platform/input/DesktopAccelerometer.hpp"
#include "platform/runtime/Require.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;
using testing_support::EventLog;
using testing_support::TestApp;

namespace {

// A screen from (0, 0) to (480, 320).
struct TiltWorld {
    // Declared before the module, so it is built first and destroyed last: the module is released
    // while the runtime still exists.
    TestApp app;
    std::shared_ptr<gv::GVAccelerometerControl> module;

    // The screen edges must be set before a control is built, since a control's default ranges
    // come from them. The orientation too has to be in force by then, because a control takes its
    // starting axes from it.
    explicit TiltWorld(const char* deviceOrientation = platform::kPortrait) {
        gv::setGlobal("screenLeft", 0);
        gv::setGlobal("screenRight", 480);
        gv::setGlobal("screenTop", 0);
        gv::setGlobal("screenBottom", 320);
        app.accelerometer().setOrientation(deviceOrientation);
        app.advance(20);  // the platform takes the orientation in a frame
        module = platform::requireAs<gv::GVAccelerometerControl>("gvkit.GVAccelerometerControl");
    }
    // Hands out an active control: one that is not active does not follow orientation events. The
    // options table is passed on as it is, and the control fills in the missing keys there.
    gv::AccelerometerControlPtr control(gv::TablePtr options = nullptr) {
        auto made = module->newAccelerometerControl(options);
        made->activate();
        return made;
    }
    // A reading as the platform dispatches it; returns the record.
    gv::TablePtr reading(double xGravity, double yGravity, double xInstant = 0,
                         double yInstant = 0) {
        // The same record that is dispatched is returned, so a test can check afterwards whether a
        // listener has changed it.
        auto event = Table::of({{"name", "accelerometer"},
                                {"xGravity", xGravity},
                                {"yGravity", yGravity},
                                {"zGravity", -0.9},
                                {"xInstant", xInstant},
                                {"yInstant", yInstant},
                                {"deltaTime", 0.1}});
        app.runtime().events().dispatchEvent(event);
        return event;
    }
    // Sends only the event. The orientation the simulated device itself reports is left as the
    // constructor set it.
    void orientation(const char* type) {
        app.runtime().events().dispatchEvent(Table::of({{"name", "orientation"}, {"type", type}}));
    }
};

gv::TablePtr allOrientations() {
    return Table::list({"portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight"});
}

}  // namespace

// The tilt is multiplied by the whole range and added to the middle: in portrait an xGravity of
// 0.25 gives 240 + 0.25 * 480 = 360, and a yGravity of 0.25 gives 160 - 0.25 * 320 = 80, since the
// vertical is turned. From 0.5 on, the point stays at the edge.
TEST(GVAccelerometerControl, TiltMapsIntoTheScreenByOrientation) {
    struct Case {
        const char* orientation;
        double xGravity, yGravity;  // the device's readings
        double x, y;
    };
    // Upside down turns both signs: 0.25 and 0.25 give 240 - 120 = 120 and 160 + 80 = 240. In
    // landscape the axes also change places, so an xGravity of 0.25 moves only y, from 160 to 80.
    const Case cases[] = {
        {"portrait", 0.25, 0, 360, 160},      {"portrait", 0.5, 0, 480, 160},
        {"portrait", 0.6, 0, 480, 160},  // clamped
        {"portrait", -0.7, 0, 0, 160},        {"portrait", 0, 0.25, 240, 80},
        {"portrait", 0, -0.6, 240, 320},      {"portraitUpsideDown", 0.25, 0.25, 120, 240},
        {"landscapeLeft", 0.25, 0, 240, 80},  // the device's x drives the screen's y
        {"landscapeLeft", 0, 0.25, 360, 160}, {"landscapeRight", 0.25, 0.25, 120, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + std::to_string(c.xGravity) + " " +
                     std::to_string(c.yGravity));
        // A new world for each case, so no reading or orientation remains from the one before.
        TiltWorld w(c.orientation);
        const auto control = w.control(Table::of({{"suportedOrientations", allOrientations()}}));
        // Before any reading the point is already the middle of the screen.
        EXPECT_EQ(control->x(), 240);
        EXPECT_EQ(control->y(), 160);
        w.reading(c.xGravity, c.yGravity);
        EXPECT_DOUBLE_EQ(*control->x(), c.x);
        EXPECT_DOUBLE_EQ(*control->y(), c.y);
    }
}

TEST(GVAccelerometerControl, OptionsAreCompletedAndTheDefaultsApply) {
    TiltWorld w;
    const auto options = Table::make();
    const auto control = w.control(options);
    // The defaults are written into the caller's own table, not into a private copy.
    for (const char* key : {"xMin", "xMax", "yMin", "yMax", "xAcceleration", "frequency"}) {
        EXPECT_TRUE(options->has(key)) << key;
    }
    EXPECT_EQ(control->xMax(), 480);
    EXPECT_EQ(control->yMax(), 320);
    EXPECT_THAT(control->suportedOrientations(),
                testing::ElementsAre("portrait", "portraitUpsideDown"));
    EXPECT_EQ(control->horizontalAxis(), "x");
    // The totals and the last raw gravity have no value until a reading arrives, while the mapped
    // gravity starts at 0.
    EXPECT_FALSE(control->xGravityTotal());
    EXPECT_FALSE(control->accelerometerXGravity());
    EXPECT_EQ(control->mapped().xGravity, 0);
    // Building a control without a frequency leaves the platform at 10 readings a second.
    EXPECT_EQ(w.app.runtime().service<platform::Accelerometer>().rate(), 10);

    // A list given is taken as it stands; an empty one is refused.
    const auto landscape = Table::list({"landscapeLeft"});
    const auto onlyLandscape = w.control(Table::of({{"suportedOrientations", landscape}}));
    EXPECT_THAT(onlyLandscape->suportedOrientations(), testing::ElementsAre("landscapeLeft"));
    EXPECT_EQ(landscape->length(), 1u);
    // The device is in portrait: the first supported orientation is taken.
    EXPECT_EQ(onlyLandscape->horizontalAxis(), "y");
    // The refusal comes from building the control. The text is compared exactly, so its spelling
    // has to stay as it is.
    EXPECT_THAT(
        [&] {
            w.control(Table::of({{"suportedOrientations", Table::make()}}));
        },
        testing::ThrowsMessage<gv::AssertionError>(
            "ERROR : GameControl : addAccelerometerControl - Suported orientations is empty!"));
}

// An orientation is followed only if the control is active, the name is in its supported list and
// the name has known axes. Each row after the first breaks one of these conditions and expects the
// starting state, axis x and sign 1.
TEST(GVAccelerometerControl, OrientationChangesAreFollowedWhenSupportedAndActive) {
    struct Case {
        const char* change;
        bool active;
        const char* horizontalAxis;
        double xOrientation;
    };
    const Case cases[] = {
        {"portraitUpsideDown", true, "x", -1},
        {"landscapeLeft", true, "x", 1},  // not supported by default: ignored
        {"faceUp", true, "x", 1},
        {"portraitUpsideDown", false, "x", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.change) + (c.active ? " active" : " inactive"));
        TiltWorld w;
        const auto control = w.control();
        if (!c.active) control->deactivate();
        w.orientation(c.change);
        EXPECT_EQ(control->horizontalAxis(), c.horizontalAxis);
        EXPECT_EQ(control->xOrientation(), c.xOrientation);
    }
    // A supported name outside the table changes nothing.
    TiltWorld w;
    const auto control =
        w.control(Table::of({{"suportedOrientations", Table::list({"faceUp", "landscapeRight"})}}));
    // The device is in portrait, which this list lacks, so the first entry, faceUp, is tried. It
    // has no axes of its own and the control keeps x.
    EXPECT_EQ(control->horizontalAxis(), "x");
    w.orientation("landscapeRight");
    w.orientation("faceUp");
    EXPECT_EQ(control->horizontalAxis(), "y");
    EXPECT_EQ(control->xOrientation(), -1);
}

// An offset is added to the reading before it is scaled: 0.2 with an offset of -0.1 leaves 0.1,
// and the point is at 240 + 0.1 * 480 = 288. Calibrating stores the negated last reading, -0.2, so
// the same tilt then gives the middle and 0.3 gives 288 again.
TEST(GVAccelerometerControl, CalibrateTakesThePresentTiltAsNeutral) {
    TiltWorld w;
    // Offsets given as options survive the constructor's calibration, before any reading.
    const auto control = w.control(Table::of({{"xGravityOffset", -0.1}}));
    EXPECT_EQ(control->xGravityOffset(), -0.1);
    w.reading(0.2, 0);
    EXPECT_DOUBLE_EQ(*control->x(), 240 + 0.1 * 480);
    control->calibrate();
    EXPECT_EQ(control->xGravityOffset(), -0.2);
    EXPECT_EQ(control->yGravityOffset(), 0);
    w.reading(0.2, 0);
    EXPECT_DOUBLE_EQ(*control->x(), 240);
    w.reading(0.3, 0);
    EXPECT_DOUBLE_EQ(*control->x(), 240 + 0.1 * 480);
    // Without a reading, a later calibrate sets the offsets to 0.
    const auto fresh = w.module->newAccelerometerControl(Table::of({{"yInstantOffset", 0.3}}));
    fresh->calibrate();
    EXPECT_EQ(fresh->yInstantOffset(), 0);
}

// Each axis has its own factor, applied to both the gravity and the instant value. With a factor
// of 2 and the vertical turned, 0.1 becomes -0.2 and 0.05 becomes -0.1; x keeps the factor 1.
TEST(GVAccelerometerControl, SensitivityPerAxis) {
    TiltWorld w;
    const auto control = w.control(Table::of({{"yAcceleration", 2}}));
    w.reading(0.1, 0.1, 0.05, 0.05);
    EXPECT_DOUBLE_EQ(control->mapped().xGravity, 0.1);
    EXPECT_DOUBLE_EQ(control->mapped().yGravity, -0.2);
    EXPECT_DOUBLE_EQ(control->mapped().yInstant, -0.1);
    EXPECT_DOUBLE_EQ(*control->x() - 240, 0.1 * 480);
    EXPECT_DOUBLE_EQ(160 - *control->y(), 0.2 * 320);
}

TEST(GVAccelerometerControl, EachReadingIsAnnouncedWithThePointAndTheTotals) {
    TiltWorld w;
    EventLog announced(w.app.runtime(), "accelerometerControl");
    const auto control = w.control();
    w.reading(0.25, 0, 0.1, 0.2);
    w.reading(0.25, 0, 0.3, -0.1);
    ASSERT_EQ(announced.size(), 2u);
    const auto& event = announced.last();
    EXPECT_EQ(event->numberOr("x", 0), 360);
    EXPECT_EQ(event->numberOr("y", 0), 160);
    EXPECT_DOUBLE_EQ(event->numberOr("xGravity", 9), 0.25);
    EXPECT_DOUBLE_EQ(event->numberOr("xInstant", 9), 0.3);
    // Despite their names the totals add up the instant values: 0.1 + 0.3 = 0.4 across, and -(0.2
    // - 0.1) = -0.1 down. The gravity in the event is the latest one alone.
    EXPECT_DOUBLE_EQ(event->numberOr("xGravityTotal", 9), 0.4);
    EXPECT_DOUBLE_EQ(event->numberOr("yGravityTotal", 9), -0.1);  // the vertical is turned
    EXPECT_DOUBLE_EQ(*control->yGravityTotal(), -0.1);
    // The platform's other fields pass unchanged.
    EXPECT_EQ(event->numberOr("zGravity", 0), -0.9);
    EXPECT_EQ(event->numberOr("deltaTime", 0), 0.1);
}

// Each control maps the platform's own reading: none sees another's mapped values.
TEST(GVAccelerometerControl, TwoControlsAtOnceBothMapTheRawReading) {
    TiltWorld w;
    const auto first = w.control();
    const auto second = w.control(Table::of({{"xMin", 100}, {"xMax", 200}}));
    EventLog raw(w.app.runtime(), "accelerometer");  // after both controls
    const auto record = w.reading(0.25, 0.25);
    EXPECT_EQ(first->x(), 360);
    // The middle of 100 to 200 is 150 and the range is 100 wide, so 150 + 0.25 * 100 = 175.
    EXPECT_EQ(second->x(), 175);
    // Had the second control read the first one's turned value, -0.25, y would be 160 + 80 = 240
    // instead of 80.
    EXPECT_EQ(second->y(), 80);
    EXPECT_EQ(record->stringOr("name", ""), "accelerometer");
    EXPECT_EQ(record->numberOr("xGravity", 0), 0.25);
    EXPECT_EQ(record->numberOr("yGravity", 0), 0.25);
    EXPECT_FALSE(record->has("x"));
    EXPECT_EQ(raw.size(), 1u);
}

// The rate belongs to the one platform service, not to a control, so a later control changes it
// for those built earlier as well.
TEST(GVAccelerometerControl, TheControlBuiltLastSetsThePlatformsRate) {
    TiltWorld w;
    auto& accelerometer = w.app.runtime().service<platform::Accelerometer>();
    const auto slow = w.control(Table::of({{"frequency", 30}}));
    EXPECT_EQ(accelerometer.rate(), 30);
    EventLog announced(w.app.runtime(), "accelerometerControl");
    w.app.accelerometer().setAcceleration({0.25, 0, -0.97});
    w.app.advance(1000);
    // 30 readings a second over 1000 ms, each announced once.
    EXPECT_EQ(announced.size(), 30u);
    EXPECT_DOUBLE_EQ(*slow->x(), 360);
    const auto fast = w.control(Table::of({{"frequency", 60}}));
    EXPECT_EQ(accelerometer.rate(), 60);
}

// On the desktop, with the window in landscape, the arrow keys move the point the way they point.
TEST(GVAccelerometerControl, TheArrowKeysSteerThePointOnTheDesktop) {
    struct Case {
        const char* key;
        double dx, dy;  // the sign of the move
    };
    const Case cases[] = {{"right", 1, 0}, {"left", -1, 0}, {"up", 0, -1}, {"down", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TestApp app;
        app.setOutputSize(960, 640);
        // The keyboard-driven device has to replace the service before the control is built, as
        // the control sets its rate on the service it finds.
        app.runtime().setService<platform::Accelerometer>(std::make_shared<platform::Accelerometer>(
            app.runtime(), std::make_unique<platform::DesktopAccelerometer>(app.runtime())));
        const auto control =
            platform::requireAs<gv::GVAccelerometerControl>("gvkit.GVAccelerometerControl")
                ->newAccelerometerControl(
                    Table::of({{"suportedOrientations", allOrientations()}, {"frequency", 60}}));
        control->activate();
        EXPECT_EQ(control->horizontalAxis(), "y");  // the window is held in landscape
        app.advance(100);
        const double x0 = *control->x(), y0 = *control->y();
        app.key("down", c.key);
        app.advance(3000);  // the tilt ramps up, the platform's gravity settles on it
        // The held key tilts far enough to reach the edge: right takes x from 240 to 480, down
        // takes y from 160 to 320. The other coordinate has to stay where it was.
        EXPECT_NEAR(*control->x() - x0, c.dx * 240, 0.01);
        EXPECT_NEAR(*control->y() - y0, c.dy * 160, 0.01);
    }
}
