#pragma once

#include <memory>

#include "platform/core/Value.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// One direction button of the direction pad: a group of the released image (shown) and the
// pressed image (hidden), with the id its events carry.
class DPadButton : public platform::Group {
public:
    static std::shared_ptr<DPadButton> create(platform::DisplayObjectPtr released,
                                              platform::DisplayObjectPtr pressed, Value id);

    const Value& id() const { return id_; }
    bool pressed() const { return pressed_; }
    // Shows the pressed image (alpha 1) and hides the released one (alpha 0), or the reverse.
    void setPressed(bool pressed);

    const platform::DisplayObjectPtr& releasedImage() const { return released_; }
    const platform::DisplayObjectPtr& pressedImage() const { return pressedImage_; }

    Value get(std::string_view name) const override;

private:
    DPadButton() = default;

    platform::DisplayObjectPtr released_;
    platform::DisplayObjectPtr pressedImage_;
    Value id_;
    bool pressed_ = false;
};

using DPadButtonPtr = std::shared_ptr<DPadButton>;

}  // namespace gv
