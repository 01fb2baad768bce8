/*
 * Draws one label in two layers, a shadow copy and a main copy held by one group. Each copy has
 * its own colour, but a new string goes to both, after which the group's reference point is
 * applied again. Named fields are handled here first, and the rest go on to the group.
 */
#include "gvkit/ShadowText.hpp"

namespace gv {

std::shared_ptr<ShadowText> ShadowText::create(std::shared_ptr<AutoAlignText> main,
                                               std::shared_ptr<AutoAlignText> shadow) {
    auto text = std::shared_ptr<ShadowText>(new ShadowText());
    text->adopt(std::move(main), std::move(shadow));
    return text;
}

void ShadowText::adopt(std::shared_ptr<AutoAlignText> main, std::shared_ptr<AutoAlignText> shadow) {
    main_ = std::move(main);
    shadow_ = std::move(shadow);
    insert(main_);
    // Position 1 is the bottom of the group, so the main text moves up to 2 and is drawn over the
    // shadow.
    insert(1, shadow_);
}

void ShadowText::setTextColor(double r, double g, double b, double a) {
    main_->setFillColour(r, g, b, a);
}

void ShadowText::setShadowTextColor(double r, double g, double b, double a) {
    shadow_->setFillColour(r, g, b, a);
}

void ShadowText::setReferencePoint(platform::ReferencePoint point) {
    // Kept for setText, which uses Center as long as no point is remembered.
    remembered_ = point;
    oldSetReferencePoint(point);
}

void ShadowText::setText(const std::string& text) {
    main_->setText(text);
    shadow_->setText(text);
    // A group keeps its reference point as an offset, which the new size has moved.
    reapplyReferencePoint(*this, remembered_.value_or(platform::ReferencePoint::Center));
}

Value ShadowText::get(std::string_view name) const {
    if (name == "text") return main_->text();
    if (name == "main") return Value(std::static_pointer_cast<Object>(main_));
    if (name == "shadow") return Value(std::static_pointer_cast<Object>(shadow_));
    if (name == "referencePoint") {
        return remembered_ ? Value(referencePointName(*remembered_)) : Value();
    }
    return Group::get(name);
}

void ShadowText::set(std::string_view name, const Value& value) {
    if (name == "text") {
        // A value that is neither string nor number falls through to the group's own set.
        if (value.isString()) return setText(value.asString());
        if (value.isNumber()) return setText(formatNumber(value.asNumber()));
    }
    if (name == "referencePoint") {
        // Nil forgets the point.
        remembered_ = value.isNil()
                          ? std::nullopt
                          : std::optional<platform::ReferencePoint>(referencePointOption(value));
        return;
    }
    Group::set(name, value);
}

}  // namespace gv
