/*
 * Drives text boxes through two set-ups: a recording input taken from a test app, and a desktop
 * input that puts a view into the stage's native layer. Focus is the state everything turns on:
 * one box at a time has it, key presses and typed text go to that box, and the input method is
 * given its bounds, or an empty value when text input stops. The tests watch this from outside,
 * through box listeners, the input method callback and the children of the native layer.
 */
#include "platform/input/TextInput.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/DesktopTextInput.hpp"
#include "platform/input/KeyInput.hpp"
#include "support/TestApp.hpp"

using namespace platform;

namespace {

struct Boxes {
    testing_support::TestApp app;
    // Bound to the app's own input, so app has to be declared first: members are initialised in
    // the order of their declaration.
    RecordingTextInput& input = app.textInput();
    std::vector<std::string> heard;
    // One entry per call of the input method control: the focused box's bounds, or empty when text
    // input stops.
    std::vector<std::optional<Bounds>> inputMethod;

    Boxes() {
        input.setInputMethodControl(
            [this](std::optional<Bounds> box) { inputMethod.push_back(box); });
        // Drops whatever installing the control has reported, so the indexes in the tests count
        // from the first focus change.
        inputMethod.clear();
    }
    // x and y are the centre of the box: with x 300 and width 80 the left edge is 260, with y 50
    // and height 20 the lower edge is 60.
    TextBoxPtr box(const std::string& name, double x = 100) {
        TextBoxOptions options;
        options.x = x;
        options.y = 50;
        options.width = 80;
        options.height = 20;
        auto made = input.newTextBox(options);
        // An entry is the name, the phase and the text, so an empty box leaves a trailing space,
        // as in "a began ".
        made->setListener([this, name](const UserInputEvent& event) {
            heard.push_back(name + " " + event.phase + " " + event.target->text());
        });
        return made;
    }
};

}  // namespace

TEST(TextInput, OneBoxHoldsTheFocusAndTheInputMethodFollowsIt) {
    Boxes w;
    const auto a = w.box("a");
    const auto b = w.box("b", 300);
    w.input.setKeyboardFocus(a);
    w.input.setKeyboardFocus(b);
    w.input.setKeyboardFocus(b);  // no change, no event
    EXPECT_EQ(w.heard, (std::vector<std::string>{"a began ", "a ended ", "b began "}));
    // Three calls give two reports: going from a to b sends no empty one in between, and focusing
    // b again sends none.
    ASSERT_EQ(w.inputMethod.size(), 2u);
    ASSERT_TRUE(w.inputMethod[1]);
    EXPECT_DOUBLE_EQ(w.inputMethod[1]->xMin, 260);
    EXPECT_DOUBLE_EQ(w.inputMethod[1]->yMax, 60);
    // Moving the focused box tells the input method again.
    b->setPosition(200, 50);
    ASSERT_EQ(w.inputMethod.size(), 3u);
    // The new centre 200 less half the width of 80.
    EXPECT_DOUBLE_EQ(w.inputMethod[2]->xMin, 160);

    // A focused box that is removed gives the focus up without a word; text input stops.
    w.heard.clear();
    b->removeSelf();
    EXPECT_FALSE(w.input.keyboardFocus());
    EXPECT_TRUE(w.heard.empty());
    EXPECT_FALSE(w.inputMethod.back());
    // A removed box cannot take the focus again.
    b->takeFocus();
    EXPECT_FALSE(w.input.keyboardFocus());
}

TEST(TextInput, ABoxDroppedWhileFocusedStopsTextInput) {
    testing_support::TestApp app;
    auto input = std::make_shared<DesktopTextInput>(app.runtime());
    std::vector<bool> running;
    input->setInputMethodControl(
        [&](std::optional<Bounds> box) { running.push_back(box.has_value()); });
    {
        // The test's only strong reference ends with this scope. The input must not keep the box
        // alive through its focus, or the three checks after the scope would fail.
        const auto a = input->newTextBox({});
        a->takeFocus();
        ASSERT_TRUE(running.back());
    }
    EXPECT_FALSE(input->keyboardFocus());
    EXPECT_FALSE(running.back());
    EXPECT_TRUE(app.stage().nativeLayer()->children().empty());
    // The input outlives no box: a box kept after its input has gone is harmless.
    TextBoxPtr orphan;
    {
        auto gone = std::make_shared<RecordingTextInput>();
        orphan = gone->newTextBox({});
        gone->setKeyboardFocus(orphan);
    }
    EXPECT_FALSE(orphan->hasFocus());
    orphan->removeSelf();
}

TEST(TextInput, KeysGoToTheFocusedBoxOnly) {
    Boxes w;
    const auto a = w.box("a");
    EXPECT_FALSE(w.input.keyEvent(KeyPress{"down", "a"}));  // nothing focused
    EXPECT_FALSE(w.input.type("x"));
    a->takeFocus();
    w.heard.clear();
    // taken is what keyEvent returns, true when the box claims the key. With the fourth field of
    // KeyPress set, "a" is passed on while "v" is still taken.
    struct Case {
        KeyPress key;
        bool taken;
    };
    const Case cases[] = {
        {{"down", "a"}, true},
        {{"up", "a"}, true},
        {{"down", "space"}, true},
        {{"down", "keypad 4"}, true},
        {{"down", "left"}, true},
        {{"down", "f5"}, false},
        {{"down", "tab"}, false},
        {{"down", "a", false, true}, false},
        {{"down", "v", false, true}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.input.keyEvent(c.key), c.taken) << c.key.phase << " " << c.key.keyName;
    }
    // None of them changed the text: characters come as text input.
    EXPECT_TRUE(w.heard.empty());

    // A box that is not editable takes its keys but changes nothing.
    a->setEditable(false);
    // The focused box still claims text and keys, hence true; only its contents stay as they were.
    // Submitting works as before and reaches the listener.
    EXPECT_TRUE(w.input.type("x"));
    EXPECT_TRUE(w.input.keyEvent(KeyPress{"down", "backspace"}));
    EXPECT_EQ(a->text(), "");
    EXPECT_TRUE(w.input.submit());
    EXPECT_EQ(w.heard, std::vector<std::string>{"a submitted "});
}

TEST(TextInput, TheDesktopBoxLivesInTheNativeLayerUntilRemoved) {
    testing_support::TestApp app;
    auto input = std::make_shared<DesktopTextInput>(app.runtime());
    app.runtime().setService<TextInput>(input);
    TextBoxOptions options;
    options.x = 240;
    options.y = 160;
    options.width = 100;
    options.height = 30;
    options.text = "abc";
    auto box = input->newTextBox(options);
    const auto& layer = app.stage().nativeLayer();
    ASSERT_EQ(layer->children().size(), 1u);
    const auto view = std::dynamic_pointer_cast<DesktopTextBox>(box)->view();
    EXPECT_EQ(layer->children()[0], view);
    EXPECT_DOUBLE_EQ(view->contentBounds().width(), 100);
    EXPECT_FALSE(view->caretShown());  // not focused

    // A click on an unfocused box gives it the focus, and it keeps the click from the stage.
    bool stageHeard = false;
    app.runtime().events().addEventListener("touch",
                                            gv::Value(gv::makeFunction([&](const gv::Args&) {
                                                stageHeard = true;
                                                return gv::Value(false);
                                            })));
    // The box is centred on (240, 160), so this tap lands in its middle. The same tap after the
    // removal finds no box and reaches the runtime's listener.
    EXPECT_TRUE(app.tap(240, 160));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(view->caretShown());
    EXPECT_FALSE(stageHeard);
    box->removeSelf();
    EXPECT_TRUE(layer->children().empty());
    app.tap(240, 160);
    EXPECT_TRUE(stageHeard);
}
