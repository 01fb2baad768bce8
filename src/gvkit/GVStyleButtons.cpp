// GVStyle's buttons and headers.
#include "gvkit/GVStateButton.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace gv {

namespace {

// What a button's options add to its style's parameters.
constexpr const char* kButtonOptionKeys[] = {"id",      "label",     "labelWidth", "labelHeight",
                                             "onPress", "onRelease", "onDrag",     "onEvent"};

// The parameters copied from a button style as they are.
constexpr const char* kButtonStyleKeys[] = {
    "defaultColor", "overColor",           "strokeColor", "fontSize", "font",
    "labelColor",   "labelReferencePoint", "xOffset",     "yOffset",  "emboss"};

// The lookup by name yields a list of indexes, and the first one, at key 1, is taken.
Value frameIndex(const TablePtr& descriptor, const Value& name) {
    return GVUtil::frameIndexesFromImageSheetByName(descriptor, name)->get(1);
}

}  // namespace

TablePtr GVStyle::getButtonParamsForStyle(const StyleId& style, const Value& styleSheet) {
    const auto s = findStyle(styleSheet, "buttons", style, "getButtonParamsForStyle");
    auto params = Table::make();
    // Both keys are needed for a sheet button. With only one of them the button takes its size
    // from the style and gets no frames.
    if (s->has("imageSheet") && s->has("sheetInfo")) {
        // The frames are looked up in the descriptor that comes back from newImageSheet, because
        // the style's own sheetInfo may be just a module path.
        const auto [sheet, info] = util_->newImageSheet(s->get("imageSheet"), s->get("sheetInfo"));
        params->set("sheet", Value(sheet));
        params->set("defaultIndex", frameIndex(info, s->get("defaultImage")));
        params->set("overIndex", frameIndex(info, s->get("overImage")));
        // The size of the button comes from the default frame alone; the size of the over frame is
        // not looked at.
        const auto [width, height] = GVUtil::imageFromImageSheetSize(
            Value(), Value(info), s->get("defaultImage").describe());
        params->set("width", width);
        params->set("height", height);
    } else {
        params->set("width", s->get("width"));
        params->set("height", s->get("height"));
    }
    // The result is a fresh table, so the callers can add their own keys to it without changing
    // the style in the sheet.
    for (const char* key : kButtonStyleKeys) params->set(key, s->get(key));
    return params;
}

std::shared_ptr<platform::PushButton> GVStyle::newButton(const TablePtr& options) {
    const auto given = options ? options : Table::make();
    // The caller's anchor for the label wins over the style's; completing would hide it.
    const Value callerAnchor = given->get("labelReferencePoint");
    const auto o = GVTable::insertDefaultKeys(given, defaults_->button);
    auto params = getButtonParamsForStyle(o->get("style"), o->get("styleSheet"));
    // None of these keys is also set from the style, so this loop cannot overwrite a style
    // parameter. The completed labelReferencePoint is left out on purpose of that rule: its
    // default would otherwise replace the style's anchor.
    for (const char* key : kButtonOptionKeys) params->set(key, o->get(key));
    if (!callerAnchor.isNil()) params->set("labelReferencePoint", callerAnchor);
    auto button = platform::WidgetLibrary::newButton(params);
    button->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    // By now params holds the anchor that won, the caller's or else the style's, so the label is
    // anchored by the same value the widget was given.
    reapplyReferencePoint(*button->label(),
                          referencePointOption(params->get("labelReferencePoint")));
    return button;
}

std::shared_ptr<GVStateButton> GVStyle::stateButtons() {
    // Loaded at the first state button and kept, so a program without state buttons does not load
    // that module here.
    if (!stateButtons_) stateButtons_ = platform::requireAs<GVStateButton>("gvkit.GVStateButton");
    check(stateButtons_ != nullptr, kStyleModule, "newStateButton",
          "GVStateButton could not be loaded");
    return stateButtons_;
}

std::shared_ptr<StateButton> GVStyle::newStateButton(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->stateButton);
    const auto entries = o->table("states");
    auto records = Table::make();
    const std::size_t count = entries ? entries->length() : 0;
    for (std::size_t i = 1; i <= count; ++i) {
        const auto entry = entries->at(i).toTable();
        // The first entry that is not a table ends the list: with a table, a number and a table,
        // only the first gives a record.
        if (!entry) break;
        // The entry is completed in place, so an entry without a style has style 1 by the time it
        // is read below.
        GVTable::insertDefaultKeys(entry, defaults_->button);
        auto record = getButtonParamsForStyle(entry->get("style"), entry->get("styleSheet"));
        for (const char* key : kButtonOptionKeys) record->set(key, entry->get(key));
        record->set("state", entry->get("state"));
        records->append(record);
    }
    // The key gets a new list instead of having the old one filled, which keeps the shared empty
    // default list empty for the next call.
    o->set("states", records);
    auto button = stateButtons()->newButton(o);
    button->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    return button;
}

std::shared_ptr<StyleHeader> GVStyle::newHeader(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->header);
    const auto style = findStyle(o->get("styleSheet"), "header", o->get("style"), "newHeader");
    // This completes the style table itself, so offsets it lacks become 0 there, and the title
    // then sits at the header's origin.
    GVTable::insertDefaultKeys(style, defaults_->headerStyle);
    // The default style has offsets only, so a call without a style of its own stops at this
    // check.
    for (const char* key : {"image", "text"}) {
        check(style->has(key), kStyleModule, "newHeader",
              std::string("the header style has no ") + key);
    }
    auto background =
        madeOrFail("ERROR : GVStyle : newHeader - Cant find header background image\n",
                   [&] { return newImage(style->get("image")); });
    // No styleSheet is passed on, so a text style given by key comes from the default sheet even
    // when the header's style came from another one.
    auto title = newText(Table::of({{"label", o->get("label")},
                                    {"style", style->get("text")},
                                    {"x", style->get("xOffset")},
                                    {"y", style->get("yOffset")}}));
    auto header = StyleHeader::create(std::move(background), std::move(title));
    // The reference point is set before the position, so that x and y place the header's centre.
    header->setReferencePoint(platform::ReferencePoint::Center);
    header->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    putOnStage(header);
    return header;
}

}  // namespace gv
