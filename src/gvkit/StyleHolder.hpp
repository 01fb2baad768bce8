#pragma once

#include <memory>

#include "platform/display/Group.hpp"

namespace gv {

// A background image with a label over it, as for a counter in a corner of the screen.
class StyleHolder : public platform::Group {
public:
    static std::shared_ptr<StyleHolder> create(platform::DisplayObjectPtr background,
                                               platform::DisplayObjectPtr label);

    const platform::DisplayObjectPtr& background() const { return background_; }
    const platform::DisplayObjectPtr& label() const { return label_; }
    // Shows the value (a text or a number) with the label's `referencePoint` kept in place, so a
    // label anchored at its right edge keeps that edge.
    void setValue(const Value& value);

    // "background" and "label".
    Value get(std::string_view name) const override;

private:
    StyleHolder() = default;

    platform::DisplayObjectPtr background_;
    platform::DisplayObjectPtr label_;
};

}  // namespace gv
