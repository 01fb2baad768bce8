#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Colour.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Text.hpp"

namespace platform {

// The widget library's push button: a group holding the default look, the pressed ("over") look
// and the label. The looks are two frames of an image sheet (`sheet`, `defaultIndex`,
// `overIndex`), two image files (`default`, `over`) or, without either, rounded rectangles in
// `defaultColor` and `overColor` outlined in `strokeColor`; all at `width` x `height` (a trimmed
// frame keeps its place in its untrimmed picture). The label: `label`, `font`, `fontSize` (or
// `size`), `labelColor` ({default = {...}, over = {...}} or one colour), `xOffset`, `yOffset`,
// `emboss`, `labelWidth` (a wrapping box).
//
// Callbacks are read from the button's fields at each touch, so they can be replaced or cleared:
// `onPress` (began), `onDrag` (moved), `onRelease` (ended inside the button, edges included) and
// `onEvent` (each of those with phase "press", "moved" or "release"). The button takes the touch's
// focus when it begins and shows the pressed look while the touch is inside. It handles the
// beginning and end of its touches; a move goes on to the objects beneath unless `onDrag` or
// `onEvent` returned true, so a scrolling container under the button can take it over (the button
// then hears "cancelled" and lets go).
class PushButton : public Group {
public:
    static std::shared_ptr<PushButton> create(const gv::TablePtr& options);

    std::string id() const;
    void setLabel(const std::string& text);
    std::string getLabel() const;
    const TextPtr& label() const { return label_; }
    bool isPressed() const { return pressed_; }
    const DisplayObjectPtr& defaultLook() const { return default_; }
    const DisplayObjectPtr& overLook() const { return over_; }

    gv::Value get(std::string_view name) const override;
    void set(std::string_view name, const gv::Value& value) override;

private:
    PushButton() = default;
    void build(const gv::TablePtr& options);
    void showPressed(bool pressed);
    gv::Value onTouch(const gv::TablePtr& event);
    gv::Value callBack(const char* field, const char* phase, const gv::TablePtr& event);

    DisplayObjectPtr default_;
    DisplayObjectPtr over_;
    TextPtr label_;
    Colour labelDefault_ = Colour{255, 255, 255, 255};
    Colour labelOver_ = Colour{255, 255, 255, 255};
    bool pressed_ = false;
    std::optional<int> touchId_;
};

}  // namespace platform
