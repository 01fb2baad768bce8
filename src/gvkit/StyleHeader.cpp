/*
 * Stacks a title over a background in one group and hands out both by name, leaving other names to
 * the group.
 */
#include "gvkit/StyleHeader.hpp"

namespace gv {

std::shared_ptr<StyleHeader> StyleHeader::create(platform::DisplayObjectPtr background,
                                                 platform::DisplayObjectPtr title) {
    auto header = std::shared_ptr<StyleHeader>(new StyleHeader());
    header->background_ = std::move(background);
    header->title_ = std::move(title);
    // Later children draw above earlier ones, so the background has to go in before the title.
    header->insert(header->background_);
    header->insert(header->title_);
    return header;
}

void StyleHeader::setText(const std::string& text) {
    title_->set("text", text);
}

Value StyleHeader::get(std::string_view name) const {
    if (name == "background") return Value(std::static_pointer_cast<Object>(background_));
    if (name == "title") return Value(std::static_pointer_cast<Object>(title_));
    return Group::get(name);
}

}  // namespace gv
