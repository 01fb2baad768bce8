#pragma once

#include <memory>
#include <string>

#include "platform/core/Table.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"
#include "platform/input/TextBox.hpp"

namespace gv {

// A text on the screen that the player taps to edit. The text is drawn word-wrapped
// (autoWrappedText); a tap on the field opens a native text box with the keyboard in its place,
// and every change the player makes is drawn at once and reported to the callback. While the
// player edits, the field's touch area holds the focus of every touch, so the next touch anywhere
// ends the editing, as do a line break and a submit. Removing the field, or hiding or removing
// the group it is in, while the player edits closes the box and gives the keyboard and touch
// focus back.
class TextField : public Object {
public:
    // Options (read once, left unchanged): x, y [0], group [the stage], font [the system font],
    // size [12], width [100], color [{255, 255, 255}], callback (called with the text after every
    // change), backgroundColor [{0, 0, 0, 0}], text [""].
    static std::shared_ptr<TextField> create(const TablePtr& options);
    ~TextField() override;
    // The text an option holds: a string, a number in the library's form, else nothing.
    static std::string textOption(const Value& text);

    double x() const { return x_; }
    double y() const { return y_; }
    const platform::GroupPtr& group() const { return group_; }
    const std::string& font() const { return font_; }
    double size() const { return size_; }
    double width() const { return width_; }
    const std::string& text() const { return text_; }
    // Changes the text kept; updateText draws it.
    void setText(std::string text) { text_ = std::move(text); }
    const platform::GroupPtr& textArea() const { return textArea_; }
    const std::shared_ptr<platform::Rect>& touchArea() const { return touchArea_; }
    const platform::TextBoxPtr& nativeTextField() const { return nativeTextField_; }
    bool isEditing() const { return isEditing_; }

    // Draws the text again in place of the last drawing.
    void updateText();
    // The listener of the native box's input events.
    void handlerFunction(const platform::UserInputEvent& event);
    // Removes everything the field shows and ends any editing.
    void remove();
    // Opens and closes the native text box.
    void addEditableTextField();
    void removeEditableTextField();

private:
    TextField() = default;
    Value onTouch(const TablePtr& event);
    void beginEditing();
    void endEditing();
    // While editing: ends it once the field can no longer be seen or touched.
    void watch();
    bool isGone() const;

    double x_ = 0, y_ = 0;
    platform::GroupPtr group_;
    std::string font_;
    double size_ = 12;
    double width_ = 100;
    platform::Colour color_;
    Value callback_;
    platform::Colour backgroundColor_;
    std::string text_;
    platform::GroupPtr textArea_;
    std::shared_ptr<platform::Rect> touchArea_;
    platform::TextBoxPtr nativeTextField_;
    bool isEditing_ = false;
    bool removed_ = false;
    int watchStep_ = 0;
};

}  // namespace gv
