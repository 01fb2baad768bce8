/*
 * Keeps two images in one group and switches between them by alpha alone, so neither is removed or
 * rebuilt on a press.
 */
#include "gvkit/DPadButton.hpp"

namespace gv {

DPadButtonPtr DPadButton::create(platform::DisplayObjectPtr released,
                                 platform::DisplayObjectPtr pressed, Value id) {
    auto button = std::shared_ptr<DPadButton>(new DPadButton());
    button->released_ = std::move(released);
    button->pressedImage_ = std::move(pressed);
    button->id_ = std::move(id);
    button->insert(button->released_);
    button->insert(button->pressedImage_);
    // Sets the initial alphas, since both images have just been inserted. It dereferences both, so
    // neither may be null.
    button->setPressed(false);
    return button;
}

void DPadButton::setPressed(bool pressed) {
    pressed_ = pressed;
    released_->setAlpha(pressed ? 0 : 1);
    pressedImage_->setAlpha(pressed ? 1 : 0);
}

Value DPadButton::get(std::string_view name) const {
    if (name == "id") return id_;
    if (name == "pressed") return pressed_;
    return Group::get(name);
}

}  // namespace gv
