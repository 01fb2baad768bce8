/*
 * Holds a text box's options, editor and listener, and turns keys, typed text and compositions
 * into edits. Keys enter through key(), characters through typeText() and an input method's text
 * through compose(); these edits meet in edited(), which restarts the caret's blink, tells the
 * subclass through changed() and raises "editing" if the text differs. Focus is not stored here:
 * the box asks its TextInput, held weakly, and acts as unfocused once that is gone. After
 * removeSelf() the box raises no more events and cannot take the focus.
 */
#include "platform/input/TextBox.hpp"

#include "platform/input/KeyInput.hpp"
#include "platform/input/TextInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

bool isSubmitKey(const std::string& name) {
    // Escape arrives as the back key.
    return name == "return" || name == "keypad enter" || name == "back";
}

bool isCaretKey(const std::string& name) {
    return name == "backspace" || name == "delete" || name == "left" || name == "right" ||
           name == "home" || name == "end";
}

// Keys that make text: their characters arrive as text input.
bool isTextKey(const KeyPress& key) {
    // With Ctrl or Alt held, a key is treated as a shortcut and not as text.
    if (key.ctrl || key.alt) return false;
    const auto& name = key.keyName;
    if (name == "space" || (name.rfind("keypad ", 0) == 0 && name != "keypad enter")) return true;
    if (name.empty()) return false;
    const auto first = static_cast<unsigned char>(name[0]);
    // The first byte tells how long a UTF-8 character is, so the name matches only if it is one
    // character. "é" starts with 0xC3 and has two bytes, which fits; "f1" starts with an ASCII
    // byte but has two, so it does not.
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    return name.size() == length;
}

bool isPaste(const KeyPress& key) {
    // Alt is ruled out because AltGr is commonly reported as Ctrl and Alt together and is used to
    // type characters.
    return key.ctrl && !key.alt && key.keyName == "v";
}

double now() {
    const auto* runtime = Runtime::currentOrNull();
    return runtime ? runtime->getTimer() : 0;
}

}  // namespace

TextBox::TextBox(std::weak_ptr<TextInput> input, const TextBoxOptions& options)
    : input_(std::move(input)), options_(options) {
    // The initial text goes through the editor's checks like any later text.
    editor_.setText(options.text);
    options_.text.clear();  // the editor holds it
    lastChangeMs_ = now();
}

TextBox::~TextBox() {
    // A box dropped while it had the focus gives it up, so text input stops.
    if (auto input = input_.lock()) input->boxRemoved(*this);
}

// The position is the box's centre: x = 100 with a width of 40 spans 80 to 120.
Bounds TextBox::bounds() const {
    const double w = options_.width, h = options_.height;
    return Bounds::of(options_.x - w / 2, options_.y - h / 2, options_.x + w / 2,
                      options_.y + h / 2);
}

void TextBox::setPosition(double x, double y) {
    options_.x = x;
    options_.y = y;
    changed();
    // The input method is told after the move so that it can follow the box; this does nothing
    // unless the box has the focus.
    refreshInputMethod();
}

void TextBox::setSize(double width, double height) {
    options_.width = width;
    options_.height = height;
    changed();
    refreshInputMethod();
}

// Text set by the program raises no "editing" event, so a listener may call this without
// triggering itself.
void TextBox::setText(std::string_view text) {
    editor_.setText(text);
    changed();
}

void TextBox::setFont(const std::string& font, double fontSize) {
    options_.font = font;
    options_.fontSize = fontSize;
    changed();
}

void TextBox::setColour(const Colour& colour) {
    options_.colour = colour;
    changed();
}

void TextBox::setAlign(TextAlign align) {
    options_.align = align;
    changed();
}

void TextBox::setHasBackground(bool on) {
    options_.hasBackground = on;
    changed();
}

void TextBox::setEditable(bool on) {
    options_.isEditable = on;
    changed();
}

bool TextBox::hasFocus() const {
    const auto input = input_.lock();
    return input && input->keyboardFocus().get() == this;
}

void TextBox::takeFocus() {
    // Shared ownership is required here, so this cannot be called from a constructor.
    if (auto input = input_.lock(); input && !removed_) {
        input->setKeyboardFocus(std::static_pointer_cast<TextBox>(shared_from_this()));
    }
}

void TextBox::refreshInputMethod() {
    const auto input = input_.lock();
    if (input && input->keyboardFocus().get() == this) input->refreshInputMethod();
}

void TextBox::removeSelf() {
    if (removed_) return;
    // The flag is set first, so a nested call returns at once and giving up the focus raises no
    // event. The subclass hook runs last, when the listener is already gone.
    removed_ = true;
    if (auto input = input_.lock()) input->boxRemoved(*this);
    listener_ = nullptr;
    removed();
}

void TextBox::raise(const std::string& phase) {
    if (removed_ || !listener_) return;
    // The listener may remove the box, and drop the last other reference to it.
    const auto self = std::static_pointer_cast<TextBox>(shared_from_this());
    // The copy keeps the function alive while it runs, even if it removes the box and so clears
    // listener_.
    const Listener listener = listener_;
    listener(UserInputEvent{phase, self});
}

bool TextBox::edited(bool textChanged) {
    lastChangeMs_ = now();
    // The subclass is told before the listener runs, so a view is up to date by then. The result
    // is true whether or not the text changed, because the input was used.
    changed();
    if (textChanged) raise("editing");
    return true;
}

// Returns whether the box uses the key. A release gives the same answer as the press but does
// nothing, so both halves of a keystroke are treated alike.
bool TextBox::key(const KeyPress& key, const std::function<std::string()>& clipboard) {
    const auto& name = key.keyName;
    const bool editing = isSubmitKey(name) || isCaretKey(name) || isTextKey(key) || isPaste(key);
    if (key.phase != "down") return editing;
    if (isSubmitKey(name)) {
        raise("submitted");
        return true;
    }
    if (isPaste(key)) {
        // Pasting takes the same path as typing, so a box that is not editable uses up the
        // shortcut without changing.
        if (clipboard) typeText(clipboard());
        return true;
    }
    // A text key is claimed here without inserting anything; its character comes through
    // typeText(), and adding it here too would double it.
    if (!isCaretKey(name)) return editing;
    // Other caret keys still work in a box that is not editable.
    if (!options_.isEditable && (name == "backspace" || name == "delete")) return true;
    bool moved = false;
    bool textChanged = false;
    if (name == "backspace") textChanged = editor_.deleteBackward();
    if (name == "delete") textChanged = editor_.deleteForward();
    if (name == "left") moved = editor_.moveLeft();
    if (name == "right") moved = editor_.moveRight();
    if (name == "home") moved = editor_.moveHome();
    if (name == "end") moved = editor_.moveEnd();
    // A key with no effect, such as "left" at the start, is still used up but does not restart the
    // blink.
    if (moved || textChanged) edited(textChanged);
    return true;
}

bool TextBox::typeText(std::string_view text) {
    if (!options_.isEditable) return true;
    // Committed text replaces the composition, which has to go before edited() lets a listener see
    // the box.
    editor_.clearComposition();
    return edited(editor_.insert(text));
}

void TextBox::compose(std::string_view composition, int cursor) {
    if (!options_.isEditable) return;
    if (composition.empty()) {
        editor_.clearComposition();
    } else {
        editor_.setComposition(composition, cursor);
    }
    // A composition is not yet part of the text, so the view is refreshed without an "editing"
    // event.
    edited(false);
}

void TextBox::placeCaret(std::size_t byteOffset) {
    // The editor moves an offset inside a cluster back to its start.
    editor_.setCaret(byteOffset);
    edited(false);
}

}  // namespace platform
