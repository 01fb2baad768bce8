#pragma once

#include <memory>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/BitmapText.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Text.hpp"

namespace gv {

// The library's basic touch button: a group of a default image, an over image (hidden at first)
// and then its label parts, with a check-box look. It keeps the caller's options table and reads
// it again at every setText. Options: defaultSrc and overSrc (display objects already in a group,
// or image files with defaultX/defaultY and overX/overY as sizes), overAlpha, overScale, text,
// isBitmapFont, font, size, textColor, offsetX, offsetY, emboss, fontScale, onPress, onRelease,
// onEvent, x, y and id.
//
// A touch that begins on an active button shows the pressed look, calls onPress with the touch
// event (or onEvent with a "press" button event) and takes the touch's focus; moves show the
// pressed look while the finger is inside the button; the end restores the look and, inside,
// calls onRelease (or onEvent with "release"). The listener's result decides whether the touch is
// consumed.
class ImageButton : public platform::Group {
public:
    static std::shared_ptr<ImageButton> create(const TablePtr& options);

    // Makes or replaces the label.
    void setText(const Value& text);
    // The bitmap-font label, empty until one is made.
    const std::shared_ptr<platform::BitmapText>& getBitmapText() const { return bitmapText_; }
    void setPressed(bool pressed);
    void setSelected(bool selected);
    // The touch listener; true when the touch was consumed.
    Value touch(const TablePtr& event);

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool isPressed() const { return pressed_; }
    bool isSelected() const { return selected_; }
    bool isFocus() const { return focus_; }
    const platform::DisplayObjectPtr& defaultImage() const { return default_; }
    const platform::DisplayObjectPtr& overImage() const { return over_; }
    // The system-font label parts shown, empty when there are none.
    const platform::TextPtr& text() const { return text_; }
    const platform::TextPtr& shadow() const { return shadow_; }
    const platform::TextPtr& highlight() const { return highlight_; }

    gv::Value get(std::string_view name) const override;
    void set(std::string_view name, const gv::Value& value) override;

private:
    ImageButton() = default;
    void build(const TablePtr& options);
    platform::DisplayObjectPtr sourceImage(const char* source, const char* width,
                                           const char* height);
    void setSystemText(const std::string& text);
    void setBitmapText(const std::string& text);
    void removeLabel();
    void placeLabelPart(const platform::DisplayObjectPtr& part, double x, double y);
    std::vector<platform::DisplayObjectPtr> labelParts() const;
    TablePtr buttonEvent(const char* phase, const TablePtr& touch);
    Value callListener(const char* phase, const Value& plain, const TablePtr& touch);
    void releaseFocus(const TablePtr& event);

    TablePtr options_;
    platform::DisplayObjectPtr default_;
    platform::DisplayObjectPtr over_;
    platform::TextPtr text_;
    platform::TextPtr shadow_;
    platform::TextPtr highlight_;
    std::shared_ptr<platform::BitmapText> bitmapText_;
    Value onPress_;
    Value onRelease_;
    Value onEvent_;
    Value id_;
    bool active_ = true;
    bool pressed_ = false;
    bool selected_ = false;
    bool focus_ = false;
};

// Whether the output is drawn at more than one pixel per content unit (the display's content
// scale below 1): labels are then made at twice their size and drawn at half scale.
bool isHighResolutionScreen();

}  // namespace gv
