// Styled buttons, state buttons and headers of GVStyle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleFixture.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/StateButton.hpp"
#include "platform/core/Errors.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using style_fixtures::StyleFixture;
using testing::ThrowsMessage;

namespace {

// Configures the default style sheet with button, text and header styles. The tables stay members
// so that tests can see what the style module writes back into them.
struct ButtonStyles : StyleFixture {
    // Style 1 is the one used when the options name none. Its width of 10 differs from its frame's
    // width on purpose, to show which of the two wins. "badge" uses a trimmed frame, and "plain"
    // has no sheet and must bring its own size.
    TablePtr buttons = Table::of({
        {1, Table::of({{"imageSheet", kSheetImage},
                       {"sheetInfo", kSheetInfo},
                       {"defaultImage", "button"},
                       {"overImage", "buttonOver"},
                       {"width", 10},
                       {"fontSize", 12},
                       {"labelColor", Table::list({255, 255, 255, 255})}})},
        {"badge", Table::of({{"imageSheet", kSheetImage},
                             {"sheetInfo", kSheetInfo},
                             {"defaultImage", "badge"},
                             {"overImage", "badge"}})},
        {"plain", Table::of({{"width", 60},
                             {"height", 20},
                             {"defaultColor", Table::list({200, 0, 0, 255})},
                             {"overColor", Table::list({100, 0, 0, 255})},
                             {"labelReferencePoint", "centerLeft"},
                             {"xOffset", -25},
                             {"emboss", true}})},
    });
    TablePtr texts = Table::of({{"title", Table::of({{"size", 14}})}});
    // "top" is complete. The others lack an image, lack a text, or name a frame that the sheet
    // does not have.
    TablePtr headers = Table::of({
        {"top", Table::of({{"image", frame("header")}, {"text", "title"}, {"yOffset", 4}})},
        {"noImage", Table::of({{"text", "title"}})},
        {"noText", Table::of({{"image", frame("header")}})},
        {"brokenImage", Table::of({{"image", frame("nope")}, {"text", "title"}})},
    });

    // The sheet is handed over as a table here, so no file needs to be written first.
    ButtonStyles() {
        style->configureDefaultStyleSheet(
            Table::of({{"buttons", buttons}, {"text", texts}, {"header", headers}}));
    }
};

}  // namespace

TEST_F(ButtonStyles, ButtonParametersTakeASheetsFrameSizeOrTheStylesSize) {
    const auto sheetParams = style->getButtonParamsForStyle(1);
    EXPECT_TRUE(sheetParams->get("sheet").toObject<platform::ImageSheet>());
    // The style's frame names are turned into the sheet's frame indexes: "button" is 2 and
    // "buttonOver" is 3.
    EXPECT_EQ(sheetParams->get("defaultIndex"), Value(2));
    EXPECT_EQ(sheetParams->get("overIndex"), Value(3));
    // The frame's size, not the style's width of 10.
    EXPECT_EQ(sheetParams->get("width"), Value(32));
    EXPECT_EQ(sheetParams->get("height"), Value(16));
    EXPECT_EQ(sheetParams->get("fontSize"), Value(12));
    // A trimmed frame gives its untrimmed size.
    EXPECT_EQ(style->getButtonParamsForStyle("badge")->get("width"), Value(40));

    const auto plain = style->getButtonParamsForStyle("plain");
    // Without a sheet there is nothing to index, so these keys must be absent, not present with
    // some default.
    for (const char* absent : {"sheet", "defaultIndex", "overIndex"})
        EXPECT_FALSE(plain->has(absent));
    EXPECT_EQ(plain->get("width"), Value(60));
    EXPECT_EQ(plain->get("height"), Value(20));
    EXPECT_EQ(plain->get("emboss"), Value(true));
    // Two calls give two distinct tables, so changing one result does not alter the next.
    EXPECT_NE(style->getButtonParamsForStyle("plain"), plain);
}

TEST_F(ButtonStyles, AButtonWithoutOptionsIsStyleOneAtTheCentre) {
    const auto options = Table::make();
    const auto button = style->newButton(options);
    EXPECT_EQ(button->id(), "bt");
    EXPECT_EQ(button->getLabel(), "");
    // With no position given, the button goes to the middle of the 480 x 320 content area.
    EXPECT_EQ(button->x(), 240);
    EXPECT_EQ(button->y(), 160);
    EXPECT_NEAR(button->contentWidth(), 32, 1e-9);
    // The anchor that was settled on is written back into the caller's options.
    EXPECT_EQ(options->get("labelReferencePoint"), Value("center"));
}

TEST_F(ButtonStyles, TheLabelsAnchorIsTheCallersElseTheStylesElseTheCentre) {
    struct Case {
        const char* what;
        Value styleId;
        Value given;
        platform::ReferencePoint anchor;
    };
    // A nil value stands for a caller who gives no anchor. The last case uses style 1, which has
    // none either and so falls through to the centre.
    const Case cases[] = {
        {"the caller's wins", "plain", "centerRight", platform::ReferencePoint::CenterRight},
        {"else the style's", "plain", Value(), platform::ReferencePoint::CenterLeft},
        {"else the centre", 1, Value(), platform::ReferencePoint::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto button = style->newButton(
            Table::of({{"style", c.styleId}, {"label", "Go"}, {"labelReferencePoint", c.given}}));
        const auto& label = button->label();
        // keptAnchor is empty when no anchor has been kept, which counts here as the centre.
        EXPECT_EQ(label->keptAnchor().value_or(platform::ReferencePoint::Center), c.anchor);
        // The label stays where the push button put it.
        EXPECT_EQ(label->x(), c.styleId == Value("plain") ? -25 : 0);
    }
}

TEST_F(ButtonStyles, AButtonCallsItsListenersWhenTapped) {
    std::vector<std::string> calls;
    const auto listener = [&](const char* name) {
        // The name is captured by value because the parameter is gone by the time of the tap; the
        // log is captured by reference so that both listeners add to the same one.
        return Value(gv::makeFunction([&calls, name](const gv::Args&) {
            calls.push_back(name);
            return Value(true);
        }));
    };
    style->newButton(Table::of({{"style", "plain"},
                                {"x", 100},
                                {"y", 100},
                                {"onPress", listener("press")},
                                {"onRelease", listener("release")}}));
    // The returned pointer was dropped, yet the tap still reaches the button. One tap gives a
    // press followed by a release.
    app.tap(100, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(ButtonStyles, AStateButtonHoldsOnePushButtonPerStateAndTheCallersOptionsHoldTheRecords) {
    const auto off = Table::of({{"style", "plain"}, {"label", "off"}, {"state", false}});
    // Names no style, so the defaults fill one in, which is checked further down.
    const auto on = Table::of({{"label", "on"}, {"state", true}});
    const auto options = Table::of(
        {{"states", Table::list({off, on})}, {"initialState", true}, {"x", 50}, {"y", 60}});
    const auto button = style->newStateButton(options);
    // The initial state true is looked up as a name and found at the second entry.
    EXPECT_EQ(button->currentStateIndex(), std::optional<std::size_t>(2));
    EXPECT_EQ(button->currentState(), Value(true));
    EXPECT_FALSE(button->buttons()[0]->isVisible());
    EXPECT_TRUE(button->buttons()[1]->isVisible());
    EXPECT_EQ(button->x(), 50);
    // The entries passed in hold the button defaults; the options now hold the records.
    EXPECT_EQ(on->get("id"), Value("bt"));
    EXPECT_EQ(on->get("style"), Value(1));
    const auto records = options->table("states");
    ASSERT_EQ(records->length(), 2u);
    // The record is a new table, while the entry passed in stays a separate one. The record
    // carries what the style adds, such as the width of 60 from "plain".
    EXPECT_NE(records->table(1), off);
    EXPECT_EQ(records->table(1)->get("width"), Value(60));
    EXPECT_EQ(records->table(2)->get("label"), Value("on"));
    EXPECT_TRUE(records->table(2)->get("sheet").isObject());
    // The list also maps state names to indexes, so false leads to the first record.
    EXPECT_EQ(records->get(false), Value(1));
    EXPECT_EQ(button->buttons()[0]->getLabel(), "off");
}

TEST_F(ButtonStyles, AHeaderCentresItsTitleOverItsBackground) {
    const auto header = style->newHeader(Table::of({{"style", "top"}, {"label", "Scores"}}));
    EXPECT_EQ(header->x(), 240);
    EXPECT_EQ(header->y(), 0);  // the top of the screen
    // The header is centred on y 0, so its upper part reaches 16 units above the screen.
    EXPECT_NEAR(header->contentBounds().yMin, -16, 1e-9);
    EXPECT_EQ(header->title()->get("text"), Value("Scores"));
    // The style gave no xOffset; making the header wrote the default of 0 into the style's table.
    EXPECT_EQ(headers->table("top")->get("xOffset"), Value(0));
    // The style's yOffset of 4 moves the title relative to the background's centre.
    EXPECT_NEAR(header->title()->y() - header->background()->y(), 4, 1e-9);
    header->setText("Best");
    EXPECT_EQ(header->title()->get("text"), Value("Best"));
}

TEST_F(ButtonStyles, AHeaderNeedsAnImageAndATextThatMakeSomething) {
    struct Case {
        const char* id;
        std::string error;
    };
    // A missing part gives a one-line error. A part that is named but cannot be made gives two
    // lines: what the header was looking for, then the cause reported by newImage. The image is
    // checked before the text, so a style with neither reports the image.
    const Case cases[] = {
        {"noImage", "ERROR : GVStyle : newHeader - the header style has no image"},
        {"noText", "ERROR : GVStyle : newHeader - the header style has no text"},
        {"brokenImage",
         "ERROR : GVStyle : newHeader - Cant find header background image\n"
         "ERROR : GVStyle : newImage - cant find image nope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_THAT(
            [&] {
                style->newHeader(Table::of({{"style", c.id}}));
            },
            ThrowsMessage<gv::AssertionError>(c.error));
    }
    // The default style names neither.
    EXPECT_THAT([&] { style->newHeader(Table::make()); },
                ThrowsMessage<gv::AssertionError>(
                    "ERROR : GVStyle : newHeader - the header style has no image"));
}
