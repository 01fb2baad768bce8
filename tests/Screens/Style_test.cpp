/*
 * Checks the shared builders for buttons, toggles and the coins holder, whose look comes from
 * default options completed by the caller's. StyleWorld loads the screen dimensions and the style
 * module and makes an empty group to build into, and its pauseButton gives a fresh table of valid
 * options that a test can change. A builder puts its object into the given group and reads sizes
 * from the sheet descriptor. Bad options raise an assertion error, which errorOf turns into text
 * for comparison. The expected positions come from the screen globals, so they follow the screen
 * in use.
 */
#include "Screens/Style.hpp"

#include <gtest/gtest.h>

#include "Constants.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;
using zorvane::Style;

namespace {

// Module paths of sheet descriptors. Such a path can be given to addButton directly as sheetInfo,
// in place of the loaded table.
const char* const kPauseInfo = "assets.ScreenGame.Pause-sheet";
const char* const kHomeInfo = "assets.ScreenHome.home";

struct StyleWorld {
    testing_support::TestApp app;
    std::shared_ptr<Style> style;
    platform::GroupPtr parent;

    // The dimensions module is loaded before the style, so the screen values are set by the time a
    // builder or a test reads them.
    StyleWorld() {
        platform::require("gvkit.GVScreenDimensions");
        style = platform::requireAs<Style>("Screens.Style");
        parent = platform::display::newGroup();
    }
    // A missing global gives -1, which makes a comparison fail instead of passing by chance at 0.
    double global(const char* name) const { return gv::globals()->numberOr(name, -1); }

    // The options of a button of the pause atlas, completed by the caller's extras.
    gv::TablePtr pauseButton(std::initializer_list<Table::Entry> extra = {}) {
        // Each call builds a new table. That matters because addButton writes its defaults into
        // the table it is given, and a shared one would carry them into the next button.
        auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
        const auto [sheet, info] = util->newImageSheet(
            Value(std::string(zorvane::gameResourcesFolder) + "Pause-sheet.png"),
            Value(kPauseInfo));
        auto options = Table::of({{"imageSheet", sheet},
                                  {"sheetInfo", info},
                                  {"defaultImage", "button_exit"},
                                  {"overImage", "button_exit_down"}});
        // Set last, so an extra replaces the value above it: a defaultImage of button_resume
        // leaves overImage at button_exit_down.
        for (const auto& [k, v] : extra) options->set(k, v);
        return options;
    }
};

// Gives an empty string when the action finishes without an error. Exceptions of another kind are
// not caught here and fail the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const gv::AssertionError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Style, AButtonTakesTheSizeOfItsDefaultFrameAndSitsAtItsCentre) {
    struct Case {
        const char* sheetInfo;
        const char* defaultImage;
        const char* overImage;
        double width, height;
    };
    // A trimmed frame gives its untrimmed size: the pressed play button is 173 x 84 in 177 x 90.
    const Case cases[] = {
        {kPauseInfo, "button_exit", "button_exit_down", 126, 65},
        {kHomeInfo, "button_play_down", "button_play_up", 177, 90},
        {kHomeInfo, "button_more_up", "button_more_down", 97, 77},
    };
    for (const auto& c : cases) {
        // A new world for each case, so no earlier button is left in the parent group.
        StyleWorld w;
        auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
        // The picture must belong to the descriptor, so it is chosen by the same path that the
        // button gets as its sheetInfo.
        const auto folder = std::string(c.sheetInfo) == kHomeInfo
                                ? std::string(zorvane::homeScreenResourcesFolder) + "home.png"
                                : std::string(zorvane::gameResourcesFolder) + "Pause-sheet.png";
        const auto [sheet, info] = util->newImageSheet(Value(folder), Value(c.sheetInfo));
        auto button = w.style->addButton(w.parent, Table::of({{"imageSheet", sheet},
                                                              {"sheetInfo", c.sheetInfo},
                                                              {"defaultImage", c.defaultImage},
                                                              {"overImage", c.overImage},
                                                              {"x", 100},
                                                              {"y", 60}}));
        EXPECT_EQ(button->parent(), w.parent) << c.defaultImage;
        // The bounds are in screen coordinates, so they test both the size and the place. For the
        // pressed play button a trimmed size would give 173 here instead of 177.
        const auto box = button->contentBounds();
        EXPECT_DOUBLE_EQ(box.width(), c.width) << c.defaultImage;
        EXPECT_DOUBLE_EQ(box.height(), c.height) << c.defaultImage;
        EXPECT_DOUBLE_EQ(box.centre().x, 100) << c.defaultImage;
        EXPECT_DOUBLE_EQ(box.centre().y, 60) << c.defaultImage;
        // The pressed look is asserted first because the next line reads through it. It takes the
        // width of the default frame, so the button does not change size under the finger.
        ASSERT_TRUE(button->overLook()) << c.defaultImage;
        EXPECT_DOUBLE_EQ(button->overLook()->contentBounds().width(), c.width);
    }
}

TEST(Style, TheCallersOptionsAreCompletedInPlaceAndTheButtonCentredOnTheScreen) {
    StyleWorld w;
    auto options = w.pauseButton();
    auto button = w.style->addButton(w.parent, options);
    // The values are read from the caller's own table after the call: the defaults were written
    // into it and not into a copy.
    EXPECT_EQ(options->get("id"), Value("bt"));
    EXPECT_EQ(options->get("font"), Value("cartonsix"));
    EXPECT_EQ(options->get("fontSize"), Value(25));
    EXPECT_EQ(options->get("xOffset"), Value(2));
    EXPECT_EQ(options->get("yOffset"), Value(-5));
    EXPECT_EQ(options->get("label"), Value(""));
    EXPECT_EQ(options->get("emboss"), Value(false));
    EXPECT_EQ(button->id(), "bt");
    EXPECT_DOUBLE_EQ(button->x(), w.global("centerX"));
    EXPECT_DOUBLE_EQ(button->y(), w.global("centerY"));
    // The label sits 2 to the right of and 5 above the centre, black at rest.
    EXPECT_DOUBLE_EQ(button->label()->x(), 2);
    // The y axis points down, so a yOffset of -5 lifts the label.
    EXPECT_DOUBLE_EQ(button->label()->y(), -5);
    EXPECT_EQ(button->label()->colour(), (platform::Colour{0, 0, 0, 255}));
}

TEST(Style, ALabelGivenAsANumberShowsItAndTheButtonRunsItsCallbacks) {
    StyleWorld w;
    int presses = 0;
    int releases = 0;
    auto button = w.style->addButton(
        w.parent,
        w.pauseButton({{"label", 12},
                       {"x", 200},
                       {"y", 150},
                       {"onPress", gv::makeProcedure([&](const gv::Args&) { ++presses; })},
                       {"onRelease", gv::makeProcedure([&](const gv::Args&) { ++releases; })}}));
    EXPECT_EQ(button->getLabel(), "12");
    // The point is the button's centre. The press and the release are sent apart so that the
    // pressed colour can be looked at in between.
    EXPECT_TRUE(w.app.touch(1, "began", 200, 150));
    EXPECT_EQ(button->label()->colour(), (platform::Colour{157, 90, 0, 255}));
    EXPECT_TRUE(w.app.touch(1, "ended", 200, 150));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST(Style, ASheetInfoThatIsNeitherADescriptorNorAPathStopsTheButton) {
    // Each value is paired with the type name that the message must contain. A table and a string
    // are the two kinds accepted.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "nil"},
        {Value(5), "number"},
        {Value(true), "boolean"},
        {Value(gv::makeProcedure([](const gv::Args&) {})), "function"},
    };
    for (const auto& [sheetInfo, kind] : cases) {
        StyleWorld w;
        auto options = w.pauseButton();
        options->set("sheetInfo", sheetInfo);
        EXPECT_EQ(errorOf([&] { w.style->addButton(w.parent, options); }),
                  std::string("Style : addButton - Incorrect sheetInfo (table or string "
                              "expected, got ") +
                      kind + " instead)!");
    }
}

TEST(Style, ADefaultFrameTheDescriptorLacksStopsTheButton) {
    StyleWorld w;
    // Frame names are matched with their case: the descriptor has button_exit, and the capital
    // letter makes this an unknown name.
    auto options = w.pauseButton({{"defaultImage", "Button_exit"}});
    EXPECT_NE(errorOf([&] { w.style->addButton(w.parent, options); }), "");
    // The failed call leaves no half-built button behind in the group.
    EXPECT_EQ(w.parent->numChildren(), 0u);
}

TEST(Style, AToggleShowsTheButtonOfItsStateAndNeverFlipsItself) {
    StyleWorld w;
    int onReleases = 0;
    auto onButton =
        w.pauseButton({{"onRelease", gv::makeProcedure([&](const gv::Args&) { ++onReleases; })}});
    // Neither button is given a place, and the toggle itself is made without isOn, so the defaults
    // apply: both buttons at the screen centre and the toggle on.
    auto toggle = w.style->addToggleButton(
        w.parent, Table::of({{"onButton", onButton},
                             {"offButton", w.pauseButton({{"defaultImage", "button_resume"}})},
                             {"x", 10},
                             {"y", 20}}));
    EXPECT_EQ(toggle->parent(), w.parent);
    EXPECT_EQ(toggle->isOn(), true);
    EXPECT_TRUE(toggle->onButton()->isVisible());
    EXPECT_FALSE(toggle->offButton()->isVisible());
    EXPECT_DOUBLE_EQ(toggle->x(), 10);
    EXPECT_DOUBLE_EQ(toggle->y(), 20);
    // Both buttons lie on the same spot of the toggle's own group.
    EXPECT_DOUBLE_EQ(toggle->onButton()->x(), toggle->offButton()->x());
    EXPECT_DOUBLE_EQ(toggle->onButton()->y(), toggle->offButton()->y());
    // This is a position inside the toggle's group. As the group stands at (10, 20), the button
    // appears on the screen 10 right of and 20 below the centre.
    EXPECT_DOUBLE_EQ(toggle->onButton()->x(), w.global("centerX"));

    // The bounds take the group's offset into account, which the button's own x and y do not, so
    // the tap lands on its visible centre.
    const auto centre = toggle->onButton()->contentBounds().centre();
    w.app.tap(centre.x, centre.y);
    EXPECT_EQ(onReleases, 1);
    // The tap ran the callback but left the state alone: whoever handles the release has to call
    // setIsOn.
    EXPECT_EQ(toggle->isOn(), true);

    // A repeated state changes nothing, not even a visibility set by someone else.
    toggle->onButton()->setVisible(false);
    // The toggle is already on, so the call returns without touching the buttons, and the one
    // hidden by hand stays hidden. Code that hides a button itself cannot bring it back by
    // repeating the state.
    toggle->setIsOn(true);
    EXPECT_FALSE(toggle->onButton()->isVisible());
    toggle->setIsOn(false);
    EXPECT_FALSE(toggle->onButton()->isVisible());
    EXPECT_TRUE(toggle->offButton()->isVisible());
    // The state can also be read by name, and this value must follow setIsOn.
    EXPECT_EQ(toggle->get("isOn"), Value(false));
}

TEST(Style, ANewToggleMadeOffShowsTheOffButtonOnly) {
    StyleWorld w;
    // The state given at creation must set the visibility from the start, without a later call to
    // setIsOn.
    auto toggle = w.style->addToggleButton(w.parent, Table::of({{"onButton", w.pauseButton()},
                                                                {"offButton", w.pauseButton()},
                                                                {"isOn", false}}));
    EXPECT_EQ(toggle->isOn(), false);
    EXPECT_FALSE(toggle->onButton()->isVisible());
    EXPECT_TRUE(toggle->offButton()->isVisible());
}

TEST(Style, AToggleWithoutAnOffButtonFallsBackToTheButtonDefaultsAndStops) {
    StyleWorld w;
    const auto message = errorOf([&] {
        w.style->addToggleButton(w.parent, Table::of({{"onButton", w.pauseButton()}}));
    });
    // The missing off button is built from the defaults alone. They hold no sheetInfo, so the
    // error is the one addButton gives for nil.
    EXPECT_EQ(message,
              "Style : addButton - Incorrect sheetInfo (table or string expected, got nil "
              "instead)!");
    // The defaults themselves were not given a descriptor on the way.
    EXPECT_TRUE(w.style->buttonDefaults()->get("sheetInfo").isNil());
}

TEST(Style, TheCoinsHolderHangsFromItsTopRightCornerAndItsNumberGrowsRightwards) {
    StyleWorld w;
    auto holder = w.style->addCoinsHolder(w.parent, Table::make());
    EXPECT_EQ(holder->parent(), w.parent);
    EXPECT_EQ(holder->text()->text(), "0");
    const auto box = holder->contentBounds();
    // The right edge hangs 5 units past the screen and the top lies 5 below its edge. With a right
    // edge at 480 the image spans 410 to 485.
    EXPECT_DOUBLE_EQ(box.xMax, w.global("screenRight") + 5);
    EXPECT_DOUBLE_EQ(box.yMin, w.global("screenTop") + 5);
    // The coins image is 75 x 34; the number's left edge is 1 right of its centre, its
    // vertical centre 2 below.
    const auto image = holder->image()->contentBounds();
    EXPECT_DOUBLE_EQ(image.width(), 75);
    EXPECT_DOUBLE_EQ(image.height(), 34);
    const auto text = holder->text()->contentBounds();
    // With that image the centre is at 447.5 and the number starts at 448.5, which leaves 31.5
    // units up to the edge of the screen.
    EXPECT_DOUBLE_EQ(text.xMin, image.centre().x + 1);
    EXPECT_DOUBLE_EQ(text.centre().y, image.centre().y + 2);
    EXPECT_EQ(holder->text()->colour(), (platform::Colour{255, 255, 255, 255}));
    EXPECT_DOUBLE_EQ(holder->text()->fontSize(), 18);

    holder->setValue(Value(123456));
    EXPECT_EQ(holder->text()->text(), "123456");
    const auto longer = holder->text()->contentBounds();
    // The left edge stays fixed, so extra digits extend the number to the right and do not move
    // its start.
    EXPECT_DOUBLE_EQ(longer.xMin, text.xMin);
    EXPECT_GT(longer.xMax, text.xMax);
    // The holder stays where it was.
    EXPECT_DOUBLE_EQ(holder->image()->contentBounds().xMin, image.xMin);
    EXPECT_DOUBLE_EQ(holder->image()->contentBounds().yMin, image.yMin);
}

// The holder hangs past the visible right edge; a number too long for what is left of the screen
// is drawn smaller from the same left edge, so every digit stays readable.
TEST(Style, ALongNumberInTheCoinsHolderStaysOnTheScreen) {
    StyleWorld w;
    auto holder = w.style->addCoinsHolder(w.parent, Table::make());
    // Taken from the initial "0", so the longer numbers are compared with the place of a short
    // one.
    const double left = holder->text()->contentBounds().xMin;
    for (const int coins : {1234, 1234567}) {
        SCOPED_TRACE(coins);
        holder->setValue(Value(coins));
        const auto text = holder->text()->contentBounds();
        EXPECT_DOUBLE_EQ(text.xMin, left);
        // From this left edge some 31.5 units remain, and a number too wide for them is scaled
        // down to fit. The lower limit of 20 makes sure it is not shrunk to nothing.
        EXPECT_LE(text.xMax, w.global("screenRight"));
        EXPECT_GT(text.width(), 20);
    }
    // A short number again is drawn at full size.
    holder->setValue(Value(5));
    // The scale is worked out anew for each value, so the shrinking for 1234567 does not stick to
    // the 5.
    EXPECT_DOUBLE_EQ(holder->text()->xScale(), 1);

    // Made with a long number, the holder keeps it on the screen from the start.
    auto rich = w.style->addCoinsHolder(w.parent, Table::of({{"value", 98765}}));
    // This number never went through setValue in the test, so the fitting has to happen during
    // creation too.
    EXPECT_LE(rich->text()->contentBounds().xMax, w.global("screenRight"));
}

TEST(Style, TheCoinsHolderTakesItsPlaceAndLookFromTheOptions) {
    StyleWorld w;
    // With referencePoint set to center, x and y give the middle of the holder and not its top
    // right corner, as the default does.
    auto holder = w.style->addCoinsHolder(
        w.parent, Table::of({{"value", 7},
                             {"x", 100},
                             {"y", 50},
                             {"referencePoint", "center"},
                             {"fontSize", 30},
                             {"fontColor", Table::list({10, 20, 30, 255})}}));
    EXPECT_EQ(holder->text()->text(), "7");
    EXPECT_DOUBLE_EQ(holder->text()->fontSize(), 30);
    EXPECT_EQ(holder->text()->colour(), (platform::Colour{10, 20, 30, 255}));
    // The bounds are those of the whole holder, image and number together, and they are centred on
    // the given point.
    const auto box = holder->contentBounds();
    EXPECT_DOUBLE_EQ(box.centre().x, 100);
    EXPECT_DOUBLE_EQ(box.centre().y, 50);
}
