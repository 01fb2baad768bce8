#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/FontRegistry.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Text.hpp"
#include "platform/input/EditableText.hpp"

namespace platform {

class TextBox;
class TextInput;
struct KeyPress;

// What a native text box is made with. The position is the box's centre in content coordinates.
struct TextBoxOptions {
    double x = 0;
    double y = 0;
    double width = 100;
    double height = 30;
    std::string text;
    std::string font = kSystemFont;
    double fontSize = 14;
    Colour colour = Colour{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    bool hasBackground = true;
    bool isEditable = true;
};

// A "userInput" event of a text box. Phases: "began" (the box got the keyboard focus), "editing"
// (after every change the player committed), "submitted" (Return, keypad Enter or Escape) and
// "ended" (the box lost the keyboard focus).
struct UserInputEvent {
    std::string phase;
    std::shared_ptr<TextBox> target;
};

// A native text box: one line of text that the player edits while the box holds the keyboard
// focus (see TextInput). Typing inserts at the caret, Backspace, Delete, Left, Right, Home and End
// step by grapheme cluster, Ctrl+V pastes, an input method's composition shows at the caret until
// it is committed. Setting the text from the program raises nothing.
class TextBox : public gv::Object {
public:
    using Listener = std::function<void(const UserInputEvent&)>;

    TextBox(std::weak_ptr<TextInput> input, const TextBoxOptions& options);
    ~TextBox() override;

    const TextBoxOptions& options() const { return options_; }
    // The box's extent in content coordinates.
    Bounds bounds() const;
    void setPosition(double x, double y);
    void setSize(double width, double height);
    const std::string& text() const { return editor_.text(); }
    void setText(std::string_view text);
    void setFont(const std::string& font, double fontSize);
    void setColour(const Colour& colour);
    void setAlign(TextAlign align);
    void setHasBackground(bool on);
    void setEditable(bool on);

    void setListener(Listener listener) { listener_ = std::move(listener); }
    bool hasFocus() const;
    // Takes the keyboard focus (as a click into the box does).
    void takeFocus();
    // Takes the box away; a box that held the keyboard focus gives it up without an event.
    void removeSelf();
    bool isRemoved() const { return removed_; }

    const EditableText& editor() const { return editor_; }
    // The runtime time of the last edit or caret move: the caret blinks from there.
    double lastChangeMs() const { return lastChangeMs_; }

    // Keyboard input while the box has the focus; each returns whether the box took it.
    bool key(const KeyPress& key, const std::function<std::string()>& clipboard);
    bool typeText(std::string_view text);
    void compose(std::string_view composition, int cursor);
    // Puts the caret at a cluster boundary of the text (a click inside the box).
    void placeCaret(std::size_t byteOffset);

    // Raises a "userInput" event; the listener may remove the box meanwhile.
    void raise(const std::string& phase);

protected:
    // The look has changed (text, caret, composition or options): views redraw.
    virtual void changed() {}
    virtual void removed() {}

private:
    bool edited(bool textChanged);
    void refreshInputMethod();

    std::weak_ptr<TextInput> input_;
    TextBoxOptions options_;
    EditableText editor_;
    Listener listener_;
    double lastChangeMs_ = 0;
    bool removed_ = false;
};

using TextBoxPtr = std::shared_ptr<TextBox>;

}  // namespace platform
