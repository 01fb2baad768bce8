/*
 * Pairs two buttons so that changing the recorded state shows one and hides the other.
 */
#include "Screens/StyleToggle.hpp"

namespace zorvane {

std::shared_ptr<StyleToggle> StyleToggle::create() {
    return std::shared_ptr<StyleToggle>(new StyleToggle());
}

void StyleToggle::setButtons(std::shared_ptr<platform::PushButton> on,
                             std::shared_ptr<platform::PushButton> off) {
    onButton_ = std::move(on);
    offButton_ = std::move(off);
}

void StyleToggle::setIsOn(bool on) {
    // The state starts empty, which equals neither true nor false, so even a first setIsOn(false)
    // gets past this check and sets both visibilities.
    if (isOn_ == on) return;
    isOn_ = on;
    if (onButton_) onButton_->setVisible(on);
    if (offButton_) offButton_->setVisible(!on);
}

gv::Value StyleToggle::get(std::string_view name) const {
    if (name == "isOn") return isOn_ ? gv::Value(*isOn_) : gv::Value();
    return Group::get(name);
}

}  // namespace zorvane
