/*
 * Assembles a row from optional looks and a content object, then shows or hides the looks
 * according to a pressed flag and a header flag. Changes to either flag or to the background end
 * in showLooks, which works out visibility afresh. Content is swapped separately and stays visible
 * in header mode.
 */
#include "gvkit/TableRow.hpp"

namespace gv {

std::shared_ptr<TableRow> TableRow::create(Looks looks, platform::DisplayObjectPtr content) {
    auto row = std::shared_ptr<TableRow>(new TableRow());
    row->looks_ = std::move(looks);
    for (const auto& part : {row->looks_.background, row->looks_.normal, row->looks_.pressed}) {
        if (part) row->insert(part);
    }
    row->replaceContent(std::move(content));
    row->showLooks();
    return row;
}

void TableRow::replaceContent(platform::DisplayObjectPtr content) {
    // Content passed in again is kept and just inserted once more.
    if (content_ && content_ != content) content_->removeSelf();
    content_ = std::move(content);
    if (content_) insert(content_);
}

void TableRow::setBackground(platform::DisplayObjectPtr background) {
    if (looks_.background) looks_.background->removeSelf();
    looks_.background = std::move(background);
    // Position 1 is the back of the group, so the new background lies beneath everything else.
    if (looks_.background) insert(1, looks_.background);
    showLooks();
}

void TableRow::showPressed(bool pressed) {
    pressed_ = pressed;
    showLooks();
}

void TableRow::setShowsHeader(bool header) {
    header_ = header;
    showLooks();
}

void TableRow::showLooks() {
    if (looks_.background) looks_.background->setVisible(!header_);
    // A pressed row that has no pressed look keeps its normal one instead of going blank.
    if (looks_.normal) looks_.normal->setVisible(!header_ && !(pressed_ && looks_.pressed));
    if (looks_.pressed) looks_.pressed->setVisible(!header_ && pressed_);
}

Value TableRow::get(std::string_view name) const {
    const auto optional = [](const platform::DisplayObjectPtr& object) {
        return object ? Value(object) : Value();
    };
    if (name == "id") return id_;
    if (name == "isFocus") return isFocus;
    if (name == "onRelease") return onRelease;
    if (name == "top") return top;
    if (name == "bottom") return bottom;
    if (name == "offsetX") return offsetX;
    if (name == "default") return optional(looks_.normal);
    if (name == "over") return optional(looks_.pressed);
    if (name == "content") return optional(content_);
    return Group::get(name);
}

}  // namespace gv
