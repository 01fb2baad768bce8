/*
 * Keeps a text's anchor point fixed while its content changes. setReferencePoint records the
 * chosen point and passes it to the display layer; setText then compares the recorded point with
 * the one the display layer kept and corrects only a difference. Writing "referencePoint" through
 * set changes the record alone, so it shows at a later setText at the earliest.
 */
#include "gvkit/AutoAlignText.hpp"

namespace gv {

platform::ReferencePoint referencePointOption(const Value& option) {
    if (const auto name = option.toString()) {
        if (const auto point = platform::referencePointNamed(*name)) return *point;
    }
    return platform::ReferencePoint::Center;
}

std::string referencePointName(platform::ReferencePoint point) {
    static constexpr const char* kNames[] = {"topLeft",    "topCenter",    "topRight",
                                             "centerLeft", "center",       "centerRight",
                                             "bottomLeft", "bottomCenter", "bottomRight"};
    // The enumerator's value is the index, so the names must stand in the order of the
    // enumerators; a value above 8 would read past the end.
    return kNames[static_cast<int>(point)];
}

void reapplyReferencePoint(platform::DisplayObject& object, platform::ReferencePoint point) {
    const double x = object.x();
    const double y = object.y();
    // The qualified call skips AutoAlignText's override, so the centre that setText applies by
    // default is not recorded as a chosen point.
    object.DisplayObject::setReferencePoint(point);
    object.setPosition(x, y);
}

std::shared_ptr<AutoAlignText> AutoAlignText::create(platform::TextOptions options) {
    auto text = std::shared_ptr<AutoAlignText>(new AutoAlignText());
    text->applyOptions(options);
    return text;
}

void AutoAlignText::applyOptions(const platform::TextOptions& options) {
    setFont(options.font);
    setFontSize(options.fontSize);
    setWidth(options.width);
    setHeight(options.height);
    setAlign(options.align);
    setEmboss(options.emboss);
    // Qualified as well: the first content is set without the override's correction of the anchor.
    Text::setText(options.text);
}

void AutoAlignText::setReferencePoint(platform::ReferencePoint point) {
    remembered_ = point;
    oldSetReferencePoint(point);
}

void AutoAlignText::setText(const std::string& text) {
    Text::setText(text);
    // The display layer already keeps an anchor through the change; the remembered point is
    // applied again only where the anchor kept is another one.
    const auto wanted = remembered_.value_or(platform::ReferencePoint::Center);
    if (keptAnchor() != wanted) reapplyReferencePoint(*this, wanted);
}

Value AutoAlignText::get(std::string_view name) const {
    if (name == "referencePoint") {
        return remembered_ ? Value(referencePointName(*remembered_)) : Value();
    }
    return Text::get(name);
}

void AutoAlignText::set(std::string_view name, const Value& value) {
    if (name == "referencePoint") {
        remembered_ = value.isNil()
                          ? std::nullopt
                          : std::optional<platform::ReferencePoint>(referencePointOption(value));
        return;
    }
    Text::set(name, value);
}

}  // namespace gv
