/*
 * Drives cool-down buttons through simulated time and checks the look, the state and the position
 * of the fill together. A test builds a button from a shared set of options, calls delay() to
 * start the cool-down, then advances the app to points just before and just after the expected
 * end. Pausing, stopping, restoring and resetting are tried in the middle of that run, where a
 * leftover tween would show. The last test draws a frame and reads pixels, to check the clipping
 * that positions alone cannot show.
 */
#include "gvkit/GVTimedButton.hpp"

#include <gtest/gtest.h>

#include <string>

#include "WidgetFixture.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Cool-down buttons of 100 x 20 whose fill (the 100 x 20 fill picture) rises through a window
// of the same size: it starts one image height below the window and ends covering it.
struct TimedButtonFixture : widget_fixtures::WidgetFixture {
    std::shared_ptr<gv::GVTimedButton> module =
        platform::requireAs<gv::GVTimedButton>("gvkit.GVTimedButton");

    // Builds a new table, nested ones included, on each call, so a test may change its options
    // without touching another's. The offsets are set to 0 here because the vertical ones
    // otherwise default to -50.
    static TablePtr options(std::initializer_list<Table::Entry> extra = {}) {
        auto o = Table::of({{"enabledButtonParams", Table::of({{"style", "enabled"}, {"label", "Go"}})},
                            {"disabledButtonParams", Table::of({{"style", "disabled"}})},
                            {"fillImage", fill()},
                            {"fillMask", "Widgets/window.png"},
                            {"fillInitialOffsetY", 0},
                            {"fillFinalOffsetY", 0}});
        // Applied last, so an extra entry replaces the default of the same key.
        for (const auto& [key, value] : extra) o->set(key, value);
        return o;
    }
    static double fillY(const gv::TimedButton& button) { return button.fillImage()->y(); }
    // The state, the button's current look and the fill's visibility have to agree; a change that
    // updates just one or two of them makes this and coolingDown both false.
    static bool enabled(const gv::TimedButton& button) {
        return button.state() == Value(1) && button.button()->currentStateIndex() == 1u &&
               !button.fillGroup()->isVisible();
    }
    static bool coolingDown(const gv::TimedButton& button) {
        return button.state() == Value(2) && button.button()->currentStateIndex() == 2u &&
               button.fillGroup()->isVisible();
    }
};

}  // namespace

TEST_F(TimedButtonFixture, ACoolDownRisesThroughTheWindowAndEnablesTheButtonAgain) {
    auto button = module->newTimedButton(options());
    EXPECT_TRUE(enabled(*button));
    // The initial offset of 0 plus the image height of 20.
    EXPECT_DOUBLE_EQ(button->travel().initialY, 20);
    EXPECT_DOUBLE_EQ(button->travel().finalY, 0);
    EXPECT_DOUBLE_EQ(button->travel().initialX, 0);
    EXPECT_NE(button->fillGroup()->mask(), nullptr);
    EXPECT_EQ(button->fillGroup()->property("image"), Value(button->fillImage()));

    button->delay();
    EXPECT_TRUE(coolingDown(*button));
    EXPECT_DOUBLE_EQ(fillY(*button), 20);
    // A second delay during the cool-down is ignored: the fill goes on where it was.
    app.advance(500);
    // Half of the 1000 ms have passed, so the fill is halfway from 20 to 0.
    EXPECT_NEAR(fillY(*button), 10, 1e-9);
    button->delay();
    // A restarted cool-down would have put the fill back at 20.
    EXPECT_NEAR(fillY(*button), 10, 1e-9);
    // Now at 980 ms, just short of the end; the next 40 ms carry it to 1020. The margin of 20 ms
    // on either side is wider than one frame.
    app.advance(480);
    EXPECT_TRUE(coolingDown(*button));
    app.advance(40);
    EXPECT_TRUE(enabled(*button));
    EXPECT_DOUBLE_EQ(fillY(*button), 0);
}

TEST_F(TimedButtonFixture, TheDefaultsFillFromOneImageHeightBelowTheirOffset) {
    auto o = options();
    // A nil value takes the entry away again, so the button falls back on its own defaults.
    o->set("fillInitialOffsetY", Value());
    o->set("fillFinalOffsetY", Value());
    auto button = module->newTimedButton(o);
    EXPECT_DOUBLE_EQ(button->travel().initialY, -50 + 20);
    EXPECT_DOUBLE_EQ(button->travel().finalY, -50);
    EXPECT_DOUBLE_EQ(button->delayTime(), 1000);
}

TEST_F(TimedButtonFixture, AHorizontalOrientationStartsOneImageWidthToTheLeft) {
    auto button = module->newTimedButton(
        options({{"orientation", Table::of({{"x", 1}, {"y", 0}})}, {"fillInitialOffsetX", 5}}));
    // The image width of 100 is taken off the initial offset of 5, and with y at 0 the image
    // height is not added to the vertical start.
    EXPECT_DOUBLE_EQ(button->travel().initialX, 5 - 100);
    EXPECT_DOUBLE_EQ(button->travel().initialY, 0);
    button->delay();
    EXPECT_DOUBLE_EQ(button->fillImage()->x(), -95);
    app.advance(500);
    // Halfway between -95 and the final offset of 0.
    EXPECT_NEAR(button->fillImage()->x(), -47.5, 1e-9);
    EXPECT_DOUBLE_EQ(fillY(*button), 0);
}

TEST_F(TimedButtonFixture, PausedTimeDoesNotCountTowardsTheCoolDown) {
    auto button = module->newTimedButton(options());
    button->delay();
    app.advance(500);
    button->pause();
    const double held = fillY(*button);
    // Longer than the 500 ms left, so a cool-down that counted paused time would have ended here.
    app.advance(1000);
    EXPECT_DOUBLE_EQ(fillY(*button), held);
    EXPECT_TRUE(coolingDown(*button));
    button->resume();
    // 500 ms before the pause and 480 after it make 980, so the button is still disabled until the
    // next 40 ms pass.
    app.advance(480);
    EXPECT_TRUE(coolingDown(*button));
    app.advance(40);
    EXPECT_TRUE(enabled(*button));
}

TEST_F(TimedButtonFixture, AStoppedCoolDownWaitsForRestore) {
    auto button = module->newTimedButton(options());
    button->restore();  // while enabled: nothing
    EXPECT_TRUE(enabled(*button));
    button->delay();
    app.advance(300);
    button->stop();
    const double held = fillY(*button);
    // Well past the full 1000 ms: stopping freezes the fill and leaves the button disabled, and
    // time alone does not bring it back.
    app.advance(2000);
    EXPECT_TRUE(coolingDown(*button));
    EXPECT_DOUBLE_EQ(fillY(*button), held);
    button->restore();
    EXPECT_TRUE(enabled(*button));
}

TEST_F(TimedButtonFixture, ACoolDownOfNoTimeEndsOnTheNextFrame) {
    auto button = module->newTimedButton(options({{"delayTime", 0}}));
    button->delay();
    // Even with no time to wait, delay() returns with the button disabled; the end comes with a
    // frame and not inside the call.
    EXPECT_TRUE(coolingDown(*button));
    app.stepFrame();
    EXPECT_TRUE(enabled(*button));
}

TEST_F(TimedButtonFixture, AnEndedCoolDownsTweenCannotCutTheNextOneShort) {
    using End = void (*)(gv::TimedButton&);
    // Both ways of ending a cool-down early go through the same steps. The lambdas capture
    // nothing, so they convert to plain function pointers.
    const std::pair<const char*, End> ends[] = {
        {"restore", [](gv::TimedButton& b) { b.restore(); }},
        {"resetState", [](gv::TimedButton& b) { b.resetState(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        auto button = module->newTimedButton(options());
        button->delay();
        app.advance(600);
        end(*button);
        EXPECT_TRUE(enabled(*button));
        button->delay();
        // The first cool-down's tween would have ended 400 ms in.
        app.advance(500);
        EXPECT_TRUE(coolingDown(*button));
        // At 20 units in 1000 ms the tolerance of 0.5 is worth 25 ms of travel. A tween left from
        // the first cool-down would have moved the fill or enabled the button by now.
        EXPECT_NEAR(fillY(*button), 10, 0.5);
        app.advance(520);
        EXPECT_TRUE(enabled(*button));
        button->removeSelf();
    }
}

TEST_F(TimedButtonFixture, TheEnabledStatesListenerStartsTheCoolDownOnATap) {
    std::shared_ptr<gv::TimedButton> button;
    int taps = 0;
    auto o = options();
    // The listener goes into the options before the button exists, so it captures the variable by
    // reference and finds the button there once a tap arrives. Both variables must outlive the
    // taps.
    o->table("enabledButtonParams")->set("onRelease", function([&](const gv::Args&) {
        ++taps;
        button->delay();
        return Value(true);
    }));
    button = module->newTimedButton(o);
    button->setPosition(240, 160);
    app.tap(240, 160);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(coolingDown(*button));
    app.tap(240, 160);  // the disabled look has no listener
    EXPECT_EQ(taps, 1);
    // Past the 1000 ms, so the enabled look and its listener are back for the third tap.
    app.advance(1020);
    app.tap(240, 160);
    EXPECT_EQ(taps, 2);
}

TEST_F(TimedButtonFixture, EachRequiredOptionIsNamedWhenMissing) {
    for (const char* key : {"enabledButtonParams", "disabledButtonParams", "fillImage", "fillMask"}) {
        // Fresh options for each key, so exactly one is missing and the message has to name that
        // one.
        auto o = options();
        o->set(key, Value());
        EXPECT_EQ(widget_fixtures::errorOf([&] { module->newTimedButton(o); }),
                  std::string("ERROR : GVTimedButton : new - the option ") + key + " is required");
    }
    // An empty table counts as present and gets past the check for required options, then fails
    // when no picture comes of it.
    EXPECT_EQ(widget_fixtures::errorOf(
                  [&] { module->newTimedButton(options({{"fillImage", Table::make()}})); }),
              "ERROR : GVTimedButton : new - fillImage makes no image");
}

TEST_F(TimedButtonFixture, ACoolDownHalfWay) {
    app.enableDisplay(960, 640);
    auto button = module->newTimedButton(options());
    button->setPosition(240, 160);
    button->delay();
    app.advance(500);
    const auto file = app.writeFrame("cool-down.png");
    // A failing pixel check then prints the path of the picture to look at.
    SCOPED_TRACE(file.string());
    app.drawFrame();
    // The lower half of the window shows the fill, the upper half the disabled look.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(200, 165), widget_fixtures::kFill));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(280, 168), widget_fixtures::kFill));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(200, 155), widget_fixtures::kDisabled));
    // The fill is clipped by the window: nothing of it below the button.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(240, 175), widget_fixtures::Pixel{0, 0, 0, 255}));
}
