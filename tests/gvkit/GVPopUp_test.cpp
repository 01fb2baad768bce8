/*
 * Checks that the pop-up module shows one modal pop-up at a time and takes it off the stage
 * completely when it closes or fails to open. The fixture registers small pop-up modules and a
 * screen-sized button, and their listeners append to one shared log. A test opens and closes
 * pop-ups by module name, taps the screen, and compares the log, so the order of its lines proves
 * the order of building, cleaning and calling back. Tests clear the log between steps where
 * earlier lines would blur the comparison.
 */
#include "gvkit/GVPopUp.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gvkit/GVRequire.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

// Pop-up modules of every kind, and a world with a button under where they show.
struct PopUpFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<gv::GVPopUp> popUps;
    std::vector<std::string> log;
    std::shared_ptr<platform::Rect> button;

    PopUpFixture() {
        auto& modules = app.runtime().modules();
        // A panel 200 x 100 in the middle of the screen that hears its own touches.
        modules.add("popups.Panel", [this] {
            return Value(Table::of(
                {{"new", gv::makeFunction([this](const gv::Args& args) {
                      // The position is the top left corner: 140 + 200 / 2 = 240 and 110 + 100 / 2
                      // = 160, the middle of a 480 x 320 screen, which is where the tests tap the
                      // panel.
                      auto panel = platform::display::newRect(nullptr, 140, 110, 200, 100);
                      panel->setFillColour(40, 90, 200, 255);
                      const auto params = gv::arg(args, 0).toTable();
                      // Without parameters or a title the line is "new " with its trailing space,
                      // and the tests expect it that way.
                      log.push_back("new " + (params ? params->stringOr("title", "") : ""));
                      panel->addEventListener("touch",
                                              Value(gv::makeFunction([this](const gv::Args&) {
                                                  log.push_back("panel touched");
                                                  return Value(true);
                                              })));
                      // Closing is expected to call this field before the callback given to
                      // closePopUp, which is why the tests look for "clean" ahead of "closed".
                      panel->set("clean", Value(gv::makeProcedure([this](const gv::Args&) {
                                     log.push_back("clean");
                                 })));
                      return Value(panel);
                  })}}));
        });
        // Loads well but offers no "new" to call.
        modules.add("popups.NoNew", [] { return Value(Table::of({{"old", 1}})); });
        // Has a "new", but what it makes is a number and not a display object.
        modules.add("popups.Number", [] {
            return Value(
                Table::of({{"new", gv::makeFunction([](const gv::Args&) { return Value(7); })}}));
        });
        // Here the maker itself raises, which must reach the caller of openPopUp, unlike the
        // loader below, whose error ends in a printed message.
        modules.add("popups.Raises", [] {
            return Value(Table::of({{"new", gv::makeFunction([](const gv::Args&) -> Value {
                                         throw std::runtime_error("the pop-up broke");
                                     })}}));
        });
        modules.add("popups.Broken", []() -> Value { throw std::runtime_error("cannot load"); });

        // The button stays on the stage for the whole test, so the stage has one child when no
        // pop-up is open and two when one is.
        button = platform::display::newRect(nullptr, 0, 0, 480, 320);
        // It listens for touches as well as taps, because the blocker has to stop both. An
        // uncovered tap logs "button tapped" last, so the tests look at the end of the log.
        button->addEventListener("touch", Value(gv::makeFunction([this](const gv::Args&) {
                                     log.push_back("button touched");
                                     return Value(true);
                                 })));
        button->addEventListener("tap", Value(gv::makeFunction([this](const gv::Args&) {
                                     log.push_back("button tapped");
                                     return Value(true);
                                 })));
        popUps = platform::requireAs<gv::GVPopUp>("gvkit.GVPopUp");
    }
    Value note(const std::string& line) {
        // The line is captured by value because the procedure runs after this call has returned.
        return Value(gv::makeProcedure([this, line](const gv::Args&) { log.push_back(line); }));
    }
    // Nothing of a pop-up is left on the stage.
    bool screenClear() const {
        // The one child that may remain is the fixture's button.
        return !popUps->group() && !popUps->blocker() && !popUps->popUp() &&
               platform::display::stageGroup()->children().size() == 1;
    }
};

}  // namespace

TEST_F(PopUpFixture, WhileOpenOnlyThePopUpCanBeTouched) {
    popUps->openPopUp("popups.Panel", Table::of({{"title", "Hello"}}));
    EXPECT_EQ(log, std::vector<std::string>{"new Hello"});
    ASSERT_TRUE(popUps->popUp());
    const auto& group = popUps->group();
    EXPECT_EQ(group->parent(), platform::display::stageGroup());
    // The last child is drawn on top, so the group has to be last on the stage, and inside it the
    // blocker has to come before the pop-up.
    EXPECT_EQ(platform::display::stageGroup()->children().back(), group);
    ASSERT_EQ(group->children().size(), 2u);
    EXPECT_EQ(group->children()[0], popUps->blocker());
    EXPECT_EQ(group->children()[1], popUps->popUp());
    const auto covered = popUps->blocker()->contentBounds();
    EXPECT_DOUBLE_EQ(covered.width(), 480);
    EXPECT_DOUBLE_EQ(covered.height(), 320);
    EXPECT_DOUBLE_EQ(popUps->blocker()->alpha(), 0.5);

    log.clear();
    app.tap(20, 20);    // under the blocker: neither a touch nor a tap gets through
    app.tap(240, 160);  // on the pop-up
    // One tap reaches the touch listener twice, and the tap on the blocker adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"panel touched", "panel touched"}));

    log.clear();
    popUps->closePopUp(note("closed"));
    EXPECT_EQ(log, (std::vector<std::string>{"clean", "closed"}));
    EXPECT_TRUE(screenClear());
    app.tap(20, 20);
    EXPECT_EQ(log.back(), "button tapped");
}

TEST_F(PopUpFixture, ClosingWithNothingOpenStillCallsBack) {
    popUps->closePopUp(note("closed"));
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    popUps->openPopUp("popups.Panel");
    // Closing without a callback is allowed and logs just "clean".
    popUps->closePopUp();
    popUps->closePopUp(note("again"));
    EXPECT_EQ(log, (std::vector<std::string>{"closed", "new ", "clean", "again"}));
}

TEST_F(PopUpFixture, ASecondPopUpClosesTheFirst) {
    popUps->openPopUp("popups.Panel", Table::of({{"title", "one"}}));
    // Holding the first pop-up here lets the test ask about it after the module has let go of it.
    const auto first = popUps->popUp();
    popUps->openPopUp("popups.Panel", Table::of({{"title", "two"}}));
    // The first is cleaned before the second is made, so two are never open together.
    EXPECT_EQ(log, (std::vector<std::string>{"new one", "clean", "new two"}));
    EXPECT_TRUE(first->isRemoved());
    // One blocker and one group, as for one pop-up.
    EXPECT_EQ(platform::display::stageGroup()->children().size(), 2u);
}

// A module that cannot be loaded or makes nothing usable leads to a printed message, while an
// error inside "new" passes through. In both cases no blocker may stay behind, as it would swallow
// every later touch.
TEST_F(PopUpFixture, APopUpModuleThatFailsLeavesTheScreenTouchable) {
    struct Case {
        const char* module;
        bool raises;
    };
    const Case cases[] = {
        {"popups.Unknown", false}, {"popups.Broken", false}, {"popups.NoNew", false},
        {"popups.Number", false},  {"popups.Raises", true},
    };
    for (const auto& c : cases) {
        app.clearPrinted();
        // Without this the "button tapped" of the case before would satisfy the last check even if
        // the tap were blocked.
        log.clear();
        if (c.raises) {
            EXPECT_THROW(popUps->openPopUp(c.module), std::runtime_error) << c.module;
        } else {
            popUps->openPopUp(c.module);
            EXPECT_TRUE(
                app.printedLine(std::string("Module ") + c.module + " must return a table object"))
                << c.module;
        }
        EXPECT_TRUE(screenClear()) << c.module;
        app.tap(20, 20);
        EXPECT_EQ(log.back(), "button tapped") << c.module;
    }
}

TEST_F(PopUpFixture, ModulesAreFoundThroughTheLibrarysResolver) {
    // With the library's resolver installed an unknown name must still end in the same message,
    // and modules registered earlier must still be found.
    gv::GVRequire::install(app.runtime().modules());
    popUps->openPopUp("popups.Unknown");
    EXPECT_TRUE(app.printedLine("Module popups.Unknown must return a table object"));
    EXPECT_TRUE(screenClear());
    popUps->openPopUp("popups.Panel");
    EXPECT_TRUE(popUps->popUp());
}

TEST_F(PopUpFixture, APopUpOverAScene) {
    app.enableDisplay();
    button->setFillColour(20, 120, 40, 255);
    popUps->openPopUp("popups.Panel");
    app.writeFrame("popup-over-scene.png");
    // The scene shows through the half-transparent white; the pop-up is itself.
    const auto behind = app.pixelAt(20, 20);
    // White at alpha 0.5 averages each channel with 255: 20 gives 137, 120 gives 187 and 40 gives
    // 147. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(behind[0], (20 + 255) / 2, 2);
    EXPECT_NEAR(behind[1], (120 + 255) / 2, 2);
    EXPECT_NEAR(behind[2], (40 + 255) / 2, 2);
    // The panel lies above the blocker, so its colour must come out exactly, with no white mixed
    // in.
    EXPECT_EQ(app.pixelAt(240, 160), (platform::Bitmap::Pixel{40, 90, 200, 255}));
}
