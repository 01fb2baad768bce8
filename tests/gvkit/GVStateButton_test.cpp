/*
 * Exercises two kinds of multi-state button through simulated touches. Buttons from newButton hold
 * one push button per state and change when setState, goToNextState or goToPreviousState is
 * called, so a tap changes the state through a listener that calls one of these. Groups from
 * newCycling move on by themselves when a touch is released inside them. Both fixtures place the
 * button at (100, 100), where the taps land, and read the result from which child is visible.
 * State indexes start at 1, while the vector returned by buttons() starts at 0.
 */
#include "gvkit/GVStateButton.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gvkit/ImageButton.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::StateButton;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing::ThrowsMessage;

namespace {

struct StateButtonFixture : ::testing::Test {
    // Members are constructed in declaration order, so the app exists before the module is
    // required and outlives it.
    testing_support::TestApp app;
    std::shared_ptr<gv::GVStateButton> module =
        platform::requireAs<gv::GVStateButton>("gvkit.GVStateButton");
    std::vector<std::string> calls;

    Value recording(const std::string& name) {
        return Value(gv::makeFunction([this, name](const gv::Args&) {
            calls.push_back(name);
            return Value(true);
        }));
    }
    // Three 40 x 20 push buttons at (100, 100): unnamed, "second" and false.
    std::shared_ptr<StateButton> threeStates(const Value& initial = 1) {
        // A nil name leaves the state reachable by index alone. The name false checks that a state
        // name may be a boolean and is not mistaken for "no name".
        const auto state = [](const char* label, Value name) {
            return Table::of({{"label", label}, {"width", 40}, {"height", 20}, {"state", name}});
        };
        auto button = module->newButton(Table::of(
            {{"states",
              Table::list({state("a", Value()), state("b", "second"), state("c", false)})},
             {"initialState", initial}}));
        button->setPosition(100, 100);
        return button;
    }
    // Identifies the current state by its label, which keeps expectations readable; "none" stands
    // for a button that has no current state.
    static std::string shown(const StateButton& button) {
        const auto current = button.currentStateButton();
        return current ? current->getLabel() : "none";
    }
};

}  // namespace

TEST_F(StateButtonFixture, StatesAreShownByIndexOrByName) {
    struct Case {
        Value state;
        std::string shown;  // after setState from the first state
    };
    // The first four values find a state by index or by name. The rest match nothing: 0 and 4 are
    // outside 1 to 3, 1.5 is not a whole index, "none" and true are not names here, and nil is no
    // state. Those leave "a" showing.
    const Case cases[] = {
        {2, "b"}, {"second", "b"}, {false, "c"},  {3, "c"},    {0, "a"},
        {4, "a"}, {1.5, "a"},      {"none", "a"}, {true, "a"}, {Value(), "a"},
    };
    const auto button = threeStates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.describe());
        // Going back to the first state keeps the cases independent. Without it, an ignored value
        // would show whatever the previous case had selected.
        button->setState(1);
        button->setState(c.state);
        EXPECT_EQ(shown(*button), c.shown);
        // Counts visible buttons, since a change that showed the new state without hiding the old
        // one would still report the right label.
        std::size_t visible = 0;
        for (const auto& b : button->buttons()) visible += b->isVisible();
        EXPECT_EQ(visible, 1u);
    }
    button->setState(false);
    EXPECT_EQ(button->currentStateIndex(), std::optional<std::size_t>(3));
    EXPECT_EQ(button->currentState(), Value(false));
    button->setState(1);
    // The first state was built with a nil name, so the current state reads as nil although a
    // state is selected.
    EXPECT_TRUE(button->currentState().isNil());
    // State 2 is element 1 of the zero-based vector.
    EXPECT_EQ(button->getButtonForState("second"), button->buttons()[1]);
    EXPECT_EQ(button->getButtonForState(9), nullptr);
    // The options' list maps names to indexes.
    EXPECT_EQ(button->states()->get("second"), Value(2));
    EXPECT_EQ(button->states()->get(false), Value(3));
}

TEST_F(StateButtonFixture, TheInitialStateMayBeAName) {
    EXPECT_EQ(shown(*threeStates("second")), "b");
    EXPECT_EQ(shown(*threeStates(false)), "c");
}

TEST_F(StateButtonFixture, NextAndPreviousWrapAround) {
    // Starting at the last state makes the first step forward wrap from 3 to 1 and the following
    // step back wrap from 1 to 3.
    const auto button = threeStates(3);
    button->goToNextState();
    EXPECT_EQ(shown(*button), "a");
    button->goToPreviousState();
    EXPECT_EQ(shown(*button), "c");
    button->goToPreviousState();
    EXPECT_EQ(shown(*button), "b");
}

TEST_F(StateButtonFixture, ListenersOfTheStatesDecideWhatATapDoes) {
    // Declared before the listener because the lambda captures it by reference and reads it at tap
    // time, after newButton has filled it in.
    std::shared_ptr<StateButton> button;
    const auto next = Value(gv::makeFunction([&](const gv::Args&) {
        // The label is recorded before the state moves on, so the log names the state whose button
        // was released.
        calls.push_back("release " + shown(*button));
        button->goToNextState();
        return Value(true);
    }));
    const auto state = [&](const char* label) {
        return Table::of({{"label", label}, {"width", 40}, {"height", 20}, {"onRelease", next}});
    };
    button = module->newButton(Table::of({{"states", Table::list({state("a"), state("b")})}}));
    button->setPosition(100, 100);
    app.tap(100, 100);
    app.tap(100, 100);
    app.tap(100, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"release a", "release b", "release a"}));
    button->removeTouchListeners();
    app.tap(100, 100);
    // The fourth tap adds no call, and the button stays on "b", where the third release left it.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(shown(*button), "b");
}

TEST_F(StateButtonFixture, AButtonWithoutStatesIsAnEmptyGroupThatDoesNothing) {
    // The table is kept because newButton writes the default list of states into it, which the end
    // of the test compares.
    const auto options = Table::make();
    const auto button = module->newButton(options);
    EXPECT_EQ(button->numChildren(), 0u);
    button->setState(1);
    button->goToNextState();
    button->goToPreviousState();
    button->removeTouchListeners();
    EXPECT_EQ(button->currentStateButton(), nullptr);
    EXPECT_FALSE(button->currentStateIndex());
    // The default list is shared by every button built without one.
    const auto other = Table::make();
    module->newButton(other);
    EXPECT_EQ(options->table("states"), other->table("states"));
}

namespace {

// Builds cycling groups from three plain rectangles and reports which one shows.
struct CyclingFixture : StateButtonFixture {
    std::vector<std::shared_ptr<platform::Rect>> looks;
    platform::GroupPtr cycling;

    platform::GroupPtr make(TablePtr options) {
        auto list = Table::make();
        for (int i = 0; i < 3; ++i) {
            // The rectangle runs from -20 to 20 and from -10 to 10, so it is centred on the
            // group's origin and a tap at the group's position hits it.
            looks.push_back(platform::display::newRect(nullptr, -20, -10, 40, 20));
            list->append(Value(looks.back()));
        }
        options->set("buttons", list);
        cycling = gv::GVStateButton::newCycling(options);
        cycling->setPosition(100, 100);
        return cycling;
    }
    // Returns the 1-based index of the first visible child, or 0 when none is visible.
    int visibleState() const {
        for (std::size_t i = 1; i <= cycling->numChildren(); ++i) {
            if (cycling->child(i)->isVisible()) return static_cast<int>(i);
        }
        return 0;
    }
};

}  // namespace

TEST_F(CyclingFixture, AReleaseInsideShowsTheNextStateBeforeItsListenerRuns) {
    std::vector<int> seen;
    const auto released = [&](int state) {
        return Value(gv::makeFunction([&, state](const gv::Args&) {
            // Packs two facts into one number: the tens digit is the state that owns the listener,
            // the units digit is the state visible when it ran. 31 means state 3's listener ran
            // with state 1 showing.
            seen.push_back(state * 10 + visibleState());
            return Value();
        }));
    };
    const auto pressed = Value(gv::makeFunction([&](const gv::Args&) {
        seen.push_back(visibleState());
        return Value();
    }));
    // The press listeners form a sparse table: state 2 has no entry and state 1 has a string,
    // which must be passed over without an error.
    make(Table::of({{"defaultVisible", 3},
                    {"onPressArray", Table::of({{3, pressed}, {1, "not a function"}})},
                    {"onReleaseArray", Table::list({released(1), released(2), released(3)})}}));
    EXPECT_EQ(visibleState(), 3);
    app.tap(100, 100);
    // Pressed on state 3; then state 3's release listener saw state 1 shown.
    EXPECT_EQ(seen, (std::vector<int>{3, 31}));
    app.tap(100, 100);
    EXPECT_EQ(visibleState(), 2);
    // State 1's press entry is not a function and records nothing. Its release listener then sees
    // state 2, giving 1 * 10 + 2.
    EXPECT_EQ(seen.back(), 12);
    // A touch that ends outside switches nothing.
    app.touch(1, "began", 100, 100);
    app.touch(1, "ended", 300, 300);
    EXPECT_EQ(visibleState(), 2);
}

TEST_F(CyclingFixture, WithoutADefaultStateNoneShows) {
    make(Table::make());
    EXPECT_EQ(visibleState(), 0);
    EXPECT_EQ(cycling->numChildren(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<gv::ImageButton>(cycling->child(1)));
}

TEST_F(CyclingFixture, FewerThanTwoLooksFailTheCheck) {
    // Tries no looks and then a single one; a cycle needs at least two.
    for (const auto& buttons :
         {Table::make(), Table::list({Value(platform::display::newGroup())})}) {
        EXPECT_THAT(
            [&] {
                gv::GVStateButton::newCycling(Table::of({{"buttons", buttons}}));
            },
            ThrowsMessage<gv::AssertionError>("assertion failed!"));
    }
}
