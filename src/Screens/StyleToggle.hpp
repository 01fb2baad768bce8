#pragma once

#include <memory>
#include <optional>

#include "platform/display/Group.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The shared look's on/off toggle: a group holding an on-button and an off-button, of which the
// one matching the state is visible. It never flips itself: each button runs its own release, and
// the caller decides the new state and calls setIsOn.
class StyleToggle : public platform::Group {
public:
    static std::shared_ptr<StyleToggle> create();

    void setButtons(std::shared_ptr<platform::PushButton> on,
                    std::shared_ptr<platform::PushButton> off);
    // Shows the button of the state; a repeated state changes nothing.
    void setIsOn(bool on);

    // The state shown; absent until setIsOn was first called.
    std::optional<bool> isOn() const { return isOn_; }
    const std::shared_ptr<platform::PushButton>& onButton() const { return onButton_; }
    const std::shared_ptr<platform::PushButton>& offButton() const { return offButton_; }

    gv::Value get(std::string_view name) const override;

private:
    StyleToggle() = default;

    std::optional<bool> isOn_;
    std::shared_ptr<platform::PushButton> onButton_;
    std::shared_ptr<platform::PushButton> offButton_;
};

}  // namespace zorvane
