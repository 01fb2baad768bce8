/*
 * Tests push buttons by sending touches through a TestApp and reading the button's look, its label
 * and the callbacks it made. ButtonWorld supplies an image sheet, a button with a fixed place and
 * size, and recorders that write each callback as one line in `calls`. A press takes the focus of
 * its touch, so the button follows that touch outside its own area until it ends or another object
 * takes the focus over. The last tests leave out the sheet or ask it for frames it does not have.
 */
#include "platform/widget/PushButton.hpp"

#include <gtest/gtest.h>

#include "../display/Fixtures.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/widget/WidgetLibrary.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

struct ButtonWorld {
    TestApp app;
    ImageSheetPtr sheet;
    // One line per callback: the recorder's name, then the event's phase. onPress gives "press
    // began", while onEvent gives "event press", since its events name the phase differently.
    std::vector<std::string> calls;

    ButtonWorld() {
        const auto sheetTable =
            gv::json::decode(fixtures::fourColourDescriptor())->asTable()->table("sheet");
        // A single black pixel stands for the picture; the frames come from the decoded
        // descriptor, and these tests look at sizes and visibility, not at colours from the sheet.
        sheet =
            ImageSheet::fromTable(Bitmap::fromPixels(1, 1, {0, 0, 0, 255}), sheetTable, nullptr);
    }
    // The function keeps a pointer to this world and appends to `calls`, so the world has to
    // outlive the button's use of it. Without a `result` the callback answers nil.
    gv::FunctionPtr recorder(const std::string& name, gv::Value result = {}) {
        return gv::makeFunction([this, name, result](const gv::Args& args) {
            calls.push_back(name + " " + args[0].asTable()->stringOr("phase", ""));
            return result;
        });
    }
    std::shared_ptr<PushButton> button(gv::TablePtr extra = nullptr) {
        auto options = gv::Table::of({{"sheet", gv::Value(sheet)},
                                      {"defaultIndex", 1},
                                      {"overIndex", 4},
                                      {"width", 64},
                                      {"height", 32},
                                      {"label", 25},
                                      {"id", "btPlay"},
                                      {"onPress", recorder("press")},
                                      {"onRelease", recorder("release")}});
        if (extra) {
            // Applied after the defaults, so an entry with the same key wins: {"defaultIndex", 99}
            // replaces the 1 above.
            for (const auto& [k, v] : extra->entries()) options->set(k, v);
        }
        auto made = WidgetLibrary::newButton(options);
        made->setPosition(100, 100);  // spans 68..132 x 84..116
        return made;
    }
};

}  // namespace

TEST(PushButton, MadeFromTwoSheetFramesAtTheGivenSizeWithItsLabel) {
    ButtonWorld w;
    auto b = w.button();
    EXPECT_EQ(b->id(), "btPlay");
    EXPECT_EQ(b->getLabel(), "25");  // a number label shows its number
    EXPECT_EQ(b->width(), 64);
    EXPECT_EQ(b->height(), 32);
    EXPECT_TRUE(b->defaultLook()->isVisible());
    EXPECT_FALSE(b->overLook()->isVisible());
    // The over frame is trimmed: it keeps its place in the untrimmed picture, scaled to the size.
    EXPECT_EQ(b->overLook()->width(), 64);
    // No parent was given, so the button stands directly on the stage.
    EXPECT_EQ(b->parent(), display::stageGroup());
    b->setLabel("Play");
    EXPECT_EQ(b->label()->text(), "Play");
    // Writing the field works like setLabel(): it changes the label that is shown.
    b->set("label", "Again");
    EXPECT_EQ(b->getLabel(), "Again");
}

TEST(PushButton, PressShowsTheOverLookAndAReleaseInsideCallsBack) {
    ButtonWorld w;
    auto b = w.button();
    EXPECT_TRUE(w.app.touch(1, "began", 100, 100));
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(b->overLook()->isVisible());
    // The focus belongs to touch 1 alone. It is what brings the move to x = 200 below to the
    // button, although its right edge is at 132.
    EXPECT_EQ(w.app.stage().touches().focus(1), b);
    w.app.touch(1, "moved", 200, 100);  // slid off: the rest look, the touch still its own
    EXPECT_FALSE(b->overLook()->isVisible());
    w.app.touch(1, "moved", 132, 116);  // back on, at the very corner
    EXPECT_TRUE(b->overLook()->isVisible());
    EXPECT_TRUE(w.app.touch(1, "ended", 132, 116));
    EXPECT_FALSE(b->isPressed());
    // Sliding off and back on calls nothing, and the release counts because it ends inside.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"press began", "release ended"}));
}

TEST(PushButton, AReleaseOutsideCallsNothing) {
    ButtonWorld w;
    auto b = w.button();
    w.app.touch(1, "began", 100, 100);
    // Well past the right edge at 132: the press is over and the rest look returns, but onRelease
    // stays silent.
    w.app.touch(1, "ended", 300, 100);
    EXPECT_EQ(w.calls, std::vector<std::string>{"press began"});
    EXPECT_TRUE(b->defaultLook()->isVisible());
}

TEST(PushButton, CallbacksAreReadFromTheButtonsFieldsAtEachTouch) {
    ButtonWorld w;
    auto b = w.button(gv::Table::of({{"onEvent", w.recorder("event")}}));
    // A nil takes the callback away after the button was made, so no "release ended" line appears
    // below.
    b->set("onRelease", gv::Value());
    b->set("onPress", w.recorder("new press"));
    w.app.tap(100, 100);
    // At the press the replaced onPress runs before onEvent; at the release just onEvent is left
    // to hear it.
    EXPECT_EQ(w.calls,
              (std::vector<std::string>{"new press began", "event press", "event release"}));
}

TEST(PushButton, AScrollingContainerBeneathCanTakeAMoveOverAndTheButtonLetsGo) {
    ButtonWorld w;
    // Made before the button, so it lies beneath it while covering the whole stage.
    auto panel = display::newRect(nullptr, 0, 0, 480, 320);
    auto b = w.button();
    std::vector<std::string> panelHeard;
    panel->addEventListener("touch", gv::makeFunction([&](const gv::Args& args) {
                                const auto e = args[0].asTable();
                                panelHeard.push_back(e->stringOr("phase", ""));
                                if (e->stringOr("phase", "") == "moved") {
                                    // Moving the focus of touch 1 to the panel takes it from the
                                    // button, which hears "cancelled" and drops its pressed state.
                                    w.app.stage().touches().setFocus(panel, 1);
                                    return gv::Value(true);
                                }
                                return gv::Value();
                            }));
    w.app.touch(1, "began", 100, 100);
    w.app.touch(1, "moved", 110, 100);
    EXPECT_FALSE(b->isPressed());  // it heard "cancelled"
    w.app.touch(1, "ended", 100, 100);
    // The touch ends at the button's centre, yet there is no release: the button had already lost
    // the touch.
    EXPECT_EQ(w.calls, std::vector<std::string>{"press began"});
    // "began" is missing because the button kept it. The move got through to the panel beneath,
    // and "ended" came to it as the new holder of the focus.
    EXPECT_EQ(panelHeard, (std::vector<std::string>{"moved", "ended"}));
}

TEST(PushButton, DrawnButtonsAndLabelColoursWithoutASheet) {
    TestApp app;
    auto b = WidgetLibrary::newButton(gv::Table::of(
        {{"width", 80},
         {"height", 30},
         {"label", "OK"},
         {"labelColor", gv::Table::of({{"default", gv::Table::list({0, 0, 0, 255})},
                                       {"over", gv::Table::list({157, 90, 0, 255})}})},
         {"xOffset", 2},
         {"yOffset", -5}}));
    EXPECT_EQ(b->width(), 80);
    EXPECT_EQ(b->label()->x(), 2);
    // The offsets are read back as the label's own position inside the button.
    EXPECT_EQ(b->label()->y(), -5);
    EXPECT_EQ(b->label()->colour(), (Colour{0, 0, 0, 255}));
    app.touch(1, "began", 0, 0);
    // The "over" colour lasts as long as the press; the release below brings the default back.
    EXPECT_EQ(b->label()->colour(), (Colour{157, 90, 0, 255}));
    app.touch(1, "ended", 0, 0);
    EXPECT_EQ(b->label()->colour(), (Colour{0, 0, 0, 255}));
}

TEST(PushButton, ASheetWithoutTheFramesGivesAnEmptyLook) {
    ButtonWorld w;
    // The sheet has no frames with these numbers. The button is still made, with null looks, so
    // code that uses a look has to allow for null.
    auto b = w.button(gv::Table::of({{"defaultIndex", 99}, {"overIndex", 98}}));
    EXPECT_EQ(b->defaultLook(), nullptr);
    EXPECT_EQ(b->overLook(), nullptr);
    w.app.tap(100, 100);  // the label alone is no target; nothing breaks
}
