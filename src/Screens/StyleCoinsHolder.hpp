#pragma once

#include <memory>

#include "platform/core/Value.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Text.hpp"

namespace zorvane {

// The shared look's coins holder: the coins image centred on the group's origin and a number
// whose left edge and vertical centre sit at an offset from the image's centre.
class StyleCoinsHolder : public platform::Group {
public:
    // The text is made in `font` at `fontSize`, coloured `colour`, above the image.
    static std::shared_ptr<StyleCoinsHolder> create(std::shared_ptr<platform::Image> image,
                                                    const platform::TextOptions& font,
                                                    const platform::Colour& colour, double xOffset,
                                                    double yOffset);

    // Shows the value's text and places the text again; the holder itself stays where it is.
    void setValue(const gv::Value& value);
    // Draws the number smaller, from the same left edge, where it would run past the visible
    // area's right edge; called again once the holder has been placed.
    void keepOnScreen();

    const platform::TextPtr& text() const { return text_; }
    const std::shared_ptr<platform::Image>& image() const { return image_; }

private:
    StyleCoinsHolder() = default;

    static constexpr double kEdgeMargin = 3;

    std::shared_ptr<platform::Image> image_;
    platform::TextPtr text_;
    double xOffset_ = 0;
    double yOffset_ = 0;
};

}  // namespace zorvane
