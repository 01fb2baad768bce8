/*
 * Exercises the button, label, paragraph and picture constructors on a simulated screen. For
 * buttons, the fixture places an image button on the stage, sends touches at screen positions and
 * compares which of its two images shows with what its listeners recorded. Labels and paragraphs
 * are checked through their child objects, whose order, position, colour and scale show how text,
 * shadow and highlight were laid out. The last tests load the module and check the constructors
 * and globals it installs.
 */
#include "gvkit/GVUI.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gvkit/GVTable.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/DisplayConstructors.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVUI;
using gv::ImageButton;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// A button of two 40 x 20 rectangles at (100, 100): its bounds run from 80 to 120 across and
// from 90 to 110 down.
struct ButtonFixture : ::testing::Test {
    testing_support::TestApp app;
    // Filled together by the listeners from logging(), one entry in each per call, so equal
    // indexes belong to the same call.
    std::vector<std::string> calls;
    std::vector<TablePtr> events;
    // What the logging listeners return. It is read when a listener runs, so a test may set it at
    // any time before the touch.
    Value listenerResult;

    std::shared_ptr<platform::Rect> image() {
        // Starts at (-20, -10) so that its centre lies on the button's origin; that is what puts a
        // button at (100, 100) between 80 and 120 across.
        return platform::display::newRect(nullptr, -20, -10, 40, 20);
    }
    // The function holds a pointer to the fixture, so it must not be called after the test has
    // ended. One such function can serve several listener slots, told apart by name.
    gv::FunctionPtr logging(const char* name) {
        return gv::makeFunction([this, name](const gv::Args& args) {
            calls.push_back(name);
            events.push_back(gv::arg(args, 0).toTable());
            return listenerResult;
        });
    }
    // Fills in the keys the caller left out and changes the passed table in doing so. The default
    // argument creates a new table at each call, so buttons do not share their options.
    std::shared_ptr<ImageButton> button(TablePtr options = Table::make()) {
        gv::GVTable::insertDefaultKeys(options, Table::of({
                                                    {"defaultSrc", Value(image())},
                                                    {"overSrc", Value(image())},
                                                    {"x", 100},
                                                    {"y", 100},
                                                }));
        auto made = GVUI::newButton(options);
        // Touches are looked up among the objects on the stage, so a button that was merely
        // created would not receive them.
        platform::display::stageGroup()->insert(made);
        return made;
    }
    // Which image shows: "default", "over", "both" or "none".
    static std::string look(const ImageButton& button) {
        // Reads the visibility of both images, so a state in which both or neither show is
        // reported as such and not mistaken for one of the two looks.
        const bool d = button.defaultImage()->isVisible();
        const bool o = button.overImage()->isVisible();
        return d && o ? "both" : d ? "default" : o ? "over" : "none";
    }
};

struct Step {
    const char* phase;
    double x, y;
    const char* look;  // after the step
};

}  // namespace

TEST_F(ButtonFixture, TouchSequencesShowTheLookAndCallTheListeners) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    };
    // Sliding off the button shows the resting image, and sliding back shows the other one again
    // without a second press call. The release listener runs when the finger lifts inside, which
    // includes the outermost corner (120, 110), but not after a cancel or a lift outside.
    const Case cases[] = {
        {"off and back on, ended inside",
         {{"began", 100, 100, "over"},
          {"moved", 150, 100, "default"},
          {"moved", 110, 105, "over"},
          {"ended", 110, 105, "default"}},
         {"press", "release"}},
        {"ended outside",
         {{"began", 100, 100, "over"},
          {"moved", 150, 100, "default"},
          {"ended", 150, 100, "default"}},
         {"press"}},
        {"cancelled inside",
         {{"began", 100, 100, "over"}, {"cancelled", 100, 100, "default"}},
         {"press"}},
        {"ended on the edge",
         {{"began", 100, 100, "over"}, {"ended", 120, 110, "default"}},
         {"press", "release"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through the whole loop, so the calls of the previous case have to be
        // cleared.
        calls.clear();
        const auto made =
            button(Table::of({{"onPress", logging("press")}, {"onRelease", logging("release")}}));
        for (const auto& step : c.steps) {
            app.touch(1, step.phase, step.x, step.y);
            EXPECT_EQ(look(*made), step.look) << step.phase << " " << step.x;
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(made->isPressed());
        EXPECT_FALSE(made->isFocus());
        // Takes the button off the stage, because the next one is placed at the same spot and must
        // be the one that gets the touches.
        made->removeSelf();
    }
}

TEST_F(ButtonFixture, TheButtonHoldsItsTouchWhereverTheFingerGoes) {
    // Created after the button and covering 200 to 300 across, so the move to (250, 100) lands on
    // it while the button lies outside it.
    const auto made = button(Table::of({{"onRelease", logging("release")}}));
    // An object on the finger's path that takes every touch does not take this one from it.
    const auto cover = platform::display::newRect(nullptr, 200, 0, 100, 320);
    int coverHeard = 0;
    cover->addEventListener("touch", Value(gv::makeFunction([&](const gv::Args&) {
                                ++coverHeard;
                                return Value(true);
                            })));
    app.touch(1, "began", 100, 100);
    // The press gives the button the focus, which is why later events of this touch still reach it
    // from outside its bounds.
    EXPECT_TRUE(made->isFocus());
    app.touch(1, "moved", 250, 100);
    app.touch(1, "moved", 100, 100);
    app.touch(1, "ended", 100, 100);
    EXPECT_EQ(calls, std::vector<std::string>{"release"});
    // The cover hears the single move made over it, yet the button still receives the later events
    // and calls its release listener.
    EXPECT_EQ(coverHeard, 1);
}

TEST_F(ButtonFixture, AnInactiveButtonIgnoresTheTouchWhole) {
    const auto made =
        button(Table::of({{"onPress", logging("press")}, {"onRelease", logging("release")}}));
    // Switched off here by property name and on again below by method; both reach the same state.
    made->set("isActive", false);
    // touch() returns whether an object consumed the event, so false means that it passed through
    // the button.
    EXPECT_FALSE(app.touch(1, "began", 100, 100));
    EXPECT_EQ(look(*made), "default");
    // The button becomes active in the middle of a touch whose start it ignored. The end of that
    // touch must then not count as a release.
    made->setActive(true);
    EXPECT_FALSE(app.touch(1, "ended", 100, 100));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonFixture, TheListenersResultDecidesWhetherTheTouchIsConsumed) {
    struct Case {
        const char* what;
        bool withListener;
        Value result;
        bool consumed;
    };
    const Case cases[] = {
        {"a listener returning true", true, true, true},
        {"a listener returning nothing", true, Value(), false},
        {"no listener", false, Value(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The listeners read this when they run, so it has to be set before the touches.
        listenerResult = c.result;
        auto options = Table::make();
        // Leaves the keys out completely, so that the button has no listener at all, which differs
        // from one that returns nothing.
        if (c.withListener) {
            options->set("onPress", logging("press"));
            options->set("onRelease", logging("release"));
        }
        const auto made = button(options);
        EXPECT_EQ(app.touch(1, "began", 100, 100), c.consumed);
        EXPECT_EQ(app.touch(1, "ended", 100, 100), c.consumed);
        made->removeSelf();
    }
}

TEST_F(ButtonFixture, WithOnEventTheOtherListenersAreNeverCalled) {
    const auto withId = button(Table::of({{"onPress", logging("press")},
                                          {"onRelease", logging("release")},
                                          {"onEvent", logging("event")},
                                          {"id", "closeBtn"}}));
    // With the left edge at 80 and the top at 90, this point is (5, 5) in the button's own
    // coordinates. The release at 90 across gives x = 10.
    app.touch(1, "began", 85, 95);
    app.touch(1, "ended", 90, 100);
    // The one listener gets both phases, and the entries "press" and "release" are absent even
    // though those listeners were given.
    EXPECT_EQ(calls, (std::vector<std::string>{"event", "event"}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->get("phase"), Value("press"));
    EXPECT_EQ(events[1]->get("phase"), Value("release"));
    // Relative to the button's top-left corner.
    EXPECT_EQ(events[0]->get("x"), Value(5));
    EXPECT_EQ(events[0]->get("y"), Value(5));
    EXPECT_EQ(events[1]->get("x"), Value(10));
    EXPECT_EQ(events[1]->get("isActive"), Value(true));
    EXPECT_EQ(events[1]->get("target"), Value(withId));
    EXPECT_EQ(events[1]->get("id"), Value("closeBtn"));
    withId->removeSelf();

    events.clear();
    // The returned pointer can be ignored because the stage group holds the button.
    button(Table::of({{"onEvent", logging("event")}}));
    app.touch(1, "began", 100, 100);
    ASSERT_EQ(events.size(), 1u);
    // Without an id in the options, the event has no such key.
    EXPECT_FALSE(events[0]->has("id"));
}

TEST_F(ButtonFixture, ACheckBoxShowsItsOtherImageOnlyWhilePressed) {
    const auto box = button();
    // Selecting swaps the roles of the images: the over image is now the resting look, and a press
    // shows the default one.
    box->setSelected(true);
    EXPECT_EQ(look(*box), "over");
    app.touch(1, "began", 100, 100);
    EXPECT_EQ(look(*box), "default");
    app.touch(1, "ended", 100, 100);
    EXPECT_EQ(look(*box), "over");
    // Without a listener that changes it, the selection survives a touch; the button does not
    // toggle on its own.
    EXPECT_TRUE(box->isSelected());
}

TEST_F(ButtonFixture, ACheckBoxThatSelectsItselfOnPressShowsTheOverImageAfterRelease) {
    // Declared before the options because the listener captures it by reference. It is assigned
    // before the first touch, so the listener finds the finished button.
    std::shared_ptr<ImageButton> box;
    box = button(Table::of({{"id", "checkbox"}, {"onPress", gv::makeFunction([&](const gv::Args&) {
                                                     // Changes the selection while the button is still
                                                     // pressed. After the release the image must follow
                                                     // the new selection: selected after the first touch,
                                                     // cleared again after the second.
                                                     box->setSelected(!box->isSelected());
                                                     return Value();
                                                 })}}));
    app.touch(1, "began", 100, 100);
    app.touch(1, "ended", 100, 100);
    EXPECT_EQ(look(*box), "over");
    app.touch(1, "began", 100, 100);
    app.touch(1, "ended", 100, 100);
    EXPECT_EQ(look(*box), "default");
    EXPECT_FALSE(box->isSelected());
}

TEST_F(ButtonFixture, PressingTwiceChangesNothingTheSecondTime) {
    const auto made = button(Table::of({{"text", "Go"}, {"overAlpha", 0.5}}));
    made->setPressed(true);
    // Must not act as a toggle: a second flip of the images would bring the default look back.
    made->setPressed(true);
    EXPECT_EQ(look(*made), "over");
    EXPECT_TRUE(made->isPressed());
    EXPECT_EQ(made->get("isPressed"), Value(true));
    // The label takes the alpha of the image at rest.
    EXPECT_EQ(made->text()->alpha(), 1);
    made->setPressed(false);
    EXPECT_EQ(look(*made), "default");
    EXPECT_FALSE(made->isPressed());
}

TEST_F(ButtonFixture, AnOverScaleRescalesTheLabelWhilePressedAndTheReleaseRestoresIt) {
    const auto made = button(Table::of({{"text", "Go"}, {"overScale", 2}}));
    // Read from the label and not written as a number, since the resting scale depends on the
    // screen resolution.
    const double resting = made->text()->xScale();
    app.touch(1, "began", 100, 100);
    EXPECT_DOUBLE_EQ(made->text()->xScale(), resting * 2);
    app.touch(1, "ended", 100, 100);
    // Back to exactly the resting value, so repeated presses cannot make the label drift in size.
    EXPECT_DOUBLE_EQ(made->text()->xScale(), resting);
    EXPECT_DOUBLE_EQ(made->text()->yScale(), resting);
}

TEST_F(ButtonFixture, ALabelIsReplacedWholeByTheNextText) {
    auto options = Table::of({{"text", "One"}, {"emboss", true}});
    const auto made = button(options);
    // Two images, the highlight, the shadow and the text. Keeping the count at 5 after setText()
    // shows that the old three were removed before the new ones were added.
    EXPECT_EQ(made->numChildren(), 5u);
    made->setText("Two");
    EXPECT_EQ(made->numChildren(), 5u);
    EXPECT_EQ(made->text()->text(), "Two");
    // Children are counted from 1 and later ones are drawn on top, so the text has to come last to
    // lie over its highlight and shadow.
    EXPECT_EQ(made->child(3), made->highlight());
    EXPECT_EQ(made->child(4), made->shadow());
    EXPECT_EQ(made->child(5), made->text());
    // The options are read again: without emboss only the text remains.
    options->set("emboss", false);
    made->setText("Three");
    EXPECT_EQ(made->numChildren(), 3u);
    EXPECT_EQ(made->highlight(), nullptr);
    EXPECT_EQ(made->shadow(), nullptr);
}

TEST_F(ButtonFixture, TheEmbossFollowsTheBrightnessOfTheText) {
    struct Case {
        const char* what;
        TablePtr colour;
        double highlightAlpha, shadowAlpha;
    };
    // Light text gets a faint highlight and a strong shadow; dark text gets the reverse. These are
    // alpha values, while the highlight stays white and the shadow black.
    const Case cases[] = {
        {"white text", Table::list({255, 255, 255, 255}), 20, 128},
        {"black text", Table::list({0, 0, 0, 255}), 140, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = button(Table::of({{"text", "Go"},
                                            {"emboss", true},
                                            {"textColor", c.colour},
                                            {"offsetX", 4},
                                            {"offsetY", "not a number"}}));
        EXPECT_EQ(made->highlight()->colour().a, c.highlightAlpha);
        EXPECT_EQ(made->highlight()->colour().r, 255);
        EXPECT_EQ(made->shadow()->colour().a, c.shadowAlpha);
        EXPECT_EQ(made->shadow()->colour().r, 0);
        // The fallback of -1 is no possible colour component, so a missing first entry would fail
        // the comparison.
        EXPECT_EQ(made->text()->colour().r, c.colour->numberOr(1, -1));
        // Highlight and shadow are placed from the text's offset (4, 0), the text value for
        // offsetY counting as 0. The highlight sits 1.5 right and down, at (5.5, 1.5), the shadow
        // 1 left and up, at (3, -1).
        EXPECT_EQ(made->highlight()->x(), 5.5);
        EXPECT_EQ(made->highlight()->y(), 1.5);
        EXPECT_EQ(made->shadow()->x(), 3);
        EXPECT_EQ(made->shadow()->y(), -1);
        EXPECT_EQ(made->text()->x(), 4);
        EXPECT_EQ(made->text()->y(), 0);
        made->removeSelf();
    }
}

TEST_F(ButtonFixture, LabelsKeepTheirSizeInContentUnitsOnEveryScreen) {
    struct Case {
        const char* what;
        int width, height;
        double fontSize, scale;
    };
    // With two pixels per unit the font is made at 40 and scaled by 0.5, which stays 20 units high
    // but keeps the glyphs sharp; with one pixel per unit it is used as it is.
    const Case cases[] = {
        {"high resolution", 960, 640, 40, 0.5},
        {"one pixel per unit", 480, 320, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the button is made, because the label's font size and scale are chosen when
        // it is created.
        app.setOutputSize(c.width, c.height);
        const auto made = button(Table::of({{"text", "Go"}, {"size", 20}}));
        EXPECT_EQ(made->text()->fontSize(), c.fontSize);
        EXPECT_EQ(made->text()->xScale(), c.scale);
        made->removeSelf();
    }
}

TEST_F(ButtonFixture, ABitmapLabelIsUpdatedInPlace) {
    const auto made = button(Table::of(
        {{"isBitmapFont", true}, {"font", "digits"}, {"fontScale", 1.5}, {"offsetX", 3}}));
    // Without a text option no label exists yet; the first setText() creates it.
    EXPECT_EQ(made->getBitmapText(), nullptr);
    made->setText("12");
    const auto label = made->getBitmapText();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontName(), "digits");
    EXPECT_EQ(label->textScale(), 1.5);
    EXPECT_EQ(label->x(), 3);
    // The scale for the screen is kept apart from the font scale of 1.5 given in the options.
    EXPECT_EQ(label->xScale(), 0.5);
    made->setText("345");
    // The same object is reused, unlike an ordinary text label, so a pointer taken earlier stays
    // valid and the child count stays at 3.
    EXPECT_EQ(made->getBitmapText(), label);
    EXPECT_EQ(label->text(), "345");
    EXPECT_EQ(made->numChildren(), 3u);
}

TEST_F(ButtonFixture, ImageFilesAreShownAtTheGivenSizes) {
    // Has to come before the picture is written, so that the name "button.png" is looked up in the
    // temporary directory.
    app.useTemporaryResources();
    fixtures::writePng(app.temporaryDirectory() / "button.png", 8, 8, fixtures::solid(255, 0, 0));
    // Calls the constructor directly, as the fixture's helper would add a position and ready-made
    // images. The 8 x 8 file is stretched to 44 x 30.
    const auto made = GVUI::newButton(Table::of({{"defaultSrc", "button.png"},
                                                 {"defaultX", 44},
                                                 {"defaultY", 30},
                                                 {"overSrc", "button.png"},
                                                 {"overX", 44},
                                                 {"overY", 30}}));
    ASSERT_NE(made->defaultImage(), nullptr);
    EXPECT_EQ(made->defaultImage()->width(), 44);
    EXPECT_EQ(made->overImage()->height(), 30);
    EXPECT_EQ(made->child(1), made->defaultImage());
    EXPECT_FALSE(made->overImage()->isVisible());
}

TEST(GVUILabel, ALabelPlacesItsTextAndShadowAndColoursOnlyTheText) {
    testing_support::TestApp app;
    // newLabel() returns a general group, so the cast is needed to reach the text and shadow. It
    // succeeds here because bounds were given.
    auto label = std::dynamic_pointer_cast<gv::TextLabel>(
        GVUI::newLabel(Table::of({{"bounds", Table::list({0, 0, 0, 0})},
                                  {"text", "More Games"},
                                  {"shadow", true},
                                  {"shadowOffSetY", -1}})));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->numChildren(), 2u);
    // The shadow is the first child, so it is drawn beneath the text.
    EXPECT_EQ(label->child(1), label->shadow());
    EXPECT_EQ(label->text()->x(), 0);
    EXPECT_EQ(label->text()->y(), 0);
    EXPECT_EQ(label->shadow()->y(), -1);
    EXPECT_EQ(label->shadow()->colour().a, 128);
    EXPECT_EQ(label->text()->fontSize(), 20);

    // Components left out become 255, so blue and alpha are full. The shadow must keep its black.
    label->setTextColor(10, 20, std::nullopt, std::nullopt);
    const auto colour = label->text()->colour();
    EXPECT_EQ((std::vector<double>{colour.r, colour.g, colour.b, colour.a}),
              (std::vector<double>{10, 20, 255, 255}));
    EXPECT_EQ(label->shadow()->colour().r, 0);

    label->setText("Games");
    EXPECT_EQ(label->text()->text(), "Games");
    EXPECT_EQ(label->shadow()->text(), "Games");
    // An absent text leaves the old one in place instead of clearing the label.
    label->setText(std::nullopt);
    EXPECT_EQ(label->text()->text(), "Games");

    // Without bounds: an empty group.
    const auto empty = GVUI::newLabel(Table::of({{"text", "x"}}));
    EXPECT_EQ(empty->numChildren(), 0u);
    EXPECT_EQ(std::dynamic_pointer_cast<gv::TextLabel>(empty), nullptr);
}

TEST(GVUIParagraph, WordsFillLinesUpToTheLimit) {
    struct Case {
        const char* what;
        std::string text;
        double limit;
        std::vector<std::string> lines;
    };
    // Each word is stored with a space after it. With a limit of 8, "abc def " is full and "ghijk"
    // moves to the next line. A first word longer than the limit is not split: it leaves an empty
    // line and takes the next. A line break standing between spaces ends the line and is not kept
    // as text.
    const Case cases[] = {
        {"two lines", "abc def ghijk", 8, {"abc def ", "ghijk "}},
        {"a first word beyond the limit", "abcdefghij xy", 8, {"", "abcdefghij ", "xy "}},
        {"a line break word", "ab \n cd", 8, {"ab ", "cd "}},
        {"two spaces make an empty word", "ab  cd", 20, {"ab  cd "}},
        {"a leading space is dropped", " ab", 20, {"ab "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        const auto paragraph = GVUI::newParagraph(c.text, c.limit, 10);
        // Stops the case if the counts differ, because the loop below asks for children by number.
        ASSERT_EQ(paragraph->numChildren(), c.lines.size());
        std::string joined;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const auto line = std::dynamic_pointer_cast<platform::Text>(paragraph->child(i + 1));
            EXPECT_EQ(line->text(), c.lines[i]);
            // The first baseline step is already applied to the first line: at size 10, lines sit
            // at 10, 20 and 30.
            EXPECT_EQ(line->y(), 10.0 * static_cast<double>(i + 1));
            joined += c.lines[i];
        }
        // The property holds the laid-out lines joined together, with their trailing spaces, and
        // not the text as it was passed in.
        EXPECT_EQ(paragraph->property("text"), Value(joined));
    }
}

TEST(GVUIParagraph, OptionsAlignAndColourTheLines) {
    testing_support::TestApp app;
    auto options = Table::of({{"size", 12},
                              {"lineHeight", 1.5},
                              {"align", "right"},
                              {"textColor", Table::list({10, 20, 30})}});
    // A limit of 3 holds one word, so the two words are certain to make two lines.
    const auto paragraph = GVUI::newParagraph("one two", 3, options);
    ASSERT_EQ(paragraph->numChildren(), 2u);
    const auto second = std::dynamic_pointer_cast<platform::Text>(paragraph->child(2));
    // Second line, size 12, line height 1.5: 2 * 12 * 1.5 = 36.
    EXPECT_EQ(second->y(), 36);
    EXPECT_EQ(second->x(), 0);
    // Anchored by its right end.
    EXPECT_NEAR(second->contentBounds().xMax, 0, 1e-9);
    EXPECT_EQ(second->colour().g, 20);
    // The constructor adds "color" to the caller's table, with the value of "textColor".
    EXPECT_EQ(options->get("color"), options->get("textColor"));
}

TEST(GVUIImageAllRect, EachDeviceFamilyGetsItsPicture) {
    struct Case {
        const char* what;
        TablePtr devices;
        const char* file;
        double scale;
    };
    // The scales match the larger of the two ratios, so the picture covers the 480 x 320 area: 320
    // / 540 for Android, against 480 / 960, and 480 / 1024 for the iPad, against 320 / 768. The
    // first case sets both device flags to show that Android takes precedence.
    const Case cases[] = {
        {"Android", Table::of({{"android", true}, {"iPad", true}}), "bg_960x540.png",
         0.5925925925925926},
        {"iPad", Table::of({{"iPad", true}}), "bg_1024x768.png", 0.46875},
        {"elsewhere", Table::make(), "bg.png", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        app.useTemporaryResources();
        // Writes just the file expected for this device, so choosing another name would find no
        // picture. Its real size of 16 x 9 plays no part in the expected scale.
        fixtures::writePng(app.temporaryDirectory() / c.file, 16, 9, fixtures::solid(0, 0, 255));
        // The device flags and the centre are read from globals, so they must be in place before
        // the call.
        gv::setGlobal("platform", c.devices);
        gv::setGlobal("centerX", 240);
        gv::setGlobal("centerY", 160);
        const auto image = GVUI::newImageAllRect(nullptr, "bg.png", 480, 320);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->xScale(), c.scale);
        EXPECT_EQ(image->x(), 240);
        EXPECT_EQ(image->y(), 160);
        // Without a device-specific picture the image is sized to the given width instead of being
        // scaled.
        if (c.scale == 1) {
            EXPECT_EQ(image->width(), 480);
        }
    }
}

TEST(GVUIModule, LoadingInstallsTheConstructorsBesideThePlatformsOwn) {
    testing_support::TestApp app;
    const auto module = platform::requireAs<GVUI>("gvkit.GVUI");
    EXPECT_EQ(gv::global<GVUI>("GVUI"), module);
    auto& constructors = app.runtime().service<platform::DisplayConstructors>();
    for (const char* name :
         {"newGroup", "newRect", "newButton", "newLabel", "newParagraph", "newImageAllRect"}) {
        EXPECT_NE(constructors.find(name), nullptr) << name;
    }
    // Calls the registered function as a script would, with an argument list, and so checks that
    // its result wraps a real button.
    const Value made = (*constructors.find("newButton"))(
        {Table::of({{"defaultSrc", Value(platform::display::newRect(nullptr, 0, 0, 10, 10))},
                    {"overSrc", Value(platform::display::newRect(nullptr, 0, 0, 10, 10))}})});
    EXPECT_NE(made.toObject<ImageButton>(), nullptr);

    // The second argument is the name of the global to create, the first the font stored in it.
    GVUI::registerGlobalFont("cartonsix", "defaultFont");
    EXPECT_EQ(gv::globals()->get("defaultFont"), Value("cartonsix"));
}

TEST(GVUIModule, GlyphworkTakesTheSpacingOfItsFontForTheScreen) {
    testing_support::TestApp app;
    gv::setGlobal("configGlyphwork", Table::of({{"digits", Table::of({{"charSpacing", 1},
                                                                      {"spaceWidth", 6},
                                                                      {"charSpacing2x", 2},
                                                                      {"spaceWidth2x", 12}})}}));
    // The test screen starts at high resolution, so the entries ending in 2x apply. With the scale
    // of 0.5 a spacing of 2 comes to 1 unit, the same as on the low-resolution screen.
    const auto high = GVUI::createGlyphwork("digits", 5, 6, "42");
    EXPECT_EQ(high->charSpacing(), 2);
    EXPECT_EQ(high->spaceWidth(), 12);
    EXPECT_EQ(high->xScale(), 0.5);
    EXPECT_EQ(high->x(), 5);
    app.setOutputSize(480, 320);
    const auto low = GVUI::createGlyphwork("digits", 0, 0, "42");
    EXPECT_EQ(low->charSpacing(), 1);
    EXPECT_EQ(low->xScale(), 1);
    // A font without a configuration entry gets no spacing at all, rather than 0.
    EXPECT_EQ(GVUI::createGlyphwork("other", 0, 0, "1")->charSpacing(), std::nullopt);
}
