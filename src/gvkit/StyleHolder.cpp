/*
 * Pairs a background with a label drawn over it, and re-anchors the label whenever its text is
 * replaced.
 */
#include "gvkit/StyleHolder.hpp"

#include "gvkit/AutoAlignText.hpp"

namespace gv {

std::shared_ptr<StyleHolder> StyleHolder::create(platform::DisplayObjectPtr background,
                                                 platform::DisplayObjectPtr label) {
    auto holder = std::shared_ptr<StyleHolder>(new StyleHolder());
    holder->background_ = std::move(background);
    holder->label_ = std::move(label);
    holder->insert(holder->background_);
    holder->insert(holder->label_);
    return holder;
}

void StyleHolder::setValue(const Value& value) {
    label_->set("text", value);
    // Has to follow the text write, since new text changes the label's size. The label's own
    // referencePoint field says which point to hold.
    reapplyReferencePoint(*label_, referencePointOption(label_->get("referencePoint")));
}

Value StyleHolder::get(std::string_view name) const {
    if (name == "background") return Value(std::static_pointer_cast<Object>(background_));
    if (name == "label") return Value(std::static_pointer_cast<Object>(label_));
    return Group::get(name);
}

}  // namespace gv
