#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Geometry.hpp"
#include "platform/input/TextBox.hpp"

namespace platform {

class Runtime;
struct KeyPress;

// Native text boxes and the keyboard focus: one box at a time holds it, and the keyboard's text
// and editing keys go to that box. The application's event pump hands keyboard input here first;
// while a box has the focus, its editing keys reach no key listener.
class TextInput : public std::enable_shared_from_this<TextInput> {
public:
    // Where the input method's window goes: the focused box's extent in content coordinates, or
    // nothing when no box has the focus (text input then stops).
    using InputMethodControl = std::function<void(std::optional<Bounds> focusedBox)>;
    using Clipboard = std::function<std::string()>;

    virtual ~TextInput() = default;
    TextInput() = default;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // The desktop's boxes, drawn in the stage's native layer.
    static std::shared_ptr<TextInput> createDefault(Runtime& runtime);

    virtual TextBoxPtr newTextBox(const TextBoxOptions& options) = 0;

    // Gives the keyboard focus to a box, or takes it away with null. The box losing it hears
    // "ended", the box gaining it "began".
    void setKeyboardFocus(const TextBoxPtr& box);
    TextBoxPtr keyboardFocus() const { return focus_.lock(); }

    // Keyboard input from the event pump. Each returns whether the focused box took it.
    bool keyEvent(const KeyPress& key);
    bool textInput(std::string_view text);
    bool textEditing(std::string_view composition, int cursor);

    void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }
    void setInputMethodControl(InputMethodControl control);
    // Tells the input method again where the focused box is (after a resize or a move).
    void refreshInputMethod();

    // For TextBox: a box that is removed or destroyed gives up the focus without events.
    void boxRemoved(const TextBox& box);

protected:
    virtual void focusChanged(const TextBoxPtr& previous, const TextBoxPtr& now);

private:
    std::weak_ptr<TextBox> focus_;
    const TextBox* focused_ = nullptr;  // the box of focus_, also while it is being destroyed
    std::set<std::string> heldKeys_;    // keys whose press a box took, until their release
    Clipboard clipboard_;
    InputMethodControl inputMethod_;
};

// For tests: boxes that only keep their state, a record of the boxes made and of every focus
// change, and a keyboard the test types on.
class RecordingTextInput final : public TextInput {
public:
    TextBoxPtr newTextBox(const TextBoxOptions& options) override;

    const std::vector<TextBoxPtr>& boxes() const { return boxes_; }
    // The box that got the focus at each change, null where it was taken away.
    const std::vector<TextBoxPtr>& focusChanges() const { return focusChanges_; }

    // Types into the focused box as a keyboard does, one change per call; false without a box.
    bool type(std::string_view text);
    // Presses Return on the focused box.
    bool submit();

private:
    void focusChanged(const TextBoxPtr& previous, const TextBoxPtr& now) override;

    std::vector<TextBoxPtr> boxes_;
    std::vector<TextBoxPtr> focusChanges_;
};

}  // namespace platform
