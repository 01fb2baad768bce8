/*
 * Turns style ids into style tables and prepares the defaults that the constructors complete their
 * options from. A lookup runs through findStyle: styleSheetSection picks the sheet and its
 * section, then resolveStyle takes an inline table as it is, calls a builder, or uses the id as a
 * key of the section. The default sheet is the configured one, else a global that is looked up on
 * demand and then kept. The screen metrics are read once, in the constructor, so the stage must be
 * set up before the module loads. The small helpers at the top serve the constructors that build
 * display objects.
 */
#include "gvkit/GVStyle.hpp"

#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVText.hpp"
#include "gvkit/GVUI.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "gvkit/ShadowText.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

platform::Colour styleColour(const Value& colour) {
    return colourOption(colour, platform::Colour{});
}

// ShadowText is tested first, so its own setTextColor is used even if the object also is a fill
// target. An object that is neither keeps its colour, and no error is raised.
void colourText(platform::DisplayObject& text, const Value& colour) {
    const auto c = styleColour(colour);
    if (auto* shadowText = dynamic_cast<ShadowText*>(&text)) {
        shadowText->setTextColor(c.r, c.g, c.b, c.a);
    } else if (auto* target = dynamic_cast<platform::FillColourTarget*>(&text)) {
        target->setFillColour(c.r, c.g, c.b, c.a);
    }
}

// An object that already has a parent stays where it is, and a null pointer is ignored. A
// constructor can therefore call this last, whatever group its object was put into before.
void putOnStage(const platform::DisplayObjectPtr& object) {
    if (object && !object->parent()) platform::display::stageGroup()->insert(object);
}

namespace {

std::string textForm(const Value& value) {
    return GVUtil::injectiveToString(value);
}

// A module path of a style sheet: what the loader gives, nothing when it knows no such module.
Value loadSheetModule(const std::string& path) {
    // Only a ModuleError becomes nil, after its text is printed; any other exception goes on to
    // the caller. Both callers then find that nil is not a table and fail with a message that
    // names the path.
    try {
        return platform::require(path);
    } catch (const platform::ModuleError& error) {
        platform::print(error.what());
        return {};
    }
}

}  // namespace

std::shared_ptr<GVStyle> GVStyle::load() {
    // The parallax stack (with the tile grid and the streaming stage behind it) also loads here,
    // by the library path, once the library has it.
    auto texts = platform::requireAs<GVText>("gvkit.GVText");
    auto module = std::make_shared<GVStyle>(platform::requireAs<GVUtil>("gvkit.GVUtil"), texts);
    // The state buttons reach the widget library through this global.
    setGlobal("widget", platform::require("widget"));
    return module;
}

GVStyle::GVStyle(std::shared_ptr<GVUtil> util, std::shared_ptr<GVText> texts)
    : util_(std::move(util)), texts_(std::move(texts)), defaults_(std::make_shared<Defaults>()) {
    // The members are tested rather than the parameters, which have been moved from and are empty
    // by now.
    check(util_ && texts_, kStyleModule, "load", "GVUtil and GVText must load first");
    const auto& m = platform::display::stage().metrics();
    screen_.screenLeft = globalNumber("screenLeft", m.screenOriginX);
    screen_.screenTop = globalNumber("screenTop", m.screenOriginY);
    screen_.screenWidth = globalNumber("screenWidth", m.actualContentWidth);
    screen_.screenHeight = globalNumber("screenHeight", m.actualContentHeight);
    // Right and bottom are derived from the values settled just above, not from the raw metrics,
    // so a left or width that came from a global carries through. With left -20 and width 360 the
    // fallback for right is 340.
    screen_.screenRight = globalNumber("screenRight", screen_.screenLeft + screen_.screenWidth);
    screen_.screenBottom = globalNumber("screenBottom", screen_.screenTop + screen_.screenHeight);
    screen_.centerX = globalNumber("centerX", m.contentCenterX());
    screen_.centerY = globalNumber("centerY", m.contentCenterY());
    const auto& s = screen_;

    // These tables are built once and hold plain numbers, so later changes to the stage or to the
    // screen globals do not reach them.
    auto& d = *defaults_;
    d.text =
        Table::of({{"style", 1}, {"label", ""}, {"x", 0}, {"y", 0}, {"referencePoint", "center"}});
    d.updatableText = Table::of({{"style", 1},
                                 {"value", 0},
                                 {"stringFormat", "%d"},
                                 {"x", 0},
                                 {"y", 0},
                                 {"referencePoint", "center"}});
    d.tiledImage = Table::of({{"image", Table::make()},
                              {"tileOffsetX", 0},
                              {"tileOffsetY", 0},
                              {"width", 0},
                              {"height", 0},
                              {"horizontalTiles", 0},
                              {"verticalTiles", 0},
                              {"constrainScale", false}});
    d.tiledSprite =
        Table::of({{"tileOffsetX", 0}, {"tileOffsetY", 0}, {"width", 0}, {"height", 0}});
    d.gradient = Table::of({{"style", 1}, {"width", s.screenWidth}, {"height", s.screenHeight}});
    d.background = Table::of({{"style", 1}});
    d.border = Table::of({{"style", 1},
                          {"x", s.centerX},
                          {"y", s.centerY},
                          {"width", s.screenWidth},
                          {"height", s.screenHeight}});
    d.box = Table::of({{"x", s.centerX},
                       {"y", s.centerY},
                       {"width", s.screenWidth},
                       {"height", s.screenHeight},
                       {"style", 1}});
    d.boxStyle =
        Table::of({{"inset", Table::of({{"left", 0}, {"top", 0}, {"right", 0}, {"bottom", 0}})}});
    d.holder = Table::of({{"style", 1}, {"label", ""}, {"x", s.screenRight}, {"y", s.screenTop}});
    d.holderStyle = Table::of({{"referencePoint", "center"}, {"xOffset", 0}, {"yOffset", 0}});
    d.button = Table::of({{"id", "bt"},
                          {"style", 1},
                          {"label", ""},
                          {"x", s.centerX},
                          {"y", s.centerY},
                          {"labelReferencePoint", "center"}});
    d.stateButton = Table::of({{"states", Table::make()}, {"initialState", 1}, {"x", 0}, {"y", 0}});
    d.headerStyle = Table::of({{"xOffset", 0}, {"yOffset", 0}});
    d.header = Table::of({{"style", Table::of({{"xOffset", 0}, {"yOffset", 0}})},
                          {"label", ""},
                          {"x", s.centerX},
                          {"y", s.screenTop}});
}

// --- Style sheets ---

void GVStyle::configureDefaultStyleSheet(const Value& sheet) {
    const char* operation = "configureDefaultStyleSheet";
    if (sheet.isString()) {
        // A path is loaded at once, so a bad one fails here and not at the first lookup.
        // configured_ is assigned only after the check, which leaves the previous sheet in force
        // on failure.
        const Value loaded = loadSheetModule(sheet.asString());
        if (!loaded.isTable()) {
            fail(kStyleModule, operation,
                 "module path " + textForm(sheet) + " returned " + textForm(loaded) +
                     " instead of a table");
        }
        configured_ = loaded.asTable();
        return;
    }
    if (!sheet.isTable()) {
        fail(kStyleModule, operation,
             "expected a table or a path, got " + textForm(sheet) + " instead");
    }
    configured_ = sheet.asTable();
}

TablePtr GVStyle::defaultStyleSheet() {
    if (configured_) return configured_;
    // Only a sheet that was found is kept. While the global is undefined each call looks again, so
    // it may be defined after this module has loaded; once found, a later reassignment of the
    // global goes unnoticed. A configured sheet still wins, because it is tested first.
    if (!fallback_) fallback_ = globalTable("configGVStyle");
    return fallback_;
}

TablePtr GVStyle::styleSheetSection(const Value& styleSheet, const std::string& section) {
    // Failures in this method carry this fixed name, since the name of the constructor that asked
    // is not passed in.
    const char* operation = "getStyleSheet";
    const Value field(section);
    if (styleSheet.isString()) {
        const Value loaded = loadSheetModule(styleSheet.asString());
        if (!loaded.isTable()) {
            fail(kStyleModule, operation,
                 "module path " + textForm(styleSheet) + " returned " + textForm(loaded) +
                     " instead of a table");
        }
        const auto found = loaded.asTable()->table(field);
        if (!found) {
            fail(kStyleModule, operation,
                 "style sheet loaded from module " + textForm(styleSheet) + " has no field " +
                     textForm(field));
        }
        return found;
    }
    // A value that is neither a string nor a table, a number as well as nil, drops through to the
    // default sheet below.
    if (const auto sheet = styleSheet.toTable()) {
        const auto found = sheet->table(field);
        if (!found) {
            fail(kStyleModule, operation,
                 "style sheet " + textForm(styleSheet) + " has no field " + textForm(field));
        }
        return found;
    }
    const auto sheet = defaultStyleSheet();
    if (!sheet) {
        fail(kStyleModule, operation,
             "no default style sheet is configured and configGVStyle is not defined (looking "
             "for the field " +
                 textForm(field) + ")");
    }
    // The raw value is fetched so that the message can show what was found; a missing section and
    // one that is not a table both fail here.
    const Value value = sheet->get(field);
    if (!value.isTable()) {
        fail(kStyleModule, operation,
             "default style sheet " + textForm(Value(sheet)) + " has the value " + textForm(value) +
                 " in the field " + textForm(field) + ", expected a table instead");
    }
    return value.asTable();
}

TablePtr GVStyle::resolveStyle(const StyleId& id, const TablePtr& section,
                               const std::string& operation, bool optional) const {
    // The order of the tests matters: nil first, then the two forms that carry their own style,
    // and only then the key lookup. The optional flag softens just two cases, a nil id and a key
    // without an entry.
    if (id.isNil()) {
        if (optional) return nullptr;
        fail(kStyleModule, operation, "Trying to apply a style with ID nil");
    }
    // The caller's own table is returned, not a copy, so a constructor that completes its style in
    // place changes that table.
    if (id.isTable()) return id.asTable();
    if (id.isFunction()) {
        // A builder must return a table even when the lookup is optional.
        const Value built = id.call();
        if (!built.isTable()) {
            fail(kStyleModule, operation,
                 "Style builder " + textForm(id) + " returned " + textForm(built) +
                     " instead of a table!");
        }
        return built.asTable();
    }
    // A null section counts as one without entries, so a key then gives nil.
    const Value entry = section ? section->get(id) : Value();
    if (entry.isNil() && optional) {
        warn(kStyleModule, operation,
             "Style Id " + textForm(id) + " gave rise to non-table style nil");
        return nullptr;
    }
    // An entry that exists but is no table, such as a number, fails even for an optional lookup.
    if (!entry.isTable()) {
        fail(kStyleModule, operation,
             "Style ID " + textForm(id) + " gave rise to non-table style " + textForm(entry));
    }
    return entry.asTable();
}

TablePtr GVStyle::findStyle(const Value& styleSheet, const std::string& section, const StyleId& id,
                            const std::string& operation) {
    // The lookup is not optional here, so callers use the result without testing it for null.
    return resolveStyle(id, styleSheetSection(styleSheet, section), operation);
}

TablePtr GVStyle::getCellStyle(const StyleId& style, const Value& styleSheet) {
    return findStyle(styleSheet, "cell", style, "getCellStyle");
}

}  // namespace gv
