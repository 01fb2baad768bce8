/*
 * Builds plain, self-aligning, shadowed and counting texts from an options table and puts them on
 * the stage. A request first has its missing options filled in and is then translated into the
 * display layer's TextOptions; the resulting object is positioned by its centre. Counting texts
 * run one step earlier still, writing the label from value and stringFormat, so the later steps
 * can treat them like ordinary texts. The shadow variants build two aligned texts and hand both to
 * a wrapper object.
 */
#include "gvkit/GVText.hpp"

#include "gvkit/GVTable.hpp"
#include "gvkit/GVTimer.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

// The key parameters let one table describe two texts: shadowCopies reads it again with
// "shadowFont" and "shadowSize" for the second copy. A label that is neither a string nor a number
// leaves the text at its default, and a missing width or height becomes 0.
platform::TextOptions textOptionsOf(const TablePtr& options, const char* fontKey = "font",
                                    const char* sizeKey = "size") {
    platform::TextOptions text;
    const Value label = options->get("label");
    if (label.isString()) text.text = label.asString();
    if (label.isNumber()) text.text = formatNumber(label.asNumber());
    if (const auto font = options->string(fontKey)) text.font = *font;
    if (const auto size = options->number(sizeKey)) text.fontSize = *size;
    text.width = options->numberOr("width", 0);
    text.height = options->numberOr("height", 0);
    return text;
}

// Texts are centred on their origin: a top-left corner at (left, top) puts the centre half the
// size further.
template <class T>
std::shared_ptr<T> placedAt(std::shared_ptr<T> text, double left, double top) {
    // Needs the finished text's measured size: left 10 with a width of 100 gives a centre x of 60.
    text->setPosition(left + text->width() / 2, top + text->height() / 2);
    platform::display::stageGroup()->insert(text);
    return text;
}

std::shared_ptr<AutoAlignText> autoAlignText(const platform::TextOptions& options, double left,
                                             double top) {
    return placedAt(AutoAlignText::create(options), left, top);
}

}  // namespace

GVText::GVText()
    : textDefaults_(Table::of({{"left", 0}, {"top", 0}})),
      shadowDefaults_(
          Table::of({{"left", 0}, {"top", 0}, {"shadowOffset", Table::of({{"x", 0}, {"y", 0}})}})),
      countingDefaults_(Table::of({{"value", 0}, {"stringFormat", "%d"}})) {}

platform::TextPtr GVText::newText(const TablePtr& options) {
    const auto completed = GVTable::insertDefaultKeys(options, textDefaults_);
    return placedAt(platform::Text::create(textOptionsOf(completed)),
                    completed->numberOr("left", 0), completed->numberOr("top", 0));
}

std::shared_ptr<AutoAlignText> GVText::newAutoAlignText(const TablePtr& options) {
    const auto completed = GVTable::insertDefaultKeys(options, textDefaults_);
    return autoAlignText(textOptionsOf(completed), completed->numberOr("left", 0),
                         completed->numberOr("top", 0));
}

// Works on options directly and ignores what insertDefaultKeys returns, so the table must not be
// null; the callers substitute an empty one first.
GVText::Copies GVText::shadowCopies(const TablePtr& options) {
    GVTable::insertDefaultKeys(options, shadowDefaults_);
    // Runs before the shadow's options are read, so a shadow without its own font or size follows
    // the main text.
    if (!options->has("shadowFont")) options->set("shadowFont", options->get("font"));
    if (!options->has("shadowSize")) options->set("shadowSize", options->get("size"));
    const double left = options->numberOr("left", 0);
    const double top = options->numberOr("top", 0);
    const auto offset = options->table("shadowOffset");
    // An offset of {x = 2, y = 3} with left 10 and top 20 puts the shadow's corner at (12, 23).
    const double dx = offset ? offset->numberOr("x", 0) : 0;
    const double dy = offset ? offset->numberOr("y", 0) : 0;
    auto main = autoAlignText(textOptionsOf(options), left, top);
    auto shadow =
        autoAlignText(textOptionsOf(options, "shadowFont", "shadowSize"), left + dx, top + dy);
    return {std::move(main), std::move(shadow)};
}

std::shared_ptr<ShadowText> GVText::newShadowText(const TablePtr& options) {
    const auto completed = options ? options : Table::make();
    auto [main, shadow] = shadowCopies(completed);
    auto text = ShadowText::create(std::move(main), std::move(shadow));
    platform::display::stageGroup()->insert(text);
    return text;
}

void GVText::completeCounting(const TablePtr& options) {
    GVTable::insertDefaultKeys(options, countingDefaults_);
    GVTable::insertDefaultKeys(options, textDefaults_);
    // The label is checked and formatted by the counting text; this is its first look.
    const std::string format = options->stringOr("stringFormat", "%d");
    // Overwrites a label the caller gave: value 7 with "%d" becomes "7". It must be set before
    // textOptionsOf reads the table.
    options->set("label", NumberFormat::check(format, "GVText", "newUpdatableText")
                              .apply(options->numberOr("value", 0)));
    const bool hasWidth = options->has("width");
    const bool hasHeight = options->has("height");
    if (hasWidth && !hasHeight) options->set("height", 0);
    if (hasHeight && !hasWidth) options->set("width", 0);
}

std::shared_ptr<UpdatableText> GVText::newUpdatableText(const TablePtr& options) {
    const auto completed = options ? options : Table::make();
    completeCounting(completed);
    auto text =
        UpdatableText::create(textOptionsOf(completed), timers(), completed->numberOr("value", 0),
                              completed->stringOr("stringFormat", "%d"));
    return placedAt(std::move(text), completed->numberOr("left", 0), completed->numberOr("top", 0));
}

std::shared_ptr<UpdatableShadowText> GVText::newUpdatableShadowText(const TablePtr& options) {
    const auto completed = options ? options : Table::make();
    // Goes before shadowCopies, since both copies take their first text from the label written
    // here.
    completeCounting(completed);
    auto [main, shadow] = shadowCopies(completed);
    auto text = UpdatableShadowText::create(std::move(main), std::move(shadow), timers(),
                                            completed->numberOr("value", 0),
                                            completed->stringOr("stringFormat", "%d"));
    platform::display::stageGroup()->insert(text);
    return text;
}

std::shared_ptr<GVTimer> GVText::timers() {
    // Loaded on first use and then kept, so the counting texts made here share one GVTimer.
    if (!timers_) timers_ = platform::requireAs<GVTimer>("gvkit.GVTimer");
    return timers_;
}

}  // namespace gv
