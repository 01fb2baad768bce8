#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Text.hpp"

namespace gv {

// A one-line label: a text placed in `bounds` {x, y, width, height} by `align` ("left",
// "right" or "center"), with an optional drop shadow `shadowOffSetY` below it. Options: bounds,
// text, font, size, textColor, align, shadow, shadowOffSetY.
class TextLabel : public platform::Group {
public:
    static std::shared_ptr<TextLabel> create(const TablePtr& options);

    // Changes the text of the label and of its shadow and places them again.
    void setText(const std::optional<std::string>& text);
    // Colours the text (not the shadow); a component that is absent becomes 255.
    void setTextColor(std::optional<double> red, std::optional<double> green,
                      std::optional<double> blue, std::optional<double> alpha);

    const platform::TextPtr& text() const { return text_; }
    const platform::TextPtr& shadow() const { return shadow_; }

private:
    TextLabel() = default;
    void build(const TablePtr& options);
    void place();
    double alignedX(const platform::Text& text) const;

    platform::TextPtr text_;
    platform::TextPtr shadow_;
    double boundsX_ = 0, boundsY_ = 0, boundsWidth_ = 0;
    double shadowOffsetY_ = 1;
    std::string align_ = "center";
};

}  // namespace gv
