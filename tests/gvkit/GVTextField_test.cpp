/*
 * Tests the wrapped text and the editable field built on it, from the splitting of lines up to
 * real SDL events. Most field tests use a fixture that puts a desktop text input into the app: a
 * tap on the field opens a box, typed text goes to that box, and the field passes each change to
 * its callback and redraws its text area. Keys are offered to the focused box first, and those it
 * does not take reach the key listeners. The last tests use the recording input of TestApp,
 * compare drawn pixels, and run a whole application whose frame steps push events for the pump to
 * deliver.
 */
#include "gvkit/GVTextField.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "gvkit/AutoWrappedText.hpp"
#include "platform/app/Application.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Text.hpp"
#include "platform/display/TextMetrics.hpp"
#include "platform/input/DesktopTextInput.hpp"
#include "platform/input/KeyInput.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TextField;
using gv::Value;
using Pixel = platform::Bitmap::Pixel;

namespace {

// "e" and the combining acute accent: one character, two code points.
const std::string kDecomposedE = "e\xCC\x81";

// A field over the desktop's text boxes: x 240, y 100, width 200, size 20, text "Hello". Every
// change the player makes is written down.
struct FieldFixture : ::testing::Test {
    // Declared first and so destroyed last, because the input is built on this app's runtime.
    testing_support::TestApp app;
    std::shared_ptr<platform::DesktopTextInput> input;
    std::vector<std::string> changes;
    // Keys that no box took, written as phase and name, for instance "down back". Tests expect it
    // to be empty while a box has the focus.
    std::vector<std::string> keysHeard;
    // Read at the moment of pasting through the function given to the input, so a test can change
    // it at any point.
    std::string clipboard;

    FieldFixture() {
        input = std::make_shared<platform::DesktopTextInput>(app.runtime());
        input->setClipboard([this] { return clipboard; });
        // Set before a field can open a box, so the boxes of these tests are desktop boxes rather
        // than those of the recorder.
        app.runtime().setService<platform::TextInput>(input);
        platform::require("gvkit.GVTextField");
        app.runtime().events().addEventListener(
            "key", Value(gv::makeFunction([this](const gv::Args& args) {
                const auto event = gv::arg(args, 0).toTable();
                keysHeard.push_back(event->stringOr("phase", "") + " " +
                                    event->stringOr("keyName", ""));
                return Value(false);
            })));
    }

    gv::TablePtr options(const std::string& text = "Hello") {
        return Table::of({{"x", 240},
                          {"y", 100},
                          {"width", 200},
                          {"size", 20},
                          {"text", text},
                          {"color", Table::list({20, 20, 20})},
                          {"backgroundColor", Table::list({230, 230, 200})},
                          {"callback", gv::makeProcedure([this](const gv::Args& args) {
                               changes.push_back(gv::arg(args, 0).asString());
                           })}});
    }
    // The caller has to keep the returned pointer for as long as the field is needed, since a
    // field that is dropped while editing closes its box.
    std::shared_ptr<TextField> field(const std::string& text = "Hello") {
        return gv::GVTextField::newTextField(options(text));
    }
    // A key pressed and let go as the event pump hands it on: to the focused box first.
    void press(const std::string& name, bool ctrl = false) {
        for (const char* phase : {"down", "up"}) {
            const platform::KeyPress key{phase, name, false, ctrl};
            // keyEvent tells whether the input took the key; if not, it goes on to the key
            // listeners. Both phases take this way, also when the first one has just closed the
            // box.
            if (!input->keyEvent(key)) platform::deliverKey(app.runtime(), key);
        }
    }
    // Committed text, which arrives apart from the key presses; pressing a letter key alone adds
    // no character.
    void type(const std::string& text) { input->textInput(text); }
    platform::DisplayObjectPtr touchFocus() { return app.stage().touches().focus(1); }
    // The text of the drawn lines, joined by "|".
    static std::string drawnText(const platform::GroupPtr& area) {
        std::string lines;
        for (const auto& child : area->children()) {
            // The background is a child of the same group, and the cast passes over it.
            if (const auto text = std::dynamic_pointer_cast<platform::Text>(child)) {
                lines += (lines.empty() ? "" : "|") + text->text();
            }
        }
        return lines;
    }
};

}  // namespace

// --- Wrapping ---

TEST(AutoWrappedText, WordsFillLinesAndAreNeverBroken) {
    // One unit per byte, so the widths can be counted by eye.
    const auto measure = [](std::string_view line) { return static_cast<double>(line.size()); };
    struct Case {
        const char* what;
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // With one unit per byte, "aaa bbb " is exactly 8 wide and "ccc" would make it 11, so it
    // wraps. A word that does not fit ends the line before it even if that line is still empty,
    // which is why an over-wide first word leaves an empty line and a later one does not.
    const Case cases[] = {
        {"fits on one line", "hello world", 20, {"hello world"}},
        {"wraps at a word, the space staying with it", "aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
        {"a hyphenated word may break after its hyphen",
         "well-known fact",
         6,
         {"well-", "known ", "fact"}},
        {"an over-wide first word keeps the empty line before it",
         "extraordinary is",
         5,
         {"", "extraordinary ", "is"}},
        {"an over-wide later word stands alone",
         "a extraordinary b",
         5,
         {"a ", "extraordinary ", "b"}},
        {"line breaks end paragraphs, empty ones dropped",
         "one\r\ntwo\n\nthree\rfour",
         10,
         {"one", "two", "three", "four"}},
        {"a paragraph always starts a fresh line", "aa\nbb", 10, {"aa", "bb"}},
        {"separators before the first word belong to none", "  -x y", 10, {"x y"}},
        {"nothing to draw", "", 10, {}},
        {"a line exactly as wide as the width fits", "abcd efgh", 5, {"abcd ", "efgh"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gv::wrappedLines(c.text, c.width, measure), c.lines) << c.what;
    }
}

TEST(AutoWrappedText, LinesAreCentredAndStackedOnTheBackground) {
    testing_support::TestApp app;
    gv::WrappedTextStyle style;
    style.size = 20;
    style.width = 120;
    style.background = platform::Colour{10, 20, 30, 255};
    style.colour = platform::Colour{200, 100, 50, 128};

    const auto one = gv::autoWrappedText("Hi there", style);
    // The background comes first, so that it lies behind, followed by one text object for each
    // line.
    ASSERT_EQ(one->children().size(), 2u);
    const auto background = std::dynamic_pointer_cast<platform::Rect>(one->children()[0]);
    ASSERT_TRUE(background);
    // The box is as wide as the style says, 120 around the origin, and twice the size high for a
    // single line: 40, from -20 to 20.
    const auto box = background->contentBounds();
    EXPECT_DOUBLE_EQ(box.xMin, -60);
    EXPECT_DOUBLE_EQ(box.xMax, 60);
    EXPECT_DOUBLE_EQ(box.yMin, -20);
    EXPECT_DOUBLE_EQ(box.yMax, 20);
    const auto line = std::dynamic_pointer_cast<platform::Text>(one->children()[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "Hi there");
    EXPECT_DOUBLE_EQ(line->x(), 0);
    EXPECT_DOUBLE_EQ(line->y(), 0);
    // The colour's red, green and blue; the line is opaque.
    EXPECT_EQ(line->colour(), (platform::Colour{200, 100, 50, 255}));

    // Lines 1.3 times the size apart, the block centred on the origin, none wider than the width.
    const auto several = gv::autoWrappedText("one two three four five six seven eight", style);
    // Takes away the background, which leaves the number of lines.
    const auto count = several->children().size() - 1;
    ASSERT_GE(count, 3u);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& text = several->children()[i + 1];
        // 26 is 1.3 times the size of 20. Three lines would stand at -26, 0 and 26, four at -39,
        // -13, 13 and 39, so the block is centred for odd and even counts.
        EXPECT_DOUBLE_EQ(text->y(),
                         26 * (static_cast<double>(i) - static_cast<double>(count - 1) / 2));
        EXPECT_LE(text->contentWidth(), 120);
    }
}

TEST(AutoWrappedText, TheMeasuredExtentIsTheExtentTheLinesAreDrawnWith) {
    testing_support::TestApp app;
    gv::WrappedTextStyle style;
    style.size = 14;
    style.width = 90;
    // The texts cover the awkward layouts: nothing at all, an empty paragraph, a word wider than
    // the line, and nothing but separators.
    for (const char* text : {"", "Hi", "A line that wraps over several lines of text", "ok\n\nno",
                             "Supercalifragilistic word", "- -"}) {
        // The result carries both the drawn group and the bounds worked out by measuring, and the
        // two have to agree so that callers can rely on the bounds before anything is laid out.
        const auto drawn = gv::drawWrappedText(text, style);
        // Laying the lines out (what bounds do) gives the box the measuring gave.
        const auto laidOut = drawn.group->contentBounds();
        EXPECT_NEAR(laidOut.xMin, drawn.bounds.xMin, 1e-9) << text;
        EXPECT_NEAR(laidOut.xMax, drawn.bounds.xMax, 1e-9) << text;
        EXPECT_NEAR(laidOut.yMin, drawn.bounds.yMin, 1e-9) << text;
        EXPECT_NEAR(laidOut.yMax, drawn.bounds.yMax, 1e-9) << text;
    }
}

TEST(AutoWrappedText, ThePublishedFunctionReadsItsArgumentsLeniently) {
    testing_support::TestApp app;
    platform::require("gvkit.GVTextField");
    const Value wrap = gv::globals()->get("autoWrappedText");
    ASSERT_TRUE(wrap.isFunction());
    const auto colour = Table::list({255, 255, 255});
    const auto background = Table::list({0, 0, 0});
    struct Case {
        Value size;
        double drawn;
    };
    // A size given as the text "16" is read as a number, while "big" and nil both fall back to 12.
    for (const auto& c : {Case{14, 14}, Case{"16", 16}, Case{"big", 12}, Case{Value(), 12}}) {
        const auto group =
            wrap.call({"Hi", Value(), c.size, colour, 100, background}).toObject<platform::Group>();
        ASSERT_TRUE(group);
        // The last child is the line, as the background is the first one.
        const auto line = std::dynamic_pointer_cast<platform::Text>(group->children().back());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->fontSize(), c.drawn) << c.size.describe();
        EXPECT_EQ(line->font(), platform::kSystemFont);
    }
    // Without a width the text wraps to the visible screen.
    const auto wide =
        wrap.call({"Hi", "Helvetica", 12, colour, Value(), background}).toObject<platform::Group>();
    EXPECT_DOUBLE_EQ(wide->children()[0]->contentWidth(), app.stage().contentWidth());
    // The colour is not read leniently: leaving it out is an error instead of giving a default.
    EXPECT_THROW(wrap.call({"Hi", Value(), 12, Value(), 100, background}), gv::AssertionError);
}

// --- The field through the desktop box ---

TEST_F(FieldFixture, ATextThatFitsIsCentredOnTheFieldOverItsBackground) {
    const auto f = field();
    EXPECT_EQ(drawnText(f->textArea()), "Hello");
    const auto area = f->textArea()->contentBounds();
    EXPECT_NEAR(area.centre().x, 240, 1e-9);
    EXPECT_NEAR(area.centre().y, 100, 1e-9);
    // The visible area takes the field's width and twice its text size as height, 40, while the
    // touch area below is just 20 high.
    EXPECT_DOUBLE_EQ(area.width(), 200);
    EXPECT_DOUBLE_EQ(area.height(), 40);
    // The touch area: width by size, invisible but touchable.
    const auto touch = f->touchArea()->contentBounds();
    EXPECT_DOUBLE_EQ(touch.width(), 200);
    EXPECT_DOUBLE_EQ(touch.height(), 20);
    EXPECT_FALSE(f->touchArea()->isVisible());
    EXPECT_TRUE(f->touchArea()->isHitTestable());
}

TEST_F(FieldFixture, ATapOpensTheBoxAndTheNextTapAnywhereClosesIt) {
    const auto f = field();
    app.tap(240, 100);
    ASSERT_TRUE(f->isEditing());
    // A shared pointer of its own keeps the box alive after the field has let go of it, so that
    // isRemoved can be asked further down.
    const auto box = f->nativeTextField();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Hello");
    EXPECT_EQ(input->keyboardFocus(), box);
    // Hidden while the box shows the same text in the same place; otherwise both would be drawn
    // over each other.
    EXPECT_FALSE(f->textArea()->isVisible());
    // This is what makes the next tap close the box wherever it lands: with the touch focus set,
    // the touch area hears touches outside its own bounds too.
    EXPECT_EQ(touchFocus(), f->touchArea());
    const auto& o = box->options();
    EXPECT_DOUBLE_EQ(o.width, 200);
    EXPECT_DOUBLE_EQ(o.height, 40);
    EXPECT_EQ(o.align, platform::TextAlign::Center);
    EXPECT_FALSE(o.hasBackground);
    EXPECT_TRUE(o.isEditable);
    EXPECT_EQ(o.colour, (platform::Colour{20, 20, 20, 255}));
    EXPECT_NEAR(o.x, 240, 1e-9);
    EXPECT_NEAR(o.y, 100, 1e-9);

    // Each change goes to the callback and is drawn at once, hidden behind the box.
    type("!");
    type("?");
    EXPECT_EQ(changes, (std::vector<std::string>{"Hello!", "Hello!?"}));
    EXPECT_EQ(drawnText(f->textArea()), "Hello!?");
    EXPECT_FALSE(f->textArea()->isVisible());

    // A tap far from the field ends the editing and shows the last change.
    app.tap(240, 280);
    EXPECT_FALSE(f->isEditing());
    EXPECT_FALSE(f->nativeTextField());
    EXPECT_TRUE(box->isRemoved());
    EXPECT_FALSE(input->keyboardFocus());
    EXPECT_FALSE(touchFocus());
    EXPECT_TRUE(f->textArea()->isVisible());
    EXPECT_EQ(drawnText(f->textArea()), "Hello!?");
    EXPECT_TRUE(app.stage().nativeLayer()->children().empty());

    // A third tap on the field opens it again with the text as it stands.
    app.tap(240, 100);
    ASSERT_TRUE(f->isEditing());
    // The box starts from the field's current text and not from the "Hello" it was made with.
    EXPECT_EQ(f->nativeTextField()->text(), "Hello!?");
}

TEST_F(FieldFixture, BackspaceTakesADecomposedAccentedLetterWhole) {
    const auto f = field("Cafe");
    app.tap(240, 100);
    type("\xCC\x81");  // the accent joins the "e"
    // The first press removes two code points, the "e" together with its accent, and leaves "Caf";
    // the second takes the plain "f". Removing by code point would leave "Cafe" after the first
    // press.
    press("backspace");
    press("backspace");
    EXPECT_EQ(changes, (std::vector<std::string>{"Caf" + kDecomposedE, "Caf", "Ca"}));
    // Left, Home, Delete and End step over whole clusters too.
    type(kDecomposedE);
    // From behind the accented letter one step goes in front of the whole of it, and delete then
    // takes it in one go, leaving "Ca". Home and end are checked by what is typed there.
    press("left");
    press("delete");
    EXPECT_EQ(f->text(), "Ca");
    press("home");
    type(">");
    press("end");
    type("<");
    EXPECT_EQ(f->text(), ">Ca<");
    EXPECT_TRUE(keysHeard.empty());
}

TEST_F(FieldFixture, ACompositionShowsButRaisesNothingUntilCommitted) {
    const auto f = field("Hi");
    app.tap(240, 100);
    input->textEditing("ka", 2);
    // A later composition replaces the earlier one, so "ka" must not appear in the shown text. The
    // field's own text does not change while composing.
    input->textEditing("\xE3\x81\x8B", 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(f->text(), "Hi");
    EXPECT_EQ(f->nativeTextField()->editor().shownText(), "Hi\xE3\x81\x8B");
    // Committing raises one change with the final text and clears the composition.
    type("\xE3\x81\x8B");
    EXPECT_EQ(changes, std::vector<std::string>{"Hi\xE3\x81\x8B"});
    EXPECT_TRUE(f->nativeTextField()->editor().composition().empty());
}

TEST_F(FieldFixture, ReturnEnterAndEscapeSubmitWithoutReachingKeyListeners) {
    const auto f = field();
    // Each round opens the box with the text of the round before, so three times one "x" gives
    // "Helloxxx" at the end.
    for (const char* key : {"return", "keypad enter", "back"}) {
        app.tap(240, 100);
        ASSERT_TRUE(f->isEditing()) << key;
        type("x");
        press("a");  // its character came as text; the key itself stays with the box
        // The down phase closes the box, so the up phase arrives with no box focused. It must
        // still be kept from the listeners, or keysHeard would hold an "up" without its "down".
        press(key);
        EXPECT_FALSE(f->isEditing()) << key;
        EXPECT_FALSE(touchFocus()) << key;
        EXPECT_FALSE(input->keyboardFocus()) << key;
    }
    EXPECT_EQ(f->text(), "Helloxxx");
    EXPECT_TRUE(keysHeard.empty());
    // With no box focused, Escape is the back key again.
    press("back");
    EXPECT_EQ(keysHeard, (std::vector<std::string>{"down back", "up back"}));
}

TEST_F(FieldFixture, APastedLineBreakEndsTheEditingWithoutIt) {
    const auto f = field();
    app.tap(240, 100);
    clipboard = "one\ntwo";
    // The paste is given up as a whole: not even "one" goes in, the callback is not raised and
    // "Hello" stays on the screen.
    press("v", true);
    EXPECT_FALSE(f->isEditing());
    EXPECT_EQ(f->text(), "Hello");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(drawnText(f->textArea()), "Hello");
    // The next tap on the field opens it again at once.
    app.tap(240, 100);
    EXPECT_TRUE(f->isEditing());
    // A paste without a line break is one change; control characters are dropped from it.
    clipboard = "\tok";
    // The tab is dropped and the rest is added in one go, so the callback hears "Hellook" once
    // rather than letter by letter.
    press("v", true);
    EXPECT_EQ(changes, std::vector<std::string>{"Hellook"});
}

TEST_F(FieldFixture, AClickInsideTheBoxPlacesTheCaretAndKeepsEditing) {
    const auto f = field("Hello");
    app.tap(240, 100);
    const auto box = f->nativeTextField();
    // The caret's place can be asked from the desktop view alone, so the box is cast to its
    // desktop type.
    auto view = std::dynamic_pointer_cast<platform::DesktopTextBox>(box)->view();
    // On opening the caret stands at the end, behind the five letters of "Hello".
    EXPECT_EQ(box->editor().caret(), 5u);
    // Near the left edge of the centred text: before "H".
    const double left = view->localToContent({view->caretX(0), 0}).x;
    // One unit right of the edge still lies in the front half of the "H", so the caret goes before
    // it. The tap is reported as handled and does not close the box.
    EXPECT_TRUE(app.tap(left + 1, 100));
    EXPECT_TRUE(f->isEditing());
    EXPECT_EQ(box->editor().caret(), 0u);
    type(">");
    EXPECT_EQ(f->text(), ">Hello");
    // Between "l" and "o".
    const double beforeO = view->localToContent({view->caretX(5), 0}).x;
    app.tap(beforeO, 95);
    EXPECT_EQ(box->editor().caret(), 5u);
    EXPECT_TRUE(f->isEditing());
}

TEST_F(FieldFixture, RemovingTheFieldOrHidingItsGroupWhileEditingGivesTheFocusBack) {
    struct Case {
        const char* what;
        std::function<void(TextField&, const platform::GroupPtr&)> act;
    };
    const Case cases[] = {
        {"the field removed", [](TextField& f, const platform::GroupPtr&) { f.remove(); }},
        {"its group removed", [](TextField&, const platform::GroupPtr& g) { g->removeSelf(); }},
        {"its group hidden", [](TextField&, const platform::GroupPtr& g) { g->setVisible(false); }},
    };
    for (const auto& c : cases) {
        auto group = platform::display::newGroup();
        auto o = options();
        // The field is placed in a group of its own for each case, so that the group can be
        // removed or hidden without touching the stage.
        o->set("group", Value(group));
        const auto f = gv::GVTextField::newTextField(o);
        app.tap(240, 100);
        ASSERT_TRUE(f->isEditing()) << c.what;
        c.act(*f, group);
        // Removing or hiding the group does not go through the field, so a frame is run before the
        // checks to let it notice.
        app.stepFrame();
        EXPECT_FALSE(f->isEditing()) << c.what;
        EXPECT_FALSE(input->keyboardFocus()) << c.what;
        EXPECT_FALSE(touchFocus()) << c.what;
        EXPECT_TRUE(app.stage().nativeLayer()->children().empty()) << c.what;
        // Clears the stage for the next case; for the second case this is a repeated removal.
        group->removeSelf();
    }
    // A field dropped while editing takes its box with it.
    {
        // The pointer in this block is the one the test holds, and the end of the block drops it
        // with the box still open.
        auto f = field();
        app.tap(240, 100);
        ASSERT_TRUE(input->keyboardFocus());
    }
    EXPECT_FALSE(input->keyboardFocus());
    EXPECT_TRUE(app.stage().nativeLayer()->children().empty());
}

namespace {

// A scene whose content is a text field.
class FormScene : public platform::Scene {
public:
    // Open to the test, which taps the field and asks it for its state from outside the scene.
    std::shared_ptr<TextField> field;

protected:
    void sceneEvent(const gv::TablePtr& event) override {
        // The field is made once the scene's view exists and goes into it, so it is hidden or
        // removed together with the scene. Other scene events are ignored.
        if (event->stringOr("name", "") != "create") return;
        field = gv::GVTextField::newTextField(Table::of(
            {{"x", 240}, {"y", 100}, {"width", 200}, {"size", 20}, {"group", Value(view())}}));
    }
};

}  // namespace

TEST_F(FieldFixture, ASceneChangeWhileEditingClosesTheBox) {
    auto form = std::make_shared<FormScene>();
    // The loader returns the scene that the test also holds. The field therefore outlives the
    // scene change, and its box has to close because of the change and not because the field is
    // destroyed.
    app.runtime().modules().add("scenes.Form", [form] { return Value(form); });
    app.runtime().modules().add("scenes.Other",
                                [] { return Value(std::make_shared<FormScene>()); });
    auto& scenes = app.runtime().service<platform::SceneManager>();
    ASSERT_TRUE(scenes.gotoScene("scenes.Form"));
    // Gives the scene change time to finish before the field is tapped.
    app.advance(100);
    app.tap(240, 100);
    ASSERT_TRUE(form->field->isEditing());
    ASSERT_TRUE(scenes.gotoScene("scenes.Other"));
    app.advance(100);
    EXPECT_FALSE(form->field->isEditing());
    EXPECT_FALSE(input->keyboardFocus());
    EXPECT_FALSE(touchFocus());
    EXPECT_TRUE(app.stage().nativeLayer()->children().empty());
}

// --- The recording stand-in ---

TEST(TextFieldRecorded, ATestTypesAndSubmits) {
    testing_support::TestApp app;
    // No fixture here: the input that TestApp brings along records its boxes and focus changes
    // instead of drawing them.
    auto& input = app.textInput();
    std::vector<std::string> changes;
    platform::require("gvkit.GVTextField");
    const auto f = gv::GVTextField::newTextField(
        Table::of({{"x", 100},
                   {"y", 50},
                   {"size", 10},
                   {"text", "a"},
                   {"callback", gv::makeProcedure([&](const gv::Args& args) {
                        changes.push_back(gv::arg(args, 0).asString());
                    })}}));
    app.tap(100, 50);
    ASSERT_EQ(input.boxes().size(), 1u);
    const auto& box = input.boxes()[0];
    EXPECT_DOUBLE_EQ(box->options().width, 100);  // the default width
    // Twice the text size of 10, the same rule as for the desktop box.
    EXPECT_DOUBLE_EQ(box->options().height, 20);
    // The text goes in at the end of the "a" in one piece, so there is a single change, "abc". The
    // result tells that a box had the focus.
    EXPECT_TRUE(input.type("bc"));
    EXPECT_TRUE(input.submit());
    EXPECT_EQ(changes, std::vector<std::string>{"abc"});
    EXPECT_FALSE(f->isEditing());
    // The focus goes to the box once and is given up once; a closing that ran twice could show
    // here as an extra null.
    EXPECT_EQ(input.focusChanges(), (std::vector<platform::TextBoxPtr>{box, nullptr}));
    EXPECT_FALSE(input.type("d"));  // no box has the focus
}

// --- What the player sees ---

TEST_F(FieldFixture, TheEditingBoxShowsItsCaretBlinkingAndTheCompositionUnderlined) {
    app.enableDisplay();
    // White and made before the field, so it lies behind it; the checks below read light as paper
    // and dark as ink.
    auto paper = platform::display::newRect(nullptr, 0, 0, 480, 320);
    paper->setFillColour(255, 255, 255, 255);
    const auto f = field("Type");
    app.tap(240, 100);
    type(" here");
    input->textEditing("ka", 2);
    const auto box = f->nativeTextField();
    const auto view = std::dynamic_pointer_cast<platform::DesktopTextBox>(box)->view();
    app.writeFrame("textfield-editing.png");

    // The caret stands after the composition, dark on the paper; the composition is underlined
    // from its start to its end; the drawn text area is hidden behind the box.
    const double caretX = view->localToContent({view->caretX(box->editor().shownCaret()), 0}).x;
    const auto caret = app.pixelAt(caretX, 100);
    EXPECT_LT(caret[0], 80);
    const double from = view->localToContent({view->caretX(box->editor().caret()), 0}).x;
    const auto height = platform::lineHeight(platform::kSystemFont, 20);
    // The line is centred on y 100, so its lower edge is half the line height below; half a unit
    // up lies on the underline.
    const double underlineY = 100 + height / 2 - 0.5;
    // Starts and ends one unit inside, which keeps the samples away from the ends of the underline
    // and from the caret, whose ink would also count as dark.
    for (double x = from + 1; x < caretX - 1; x += 2) {
        EXPECT_LT(app.pixelAt(x, underlineY)[0], 80) << x;
    }
    // Left of the text, where the field's own background would show: paper only.
    EXPECT_EQ(app.pixelAt(150, 110), (Pixel{255, 255, 255, 255}));

    // Half a second later the caret is off, another half second and it is back.
    app.advance(500);
    app.drawFrame();
    EXPECT_GT(app.pixelAt(caretX, 100)[0], 200);
    app.advance(500);
    app.drawFrame();
    EXPECT_LT(app.pixelAt(caretX, 100)[0], 80);
}

// --- Real SDL events through the application's event pump ---

namespace {

void push(SDL_Event event) {
    // SDL copies the event, so a local one will do. A failed ASSERT leaves just this function, and
    // the test runs on with the failure recorded.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    // Type and state both say whether the button is down and have to agree, as in a real event.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = code;
    return event;
}

SDL_Event textInput(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds its text in a small fixed array; the copy is cut to fit and always ends with
    // a zero.
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    return event;
}

// A long composition comes whole; its text belongs to the receiver, which frees it.
SDL_Event longComposition(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING_EXT;
    // Allocated by SDL, so that the receiver can free it with SDL; a pointer to the literal could
    // not be freed.
    event.editExt.text = SDL_strdup(text);
    event.editExt.start = 0;
    event.editExt.length = 0;
    return event;
}

}  // namespace

TEST(TextFieldInTheApplication, RealSdlEventsReachTheFieldThroughTheEventPump) {
    // This test builds its own application instead of a TestApp, so it clears the globals itself,
    // here and again at the end.
    gv::resetGlobals();
    const auto documents = testing_support::testOutputDirectory() / "textfield-application";
    std::filesystem::create_directories(documents);
    platform::LaunchOptions options;
    options.headless = true;
    // The run ends by itself after six frames. The script needs four of them, and the other two
    // leave room for the last events to be handled.
    options.frames = 6;
    options.fixedStep = true;
    options.dataDir = documents.string();
    platform::Application application(options);

    // Declared outside the run so that the script and the checks after it can reach the field.
    std::shared_ptr<TextField> f;
    std::vector<std::string> changes;
    std::vector<std::string> keys;
    std::vector<std::string> seen;  // what each frame found
    int frame = 0;
    // Runs once in each frame. Events pushed in one frame are handled by the pump before the
    // script runs again, so each step first notes what the step before has caused.
    auto script = [&] {
        // Null while the field is not being edited, hence the test for it before the shown text is
        // read.
        const auto& box = f->nativeTextField();
        switch (frame++) {
            case 0:
                // A click on the field: content (240, 100) is window (480, 200) at scale 2.
                push(mouse(SDL_MOUSEBUTTONDOWN, 480, 200));
                push(mouse(SDL_MOUSEBUTTONUP, 480, 200));
                break;
            case 1:
                seen.push_back(std::string("editing ") + (f->isEditing() ? "yes" : "no") +
                               ", text input " + (SDL_IsTextInputActive() ? "on" : "off"));
                // "ab" makes "Helloab" and backspace makes "Helloa", which are the two changes
                // expected. The composition behind them is shown but is not a change.
                push(textInput("ab"));
                push(key(SDL_KEYDOWN, SDLK_BACKSPACE));
                push(key(SDL_KEYUP, SDLK_BACKSPACE));
                // At 42 bytes it would not fit the fixed array of the ordinary editing event, so
                // this takes the long form.
                push(longComposition("a composition longer than thirty-two bytes"));
                break;
            case 2:
                seen.push_back("shown " + (box ? box->editor().shownText() : std::string("-")));
                // Pressed with the composition still open. Submitting leaves it out, and the
                // field's text stays "Helloa".
                push(key(SDL_KEYDOWN, SDLK_ESCAPE));
                push(key(SDL_KEYUP, SDLK_ESCAPE));
                break;
            case 3:
                seen.push_back(std::string("editing ") + (f->isEditing() ? "yes" : "no") +
                               ", text input " + (SDL_IsTextInputActive() ? "on" : "off"));
                // Nothing has the focus: text input is off and typing goes nowhere.
                push(textInput("zz"));
                // The down phase alone is pushed, so the listener is expected to hear "down back"
                // and no "up back".
                push(key(SDL_KEYDOWN, SDLK_ESCAPE));
                break;
            default:
                break;
        }
    };
    // The function runs before the first frame, so the field, the key listener and the script are
    // in place when the first events arrive.
    const int code = application.run([&](platform::Application& app) {
        zorvane::registerModules(app.runtime().modules());
        platform::require("gvkit.GVTextField");
        // Taken before the field exists, to show that opening the box is what turns SDL's text
        // input on.
        seen.push_back(std::string("at start text input ") +
                       (SDL_IsTextInputActive() ? "on" : "off"));
        f = gv::GVTextField::newTextField(
            Table::of({{"x", 240},
                       {"y", 100},
                       {"width", 200},
                       {"size", 20},
                       {"text", "Hello"},
                       {"callback", gv::makeProcedure([&](const gv::Args& args) {
                            changes.push_back(gv::arg(args, 0).asString());
                        })}}));
        app.runtime().events().addEventListener(
            "key", Value(gv::makeFunction([&](const gv::Args& args) {
                const auto event = gv::arg(args, 0).toTable();
                keys.push_back(event->stringOr("phase", "") + " " + event->stringOr("keyName", ""));
                return Value(false);
            })));
        app.runtime().addFrameStep(platform::FramePhase::EnterFrame, script);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"at start text input off", "editing yes, text input on",
                                        "shown Helloaa composition longer than thirty-two bytes",
                                        "editing no, text input off"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"Helloab", "Helloa"}));
    EXPECT_EQ(f->text(), "Helloa");
    // Escape submitted while the box had the focus; only the one pressed afterwards is "back".
    EXPECT_EQ(keys, std::vector<std::string>{"down back"});
    // The field is let go while the application still stands and before the globals are cleared.
    f.reset();
    gv::resetGlobals();
}
