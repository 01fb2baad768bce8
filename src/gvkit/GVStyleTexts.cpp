// GVStyle's text constructors and the text part of its other constructors.
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVText.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// Numbers are formatted, and any value that is neither a string nor a number, a missing label
// included, becomes empty text and not an error. Only the plain branch of newText uses this; the
// others pass the label on as it is.
std::string labelText(const Value& label) {
    if (label.isString()) return label.asString();
    if (label.isNumber()) return formatNumber(label.asNumber());
    return "";
}

// Left is the fallback for a missing or unknown word as well as for "left" itself.
platform::TextAlign alignNamed(const Value& word) {
    if (word == Value("center")) return platform::TextAlign::Center;
    if (word == Value("right")) return platform::TextAlign::Right;
    return platform::TextAlign::Left;
}

// The text record of GVText's constructors for a text style: its font and size.
TablePtr textRecord(const TablePtr& style, std::initializer_list<Table::Entry> entries) {
    auto record = Table::of(entries);
    record->set("font", style->get("font"));
    record->set("size", style->get("size"));
    return record;
}

// The offset is passed separately because textParts takes it from the options or the text's own
// style, not from the shadow's style.
void addShadow(const TablePtr& record, const TablePtr& shadow, const Value& offset) {
    record->set("shadowFont", shadow->get("font"));
    record->set("shadowSize", shadow->get("size"));
    record->set("shadowOffset", offset);
}

// Affects only the shadow copy; the main copy is coloured separately by colourText. A text that is
// not a ShadowText is left as it is.
void colourShadow(platform::DisplayObject& text, const TablePtr& shadow) {
    if (auto* shadowText = dynamic_cast<ShadowText*>(&text)) {
        const auto c = styleColour(shadow->get("color"));
        shadowText->setShadowTextColor(c.r, c.g, c.b, c.a);
    }
}

// Every constructor here calls this before place, so that x and y refer to the chosen reference
// point.
void anchor(platform::DisplayObject& text, const TablePtr& options) {
    text.setReferencePoint(referencePointOption(options->get("referencePoint")));
}

void place(platform::DisplayObject& text, const TablePtr& options) {
    text.setPosition(options->numberOr("x", 0), options->numberOr("y", 0));
}

}  // namespace

// A text style and the shadow style that applies to it, if any.
struct GVStyle::TextParts {
    TablePtr style;
    // Null when no shadow applies; the constructors choose between their plain and shadow forms by
    // this.
    TablePtr shadow;
    // Filled in only when a shadow was asked for, and it may still be nil if neither the options
    // nor the style give one.
    Value shadowOffset;
};

// Resolves the text style, then the shadow style from the same section of the style sheet. For the
// shadow's style and its offset, the caller's option wins over the text style's entry. An empty
// shadowOperation means that the caller has no shadow form, and the lookup stops after the text
// style.
GVStyle::TextParts GVStyle::textParts(const TablePtr& options, const char* operation,
                                      const std::string& shadowOperation) {
    const auto section = styleSheetSection(options->get("styleSheet"), "text");
    TextParts parts;
    parts.style = resolveStyle(options->get("style"), section, operation);
    if (shadowOperation.empty()) return parts;
    Value shadowId = options->get("shadowStyle");
    if (shadowId.isNil()) shadowId = parts.style->get("shadowStyle");
    parts.shadow = resolveStyle(shadowId, section, shadowOperation, true);
    parts.shadowOffset = options->get("shadowOffset");
    if (parts.shadowOffset.isNil()) parts.shadowOffset = parts.style->get("shadowOffset");
    return parts;
}

// Makes a plain display text, or a shadow text when textParts finds a shadow style. Colour,
// reference point and position are applied afterwards in the same way to both.
platform::DisplayObjectPtr GVStyle::newText(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->text);
    const auto parts = textParts(o, "newText", "newText (shadow)");
    platform::DisplayObjectPtr text;
    if (!parts.shadow) {
        platform::TextOptions plain;
        plain.text = labelText(o->get("label"));
        // Font and size are set only if the style has them; otherwise the defaults of TextOptions
        // stand.
        if (const auto font = parts.style->string("font")) plain.font = *font;
        if (const auto size = parts.style->number("size")) plain.fontSize = *size;
        plain.width = o->numberOr("width", 0);
        plain.height = o->numberOr("height", 0);
        plain.align = alignNamed(o->get("align"));
        text = platform::display::newText(nullptr, std::move(plain));
    } else {
        // Width and height become 0 when absent, as in the plain branch, so the record has a
        // number for both.
        auto record = textRecord(parts.style, {{"label", o->get("label")},
                                               {"width", o->numberOr("width", 0)},
                                               {"height", o->numberOr("height", 0)}});
        addShadow(record, parts.shadow, parts.shadowOffset);
        text = texts_->newShadowText(record);
        colourShadow(*text, parts.shadow);
    }
    colourText(*text, parts.style->get("color"));
    anchor(*text, o);
    place(*text, o);
    return text;
}

// Differs from newText in that the form without a shadow is an auto-aligned text, and width and
// height go into the record as given, with no 0 put in for a missing one.
platform::DisplayObjectPtr GVStyle::newMultilineText(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->text);
    const auto parts = textParts(o, "newMultilineText", "newMultilineText (shadow)");
    auto record = textRecord(
        parts.style,
        {{"label", o->get("label")}, {"width", o->get("width")}, {"height", o->get("height")}});
    platform::DisplayObjectPtr text;
    if (!parts.shadow) {
        text = texts_->newAutoAlignText(record);
    } else {
        addShadow(record, parts.shadow, parts.shadowOffset);
        text = texts_->newShadowText(record);
        colourShadow(*text, parts.shadow);
    }
    anchor(*text, o);
    colourText(*text, parts.style->get("color"));
    place(*text, o);
    return text;
}

std::shared_ptr<AutoAlignText> GVStyle::newAlignedText(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->text);
    // The empty shadow operation means that a shadowStyle in the options or the style has no
    // effect on this text.
    const auto parts = textParts(o, "newAlignedText", "");
    auto record = textRecord(parts.style, {{"label", o->get("label")}});
    // One dimension brings the other with it: a width of 200 alone is recorded as 200 by 0. With
    // neither, both keys stay out of the record.
    if (o->has("width") || o->has("height")) {
        record->set("width", o->numberOr("width", 0));
        record->set("height", o->numberOr("height", 0));
    }
    auto text = texts_->newAutoAlignText(record);
    colourText(*text, parts.style->get("color"));
    anchor(*text, o);
    place(*text, o);
    return text;
}

// Returns the counting object and not the text it shows. The record carries a value and a
// stringFormat in place of a label.
std::shared_ptr<CountingText> GVStyle::newUpdatableText(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->updatableText);
    const auto parts = textParts(o, "newUpdatableText", "newUpdatableText (shadow)");
    auto record = textRecord(parts.style, {{"value", o->get("value")},
                                           {"stringFormat", o->get("stringFormat")},
                                           {"width", o->get("width")},
                                           {"height", o->get("height")}});
    std::shared_ptr<CountingText> counting;
    if (!parts.shadow) {
        counting = texts_->newUpdatableText(record);
    } else {
        addShadow(record, parts.shadow, parts.shadowOffset);
        counting = texts_->newUpdatableShadowText(record);
        colourShadow(*counting->displayObject(), parts.shadow);
    }
    // Colour, anchor and position belong to the displayed text, so they are applied to it and not
    // to the counting object that is returned.
    const auto text = counting->displayObject();
    anchor(*text, o);
    colourText(*text, parts.style->get("color"));
    place(*text, o);
    return counting;
}

}  // namespace gv
