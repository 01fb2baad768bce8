/*
 * Exercises style lookup and the text and image constructors that build on it, comparing results,
 * error messages and printed warnings with expected ones. A lookup first finds a sheet (passed in,
 * loaded from a module path, configured, or the global configGVStyle), then its section, "cell" or
 * "text", and then the style for an id. An id that is a table serves as the style itself, and a
 * function is called to build one. The style object remembers its default sheet, so the order of
 * configuring, setting the global and looking up matters in these tests. Bad ids and sheets throw
 * AssertionError, while a bad shadow style or a colour without an image only prints a warning.
 */
#include "gvkit/GVStyle.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StyleFixture.hpp"
#include "gvkit/GVText.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/ShadowText.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using style_fixtures::StyleFixture;
using testing::ThrowsMessage;

namespace {

// Expected messages add the name of the reporting operation to this prefix, so the tests also fix
// which operation reports a failure.
const std::string kError = "ERROR : GVStyle : ";

// Gives the text by which an error message refers to a sheet passed as a table. It has to be
// called with the very table handed to the lookup, not with an equal one.
std::string address(const TablePtr& table) {
    return Value(table).describe();
}

// The name a resolved cell style carries, or the error text.
std::string outcome(const std::function<TablePtr()>& lookup) {
    // Only AssertionError becomes text. An exception of another type leaves the helper and fails
    // the test instead of passing for a result.
    try {
        const auto found = lookup();
        return found ? found->stringOr("name", "(unnamed)") : "(none)";
    } catch (const gv::AssertionError& error) {
        return error.what();
    }
}

}  // namespace

// Runs one lookup per row and reduces it to a string, so that found styles and failures can share
// a single expected column.
TEST_F(StyleFixture, StyleIdsResolveInEveryFormOfSheet) {
    // The key "odd" is present but holds a text, which separates "found, but no table" from "not
    // found": the first is reported with its value, the second as nil.
    const auto cells = Table::of({{1, Table::of({{"name", "first"}})},
                                  {"big", Table::of({{"name", "big"}})},
                                  {"odd", "not a table"}});
    const auto sheet = Table::of({{"cell", cells}});
    // It has a "text" section but no "cell" section, so a cell lookup has to fail on the section
    // before the id is considered. Even an inline style, which needs nothing from the section,
    // gets that error.
    const auto withoutCells = Table::of({{"text", Table::make()}});
    const auto inlineStyle = Table::of({{"name", "inline"}});
    // Counts the runs of the good builder over the whole loop. The builder captures it by
    // reference, so it must outlive the cases.
    int built = 0;
    const Value builder(gv::makeFunction([&](const gv::Args&) {
        ++built;
        return Value(Table::of({{"name", "built"}}));
    }));
    // Kept in a variable because the expected message contains this function's own description,
    // which a second function could not be relied on to share.
    const Value badBuilder(gv::makeFunction([](const gv::Args&) { return Value("x"); }));

    // Says where the lookup gets its sheet. Given and Path both pass it as an argument; the others
    // leave the argument nil and depend on the default.
    enum class Sheet { Given, Path, Configured, ConfigGlobal, NoSheet };
    struct Case {
        const char* what;
        Sheet sheet;
        Value given;  // the sheet argument for Given and Path
        Value id;
        std::string expected;
    };
    // The rows with a missing key show that 2 and false are both looked up and reported as nil,
    // whereas a nil id is refused with a message of its own. For a path, "assets.Sheets.number"
    // loads but yields 3, and "assets.Sheets.missing" yields nil; both values appear in the
    // message.
    const Case cases[] = {
        {"a number key", Sheet::Given, sheet, 1, "first"},
        {"a text key", Sheet::Given, sheet, "big", "big"},
        {"an inline style", Sheet::Given, sheet, inlineStyle, "inline"},
        {"a builder", Sheet::Given, sheet, builder, "built"},
        {"a key that finds nothing", Sheet::Given, sheet, 2,
         kError + "getCellStyle - Style ID 2 gave rise to non-table style nil"},
        {"false is a key too", Sheet::Given, sheet, false,
         kError + "getCellStyle - Style ID false gave rise to non-table style nil"},
        {"a key that finds no table", Sheet::Given, sheet, "odd",
         kError + "getCellStyle - Style ID \"odd\" gave rise to non-table style \"not a table\""},
        {"no id", Sheet::Given, sheet, Value(),
         kError + "getCellStyle - Trying to apply a style with ID nil"},
        {"a builder that returns a text", Sheet::Given, sheet, badBuilder,
         kError + "getCellStyle - Style builder " + badBuilder.describe() +
             " returned \"x\" instead of a table!"},
        {"a sheet without the section", Sheet::Given, withoutCells, inlineStyle,
         kError + "getStyleSheet - style sheet " + address(withoutCells) +
             " has no field \"cell\""},
        {"a path", Sheet::Path, "assets.Sheets.cells", "big", "big"},
        {"a path, the default id", Sheet::Path, "assets.Sheets.cells", 1,
         kError + "getCellStyle - Style ID 1 gave rise to non-table style nil"},
        {"a path to a module that is no table", Sheet::Path, "assets.Sheets.number", 1,
         kError + "getStyleSheet - module path \"assets.Sheets.number\" returned 3 instead of a "
                  "table"},
        {"a path to nothing", Sheet::Path, "assets.Sheets.missing", 1,
         kError + "getStyleSheet - module path \"assets.Sheets.missing\" returned nil instead of "
                  "a table"},
        {"the configured sheet", Sheet::Configured, Value(), "big", "big"},
        {"the configured sheet without the section", Sheet::Configured, withoutCells, 1,
         kError + "getStyleSheet - default style sheet " + address(withoutCells) +
             " has the value nil in the field \"cell\", expected a table instead"},
        {"configGVStyle", Sheet::ConfigGlobal, Value(), 1, "first"},
        {"no sheet at all, even for an inline style", Sheet::NoSheet, Value(), inlineStyle,
         kError + "getStyleSheet - no default style sheet is configured and configGVStyle is not "
                  "defined (looking for the field \"cell\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A module of its own per case: nothing configured, no configGVStyle found yet.
        gv::setGlobal("configGVStyle", Value());
        // Built directly because requireAs hands back the shared instance that the fixture uses,
        // and a default sheet found in one case would then carry over to the next. The two helper
        // modules can be shared.
        const auto fresh =
            std::make_shared<gv::GVStyle>(platform::requireAs<gv::GVUtil>("gvkit.GVUtil"),
                                          platform::requireAs<gv::GVText>("gvkit.GVText"));
        // Stays nil unless the case passes a sheet, and nil is what sends the lookup to the
        // default.
        Value argument;
        switch (c.sheet) {
            case Sheet::Given:
            case Sheet::Path:
                argument = c.given;
                break;
            case Sheet::Configured:
                // A nil entry in the row stands for the usual sheet. Configuring withoutCells must
                // succeed here, outside outcome(), since its missing section is to be reported
                // only by the lookup that follows.
                fresh->configureDefaultStyleSheet(c.given.isNil() ? Value(sheet) : c.given);
                break;
            case Sheet::ConfigGlobal:
                // Set after the object was constructed, so the row passes only if the global is
                // read at lookup time.
                gv::setGlobal("configGVStyle", sheet);
                break;
            case Sheet::NoSheet:
                break;
        }
        // The id comes first and the sheet second. The lambda delays the call until outcome() can
        // catch what it throws.
        EXPECT_EQ(outcome([&] { return fresh->getCellStyle(c.id, argument); }), c.expected);
    }
    // A single row uses the good builder, so a total of 1 also shows that one lookup calls it just
    // once.
    EXPECT_EQ(built, 1);
}

// A builder's result is not kept between constructions: two texts from the same builder and sheet
// give two calls.
TEST_F(StyleFixture, ABuilderIsCalledAgainAtEveryConstruction) {
    int calls = 0;
    const Value builder(gv::makeFunction([&](const gv::Args&) {
        ++calls;
        return Value(Table::of({{"color", Table::list({255, 0, 0, 255})}}));
    }));
    // The section may be empty because the builder supplies the style, but it has to exist, or the
    // sheet itself would be refused.
    const auto sheet = Table::of({{"text", Table::make()}});
    style->newText(Table::of({{"style", builder}, {"styleSheet", sheet}}));
    style->newText(Table::of({{"style", builder}, {"styleSheet", sheet}}));
    EXPECT_EQ(calls, 2);
}

// Makes one text under each default sheet and looks at both colours at the end, when only the
// second sheet is still configured.
TEST_F(StyleFixture, ConfiguringTheDefaultSheetAgainChangesLaterLookupsOnly) {
    // A list puts its single style at key 1, the id used when the options name no style. That is
    // why the texts below can be made from empty options.
    const auto red =
        Table::of({{"text", Table::list({Table::of({{"color", Table::list({255, 0, 0, 255})}})})}});
    const auto blue =
        Table::of({{"text", Table::list({Table::of({{"color", Table::list({0, 0, 255, 255})}})})}});
    style->configureDefaultStyleSheet(red);
    const auto first = std::dynamic_pointer_cast<platform::Text>(style->newText(Table::make()));
    style->configureDefaultStyleSheet(blue);
    const auto second = std::dynamic_pointer_cast<platform::Text>(style->newText(Table::make()));
    EXPECT_EQ(style->defaultStyleSheet(), blue);
    // Read after blue was configured, so a text that followed the current default would show blue
    // here.
    EXPECT_EQ(first->colour(), (platform::Colour{255, 0, 0, 255}));
    EXPECT_EQ(second->colour(), (platform::Colour{0, 0, 255, 255}));
}

// Follows the default through its states: none, found in the global, unchanged when the global
// changes, and replaced by an explicit configuration.
TEST_F(StyleFixture, ConfigGVStyleIsTheDefaultOnceFoundAndIsKept) {
    // Asking before the global exists must not settle the matter. The null result is not
    // remembered, and the next call finds the sheet.
    EXPECT_EQ(style->defaultStyleSheet(), nullptr);
    const auto first = Table::of({{"cell", Table::make()}});
    gv::setGlobal("configGVStyle", first);
    EXPECT_EQ(style->defaultStyleSheet(), first);
    // The new table has the same contents as the first, so the check after it depends on which
    // table is returned, not on what it holds.
    gv::setGlobal("configGVStyle", Table::of({{"cell", Table::make()}}));
    EXPECT_EQ(style->defaultStyleSheet(), first);
    // A configured sheet takes its place.
    const auto configured = Table::of({{"cell", Table::make()}});
    style->configureDefaultStyleSheet(configured);
    EXPECT_EQ(style->defaultStyleSheet(), configured);
}

// A path is resolved and checked when it is configured, so a bad one fails there under that
// operation's name rather than at some later lookup.
TEST_F(StyleFixture, ConfiguringTheDefaultSheetTakesATableOrAPathToOne) {
    style->configureDefaultStyleSheet("assets.Sheets.cells");
    // No sheet is passed, so finding "big" proves that the path's table became the default.
    EXPECT_EQ(style->getCellStyle("big")->get("name"), Value("big"));
    EXPECT_THAT([&] { style->configureDefaultStyleSheet("assets.Sheets.number"); },
                ThrowsMessage<gv::AssertionError>(
                    kError + "configureDefaultStyleSheet - module path \"assets.Sheets.number\" "
                             "returned 3 instead of a table"));
    // A number is neither a table nor a path, and gets a different message from a path whose
    // module returns something other than a table.
    EXPECT_THAT([&] { style->configureDefaultStyleSheet(5); },
                ThrowsMessage<gv::AssertionError>(
                    kError + "configureDefaultStyleSheet - expected a table or a path, got 5 "
                             "instead"));
}

// A sheet passed as a table is named in the error by its description; one loaded from a path is
// named by the path, which tells the user where to look.
TEST_F(StyleFixture, AMissingSectionOfASheetLoadedFromAPathNamesThePath) {
    EXPECT_THAT(
        [&] {
            // The module has the "cell" section that getCellStyle uses, but newText needs "text".
            // With no style given, the failure still comes from the section.
            style->newText(Table::of({{"styleSheet", "assets.Sheets.cells"}}));
        },
        ThrowsMessage<gv::AssertionError>(kError +
                                          "getStyleSheet - style sheet loaded from module "
                                          "\"assets.Sheets.cells\" has no field \"text\""));
}

// Covers the defaults of newText: no position and no reference point are given, so the text ends
// up centred on the origin.
TEST_F(StyleFixture, AnInlineTextStyleMakesAPlainTextAnchoredAtItsCentre) {
    const auto sheet = Table::of({{"text", Table::make()}});
    const auto white = Table::of({{"font", platform::kSystemFont},
                                  {"size", 20},
                                  {"color", Table::list({255, 255, 255, 255})}});
    const auto made =
        style->newText(Table::of({{"style", white}, {"label", "Zorvane"}, {"styleSheet", sheet}}));
    const auto text = std::dynamic_pointer_cast<platform::Text>(made);
    ASSERT_TRUE(text);
    // The cast to platform::Text above would not rule out a more special kind of text, so this
    // check does.
    EXPECT_FALSE(std::dynamic_pointer_cast<gv::AutoAlignText>(made));
    EXPECT_EQ(text->text(), "Zorvane");
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_EQ(text->colour(), (platform::Colour{255, 255, 255, 255}));
    const auto box = text->contentBounds();
    // The midpoint of the bounds is compared instead of an edge, which keeps the test independent
    // of how wide the font draws the label.
    EXPECT_NEAR((box.xMin + box.xMax) / 2, 0, 1e-9);
    EXPECT_NEAR((box.yMin + box.yMax) / 2, 0, 1e-9);
    // A usable style must not print any warning either.
    EXPECT_TRUE(app.printed().empty());
    // Style 2 of that empty section.
    EXPECT_THAT(
        [&] {
            // The inline style worked with this same empty section because it is not looked up
            // there. The number 2 is, and the error carries the name newText.
            style->newText(Table::of({{"style", 2}, {"styleSheet", sheet}}));
        },
        ThrowsMessage<gv::AssertionError>(kError +
                                          "newText - Style ID 2 gave rise to non-table style nil"));
}

// A failed shadow lookup is not fatal, unlike a failed main style: the text is still made, without
// a shadow, and the warning names the constructor that was called.
TEST_F(StyleFixture, AShadowStyleThatNamesNothingWarnsAndLeavesAPlainText) {
    struct Case {
        const char* operation;
        std::function<platform::DisplayObjectPtr(const TablePtr&)> make;
    };
    // Brings the constructors to one signature. newUpdatableText returns a wrapper, so its display
    // object is taken out for the type check.
    const Case cases[] = {
        {"newText", [&](const TablePtr& o) { return style->newText(o); }},
        {"newMultilineText", [&](const TablePtr& o) { return style->newMultilineText(o); }},
        {"newUpdatableText",
         [&](const TablePtr& o) { return style->newUpdatableText(o)->displayObject(); }},
    };
    // The section holds only "plain", so its shadow style "ghost" can't be found, while the main
    // style resolves.
    const auto sheet =
        Table::of({{"text", Table::of({{"plain", Table::of({{"shadowStyle", "ghost"}})}})}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The fixture's app collects output across the loop. Without clearing, the comparison with
        // a one-line vector would fail from the second case on.
        app.clearPrinted();
        const auto made = c.make(Table::of({{"style", "plain"}, {"styleSheet", sheet}}));
        EXPECT_FALSE(std::dynamic_pointer_cast<gv::ShadowText>(made));
        // Comparing the whole vector also rules out a second warning.
        EXPECT_EQ(app.printed(),
                  std::vector<std::string>{"WARNING : GVStyle : " + std::string(c.operation) +
                                           " (shadow) - Style Id \"ghost\" gave "
                                           "rise to non-table style nil"});
    }
}

// The shadow style is another key of the same section: "title" names "dark", and each part takes
// its colour from its own style.
TEST_F(StyleFixture, AShadowStyleMakesAShadowTextInItsColours) {
    const auto sheet = Table::of(
        {{"text",
          Table::of(
              {{"title", Table::of({{"size", 18},
                                    {"color", Table::list({250, 250, 250, 255})},
                                    {"shadowStyle", "dark"},
                                    {"shadowOffset", Table::of({{"x", 1}, {"y", 3}})}})},
               {"dark", Table::of({{"size", 18}, {"color", Table::list({0, 0, 0, 128})}})}})}});
    const auto made = style->newText(Table::of({{"style", "title"},
                                                {"label", "Title"},
                                                {"styleSheet", sheet},
                                                {"referencePoint", "topLeft"},
                                                {"x", 40},
                                                {"y", 60}}));
    const auto text = std::dynamic_pointer_cast<gv::ShadowText>(made);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->main()->colour(), (platform::Colour{250, 250, 250, 255}));
    EXPECT_EQ(text->shadow()->colour(), (platform::Colour{0, 0, 0, 128}));
    // With the reference point topLeft, x 40 and y 60 are the left and top edges of the whole
    // object.
    EXPECT_NEAR(text->contentBounds().xMin, 40, 1e-9);
    EXPECT_NEAR(text->contentBounds().yMin, 60, 1e-9);
    // Both styles have size 18 and both parts show the same label, so their tops differ by the
    // offset's y of 3 alone.
    EXPECT_NEAR(text->shadow()->contentBounds().yMin - text->main()->contentBounds().yMin, 3, 1e-9);
    // The options' offset and shadow style win over the style's.
    const auto other = std::dynamic_pointer_cast<gv::ShadowText>(
        style->newText(Table::of({{"style", "title"},
                                  {"styleSheet", sheet},
                                  {"shadowOffset", Table::of({{"x", -2}, {"y", 0}})}})));
    // The style's x offset is 1. A difference of -2 shows that the value in the options replaced
    // it and was not added, which would give -1.
    EXPECT_NEAR(other->shadow()->contentBounds().xMin - other->main()->contentBounds().xMin, -2,
                1e-9);
}

// No options here name a style, so each constructor falls back to key 1, the list's only entry.
TEST_F(StyleFixture, TheFourTextConstructorsMakeTheirKindsOfText) {
    const auto sheet = Table::of({{"text", Table::list({Table::of({{"size", 16}})})}});
    const auto plain = style->newText(Table::of({{"styleSheet", sheet}, {"align", "right"}}));
    const auto multiline = style->newMultilineText(Table::of({{"styleSheet", sheet}}));
    const auto aligned = style->newAlignedText(Table::of({{"styleSheet", sheet}, {"height", 40}}));
    const auto counting = style->newUpdatableText(Table::of({{"styleSheet", sheet}, {"value", 7}}));
    // The align option arrives at the text as the matching enum value.
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(plain)->align(),
              platform::TextAlign::Right);
    EXPECT_TRUE(std::dynamic_pointer_cast<gv::AutoAlignText>(multiline));
    // Height 40 and no width: a text box of width 0 and height 40.
    EXPECT_EQ(aligned->height(), 40);
    // Nothing set a reference point, so this is the default for aligned texts.
    EXPECT_EQ(aligned->get("referencePoint"), Value("center"));
    EXPECT_EQ(counting->value(), 7);
    // The number 7 is kept as the value, and the display object shows it as text.
    EXPECT_EQ(counting->displayObject()->get("text"), Value("7"));
}

// With centerRight the right edge is the anchor, so a longer text must grow to the left.
TEST_F(StyleFixture, AnAlignedTextKeepsItsAnchorWhenItsTextGrows) {
    const auto sheet = Table::of({{"text", Table::list({Table::of({{"size", 16}})})}});
    const auto text = style->newAlignedText(Table::of(
        {{"styleSheet", sheet}, {"label", "1"}, {"referencePoint", "centerRight"}, {"x", 300}}));
    // Changing the property has to trigger a new layout: seven characters replace one, yet the
    // right edge stays at 300.
    text->set("text", "1000000");
    EXPECT_NEAR(text->contentBounds().xMax, 300, 1e-9);
}

// Separates three results: an image of the expected size, a quiet null for descriptors that
// describe no image, and an error when a named frame or file can't be found.
TEST_F(StyleFixture, NewImageMakesWhatItsDescriptorDescribes) {
    struct Case {
        const char* what;
        Value descriptor;
        std::string expected;  // "none", "WxH", or the error
    };
    // frame() has to return a new table on each call, since the changes made here must not show up
    // in the rows that use a plain frame.
    const auto withColour = frame("corner");
    withColour->set("color", Table::list({10, 20, 30, 255}));
    const auto trimmedKept = frame("badge");
    trimmedKept->set("useTrimmedSize", true);
    // The "badge" rows differ only in useTrimmedSize: the full frame is 40 by 20, the trimmed part
    // 20 by 10. A name without a size or a sheet gives null, while a name with a size that leads
    // to no file throws.
    const Case cases[] = {
        {"a frame", frame("tile"), "30x30"},
        {"a trimmed frame reports its untrimmed size", frame("badge"), "40x20"},
        {"unless asked to keep the trimmed size", trimmedKept, "20x10"},
        {"a file at a size",
         Table::of({{"name", "Sheets/plate.png"}, {"width", 80}, {"height", 10}}), "80x10"},
        {"a builder", rectangles(12, 7), "12x7"},
        {"only a name", Table::of({{"name", "tile"}}), "none"},
        {"neither a table nor a function", Value("Sheets/plate.png"), "none"},
        {"a frame the descriptor lacks", frame("nope"), kError + "newImage - cant find image nope"},
        {"a file that is not there",
         Table::of({{"name", "Sheets/none.png"}, {"width", 8}, {"height", 8}}),
         kError + "newImage - cant find image Sheets/none.png"},
        {"a colour", withColour, "16x16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string got;
        try {
            const auto image = style->newImage(c.descriptor);
            // formatNumber writes whole numbers without decimals, so a width of 30 gives "30" and
            // the sizes can be compared as text.
            got = image ? gv::formatNumber(image->get("width").asNumber()) + "x" +
                              gv::formatNumber(image->get("height").asNumber())
                        : "none";
        } catch (const gv::AssertionError& error) {
            got = error.what();
        }
        EXPECT_EQ(got, c.expected);
    }
    // The loop compares sizes only, so the coloured frame is made once more to check its tint.
    const auto coloured = std::dynamic_pointer_cast<platform::Image>(style->newImage(withColour));
    EXPECT_EQ(coloured->tint(), (platform::Colour{10, 20, 30, 255}));
    EXPECT_TRUE(coloured->parent());  // on the stage until put elsewhere
}

// A colour has nothing to tint when the descriptor yields no image. The result is null, not an
// error, and the warning points to the likely mistake.
TEST_F(StyleFixture, ADescriptorWithAColourButNoImageWarns) {
    EXPECT_EQ(style->newImage(Table::of({{"name", "x"}, {"color", Table::list({1, 2, 3, 4})}})),
              nullptr);
    EXPECT_TRUE(app.printedContaining("WARNING : GVStyle : newImage - "));
}

// Works out the size from the descriptor alone, without making an image. Width and height count
// only as a pair.
TEST_F(StyleFixture, ImageSizesComeFromTheSizeElseFromTheFrame) {
    struct Case {
        const char* what;
        TablePtr descriptor;
        std::optional<std::pair<double, double>> size;
    };
    // The 99 must be ignored because no height goes with it; the result is the frame's 40 by 20.
    const auto lone = frame("badge");
    lone->set("width", 99);
    const Case cases[] = {
        {"width and height", Table::of({{"width", 5}, {"height", 6}}), std::pair{5.0, 6.0}},
        {"a lone width gives way to the frame's untrimmed size", lone, std::pair{40.0, 20.0}},
        {"no sheet image is needed", Table::of({{"sheetInfo", kSheetInfo}, {"name", "edge"}}),
         std::pair{16.0, 16.0}},
        {"neither", Table::of({{"name", "edge"}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional means the size is unknown. It must not be confused with a size of
        // zero.
        EXPECT_EQ(gv::GVStyle::getImageSize(c.descriptor), c.size);
    }
}

// Loading the module has a side effect, the global "widget", and requiring it again gives the same
// instance that the fixture holds.
TEST_F(StyleFixture, LoadingPublishesTheWidgetLibrary) {
    EXPECT_TRUE(gv::globals()->get("widget").isObject());
    EXPECT_EQ(platform::requireAs<gv::GVStyle>("gvkit.GVStyle"), style);
}
