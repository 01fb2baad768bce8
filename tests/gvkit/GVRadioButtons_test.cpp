/*
 * Drives a row of three radio buttons with simulated taps and direct calls, and checks which
 * buttons end up selected and which callbacks ran, in what order. Recorder functions stand in for
 * the callbacks and write to one shared log, so a test acts on the row and then compares
 * selection() and the log with what it expects. make() has to come first, because the helpers work
 * on the row it stores.
 */
#include "gvkit/GVRadioButtons.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleFixture.hpp"
#include "gvkit/GVStyle.hpp"

using gv::RadioButtons;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Rows of three 60 x 20 buttons, 100 apart, at (100, 100): taps at x 100, 200 and 300.
struct RadioFixture : style_fixtures::StyleFixture {
    std::shared_ptr<gv::GVRadioButtons> radios =
        platform::requireAs<gv::GVRadioButtons>("gvkit.GVRadioButtons");
    // Shared by all recorders, in call order. make() does not empty it, so a test that builds
    // several rows has to.
    std::vector<std::string> calls;
    std::shared_ptr<RadioButtons> row;

    RadioFixture() {
        const auto button = [](int red) {
            return Table::of({{"width", 60},
                              {"height", 20},
                              {"defaultColor", Table::list({red, 0, 0, 255})},
                              {"overColor", Table::list({red, 0, 0, 255})}});
        };
        style->configureDefaultStyleSheet(
            Table::of({{"buttons", Table::of({{"on", button(250)}, {"off", button(80)}})}}));
    }

    // The second argument is added when it is a number: "select" called with position 3 logs
    // "select 3". The own release listeners carry their number in the text instead.
    Value recorder(const std::string& what) {
        return Value(gv::makeFunction([this, what](const gv::Args& args) {
            const auto position = gv::arg(args, 1).toNumber();
            calls.push_back(what + (position ? " " + gv::formatNumber(*position) : ""));
            return Value(true);
        }));
    }
    // In each pair the first table is the selected state and the second the deselected one. An
    // initialIndex outside 1 to 3, such as 7, leaves the row without a selection.
    std::shared_ptr<RadioButtons> make(Value initialIndex = 1) {
        auto pairs = Table::make();
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            pairs->append(Table::list(
                {Table::of({{"style", "on"}, {"onRelease", recorder("own release on " + n)}}),
                 Table::of({{"style", "off"}, {"onRelease", recorder("own release off " + n)}})}));
        }
        row = radios->newRow(Table::of({{"buttonsParams", pairs},
                                        {"initialIndex", initialIndex},
                                        {"onSelectButton", recorder("select")},
                                        {"onDeselectButton", recorder("deselect")}}));
        row->setPosition(100, 100);
        return row;
    }
    // One character per button, left to right. State 1 is the selected one, so "-x-" means that
    // only the second button is selected.
    std::string selection() const {
        std::string out;
        for (const auto& b : row->buttons()) out += b->currentStateIndex() == 1u ? "x" : "-";
        return out;
    }
    void tapButton(int position) { app.tap(100.0 * position, 100); }
};

}  // namespace

TEST_F(RadioFixture, ButtonsStandAStepApartAndOneStartsSelected) {
    make(2);
    ASSERT_EQ(row->buttons().size(), 3u);
    // Measured from the row's own origin, not the screen: the third button stands two steps of 100
    // from it, although the row itself is at x 100.
    EXPECT_EQ(row->buttons()[2]->x(), 200);
    EXPECT_EQ(row->buttons()[2]->y(), 0);
    EXPECT_EQ(selection(), "-x-");
    EXPECT_EQ(row->selectedButtonsCount(), 1u);
    // The initial selection is made silently; no select callback runs for it.
    EXPECT_TRUE(calls.empty());
}

TEST_F(RadioFixture, TapsSelectDeselectAndNeverLeaveTheRowEmpty) {
    struct Case {
        const char* what;
        Value initialIndex;
        std::vector<int> taps;
        std::string selection;
        std::vector<std::string> calls;
    };
    // The release listener that runs belongs to the state that was showing when the tap began.
    // Tapping the deselected button 3 therefore logs "own release off 3", although the button is
    // selected by then.
    const Case cases[] = {
        {"a tap on another button: its deselect first, then the select, then the state's own",
         1,
         {3},
         "--x",
         {"deselect 1", "select 3", "own release off 3"}},
        {"a tap on the only selected button changes nothing", 1, {1}, "x--", {"own release on 1"}},
        {"a row without a selection: the first tap selects, nothing to deselect",
         7,
         {2},
         "-x-",
         {"select 2", "own release off 2"}},
        {"two taps in turn",
         1,
         {2, 1},
         "x--",
         {"deselect 1", "select 2", "own release off 2", "deselect 2", "select 1",
          "own release off 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        make(c.initialIndex);
        for (const int position : c.taps) tapButton(position);
        EXPECT_EQ(selection(), c.selection);
        EXPECT_EQ(calls, c.calls);
        // The next case puts its row at the same place, so this one must be gone before those
        // taps.
        row->removeSelf();
    }
}

TEST_F(RadioFixture, SelectingTheSelectedButtonDeselectsAndSelectsIt) {
    make();
    // Unlike a tap, a direct call on the selected button goes through the whole change, with both
    // callbacks. The button can be named by its object as well as by its position.
    row->selectButton(Value(row->buttons()[0]));
    EXPECT_EQ(calls, (std::vector<std::string>{"deselect 1", "select 1"}));
    EXPECT_EQ(selection(), "x--");
}

TEST_F(RadioFixture, DeselectingTheLastSelectedButtonNeedsForce) {
    make();
    // Without force the row keeps its last selected button, and the refusal is silent.
    row->deselectButton(1);
    EXPECT_EQ(selection(), "x--");
    EXPECT_TRUE(calls.empty());
    row->deselectButton(1, true);
    EXPECT_EQ(selection(), "---");
    EXPECT_EQ(calls, std::vector<std::string>{"deselect 1"});
    // A deselected button hears nothing more.
    row->deselectButton(1);
    row->deselectButton(1, true);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RadioFixture, DeselectingAllCallsBackOncePerSelectedButton) {
    make();
    row->buttons()[2]->setState(1);  // two selected now, behind the row's back
    row->deselectAllButtons();
    EXPECT_EQ(selection(), "---");
    EXPECT_EQ(calls, (std::vector<std::string>{"deselect 1", "deselect 3"}));
    // Nothing is selected any more, so this call finds nothing to report.
    row->deselectButton(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RadioFixture, ButtonsThatAreNotInTheRowChangeNothing) {
    make();
    // 0 and 4 lie just outside the positions 1 to 3, 1.5 is not whole, the text "1" is not
    // converted to a number, and the group is an object from outside the row. Force is passed
    // below, so it is not the rule about the last selected button that keeps the selection.
    for (const Value& stranger :
         {Value(0), Value(4), Value(1.5), Value("1"),
          Value(std::static_pointer_cast<gv::Object>(platform::display::newGroup()))}) {
        row->selectButton(stranger);
        row->deselectButton(stranger, true);
    }
    EXPECT_EQ(selection(), "x--");
    EXPECT_TRUE(calls.empty());
}

TEST_F(RadioFixture, CallbacksAreReadAgainAtEveryCall) {
    make();
    // One callback is replaced by its property name and the other removed by its setter, both
    // after the row was built. Button 1 is still deselected by the tap, but without a log entry.
    row->set("onSelectButton", recorder("new select"));
    row->setOnDeselectButton(Value());
    tapButton(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"new select 2", "own release off 2"}));
}

TEST_F(RadioFixture, ThePairsListenersAreWrappedInTheCallersTables) {
    const auto selected = Table::of({{"style", "on"}});
    const auto deselected = Table::of({{"style", "off"}});
    // Neither table had a listener of its own, yet both get one, so the row needs its release
    // handler even where the caller gives none.
    radios->newRow(
        Table::of({{"buttonsParams", Table::list({Table::list({selected, deselected})})}}));
    EXPECT_TRUE(selected->get("onRelease").isFunction());
    EXPECT_TRUE(deselected->get("onRelease").isFunction());
    EXPECT_EQ(selected->get("id"), Value("bt"));  // completed by newStateButton
}
