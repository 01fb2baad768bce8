/*
 * Builds buttons, switches and coin displays for the scenes from option tables. The constructor
 * loads the pre-game sheet and prepares one table of defaults per kind of widget; each add method
 * fills the caller's gaps from its table, builds the widget, places it and inserts it into the
 * parent. A switch is made of two buttons from addButton, so the rules for buttons hold for it
 * too. Bad input such as an unknown frame for a button at rest fails with a message, while a
 * missing parent means the stage.
 */
#include "Screens/Style.hpp"

#include <string>

#include "Constants.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "Style";

gv::TablePtr colourList(double r, double g, double b, double a) {
    return gv::Table::list({r, g, b, a});
}

// Lets the add methods accept a null parent.
const platform::GroupPtr& parentOrStage(const platform::GroupPtr& parent) {
    return parent ? parent : platform::display::stageGroup();
}

// The fallback is used when the list does not yield a colour.
platform::Colour colourOr(const gv::TablePtr& list, const platform::Colour& fallback) {
    return platform::Colour::fromList(list).value_or(fallback);
}

}  // namespace

Style::Style() {
    const std::string descriptor = std::string(pregameResourcesPath) + "pregame";
    const std::string picture = std::string(pregameResourcesFolder) + "pregame.png";
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    // Checked before the first use, so a missing module is reported under its name.
    gv::check(util != nullptr, kModule, "load", "GVUtil is not available");
    // Sheet and descriptor are kept together, since addCoinsHolder needs both to find its picture.
    std::tie(pregameSheet_, pregameInfo_) = util->newImageSheet(
        gv::Value(picture), gv::Value(gv::GVUtil::scaledImageSheet(descriptor)));

    // Read once: the default positions below keep the screen bounds from the time this object was
    // made.
    const auto screen = game::screen();
    buttonDefaults_ = gv::Table::of({
        {"id", "bt"},
        {"defaultImage", "bt_notpressed"},
        {"overImage", "bt_pressed"},
        {"label", ""},
        {"fontSize", 25},
        {"font", defaultFont},
        {"labelColor", gv::Table::of({{"default", colourList(0, 0, 0, 255)},
                                      {"over", colourList(157, 90, 0, 255)}})},
        {"x", screen.centerX},
        {"y", screen.centerY},
        {"xOffset", 2},
        {"yOffset", -5},
        {"emboss", false},
    });
    // Both halves start from the same button table; on and off differ only through the options of
    // the caller.
    toggleDefaults_ = gv::Table::of({
        {"onButton", buttonDefaults_},
        {"offButton", buttonDefaults_},
        {"isOn", true},
        {"x", 0},
        {"y", 0},
    });
    coinsHolderDefaults_ = gv::Table::of({
        {"value", 0},
        {"font", defaultFont},
        {"fontSize", 18},
        {"fontColor", colourList(255, 255, 255, 255)},
        {"xOffset", 1},
        {"yOffset", 2},
        // The right edge of the visible area plus 5, as the screens were laid out.
        {"x", screen.right + 5},
        {"y", screen.top + 5},
        {"referencePoint", "topRight"},
    });
}

std::shared_ptr<platform::PushButton> Style::addButton(const platform::GroupPtr& parent,
                                                       const gv::TablePtr& options) {
    // A key given by the caller wins, and only missing ones come from the defaults. That is why
    // the scenes can leave out font, colours and offsets.
    const auto o = gv::GVTable::insertDefaultKeys(options, buttonDefaults_);

    // The descriptor: a table, or the module path of one.
    gv::Value sheetInfo = o->get("sheetInfo");
    // From here on both accepted forms are a table, so the frame lookups need no second case.
    if (sheetInfo.isString()) sheetInfo = gv::GVUtil::scaledImageSheet(sheetInfo.asString());
    gv::checkMessage(sheetInfo.isTable(),
                     std::string(kModule) +
                         " : addButton - Incorrect sheetInfo (table or string expected, got " +
                         sheetInfo.kindName() + " instead)!");
    const gv::TablePtr info = sheetInfo.asTable();

    const std::string defaultImage = o->stringOr("defaultImage", "");
    const std::string overImage = o->stringOr("overImage", "");
    const auto indexes =
        gv::GVUtil::frameIndexesFromImageSheetByName(info, gv::Table::list({defaultImage}));
    // One name was asked for, so a length of 1 means it was found. Without this check the at(1)
    // below would have no index to read.
    gv::check(indexes->length() == 1, kModule, "addButton",
              "no frame \"" + defaultImage + "\" in sheetInfo");
    const auto overIndexes =
        gv::GVUtil::frameIndexesFromImageSheetByName(info, gv::Table::list({overImage}));
    // The button takes the size of the frame at rest, also while the pressed frame shows.
    const auto [width, height] = gv::GVUtil::imageFromImageSheetSize({}, info, defaultImage);

    // The frame for the pressed state is optional: if its name is not found, an empty value is
    // passed instead of an index.
    auto button = platform::WidgetLibrary::newButton(gv::Table::of({
        {"id", o->get("id")},
        {"sheet", o->get("imageSheet")},
        {"defaultIndex", indexes->at(1)},
        {"overIndex", overIndexes->length() == 1 ? overIndexes->at(1) : gv::Value()},
        {"width", width},
        {"height", height},
        {"label", o->get("label")},
        {"font", o->get("font")},
        {"fontSize", o->get("fontSize")},
        {"labelColor", o->get("labelColor")},
        {"xOffset", o->get("xOffset")},
        {"yOffset", o->get("yOffset")},
        {"emboss", o->get("emboss")},
        {"onPress", o->get("onPress")},
        {"onRelease", o->get("onRelease")},
    }));
    button->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    parentOrStage(parent)->insert(button);
    return button;
}

std::shared_ptr<StyleToggle> Style::addToggleButton(const platform::GroupPtr& parent,
                                                    const gv::TablePtr& options) {
    // Created before its buttons, because they are inserted into it and not into the caller's
    // group.
    auto toggle = StyleToggle::create();
    const auto o = gv::GVTable::insertDefaultKeys(options, toggleDefaults_);
    auto on = addButton(toggle, o->table("onButton"));
    auto off = addButton(toggle, o->table("offButton"));
    toggle->setButtons(std::move(on), std::move(off));
    // Needs both buttons in place, so it follows setButtons.
    toggle->setIsOn(o->truthy("isOn"));
    toggle->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    parentOrStage(parent)->insert(toggle);
    return toggle;
}

std::shared_ptr<StyleCoinsHolder> Style::addCoinsHolder(const platform::GroupPtr& parent,
                                                        const gv::TablePtr& options) {
    const auto o = gv::GVTable::insertDefaultKeys(options, coinsHolderDefaults_);
    platform::TextOptions font;
    font.font = o->stringOr("font", std::string(defaultFont));
    font.fontSize = o->numberOr("fontSize", 18);
    // The picture comes from the sheet loaded in the constructor, so a scene can show coins
    // without having that frame in its own sheet.
    auto holder = StyleCoinsHolder::create(
        gv::GVUtil::imageFromImageSheet(gv::Value(pregameSheet_), gv::Value(pregameInfo_),
                                        gv::Value("coins")),
        font, colourOr(o->table("fontColor"), platform::Colour{}), o->numberOr("xOffset", 0),
        o->numberOr("yOffset", 0));
    holder->setValue(o->get("value"));
    const auto anchor = platform::referencePointNamed(o->stringOr("referencePoint", "topRight"));
    // An unknown name falls back to the top right corner. The reference point is set before the
    // position, which refers to it.
    holder->setReferencePoint(anchor.value_or(platform::ReferencePoint::TopRight));
    holder->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    parentOrStage(parent)->insert(holder);
    // Comes last, when value, position and parent are settled. The default x lies 5 beyond the
    // right edge: with the edge at 480, the holder is first put at 485.
    holder->keepOnScreen();
    return holder;
}

}  // namespace zorvane
