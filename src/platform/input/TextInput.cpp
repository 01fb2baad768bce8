/*
 * Routes keyboard input to the box that holds the focus, and moves that focus between boxes. Keys,
 * typed text and compositions look the box up through a weak reference, so without a live box they
 * are reported as not taken. A focus change stores the new state first, then tells the subclass
 * hook and the input method, and raises the boxes' events last, so listeners already see the new
 * holder.
 */
#include "platform/input/TextInput.hpp"

#include "platform/input/DesktopTextInput.hpp"
#include "platform/input/KeyInput.hpp"

namespace platform {

std::shared_ptr<TextInput> TextInput::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopTextInput>(runtime);
}

void TextInput::setKeyboardFocus(const TextBoxPtr& box) {
    const auto previous = focus_.lock();
    // A removed box counts as no box: asking to focus it takes the focus from the current holder.
    const auto next = box && !box->isRemoved() ? box : nullptr;
    if (previous == next) return;
    focus_ = next;
    focused_ = next.get();
    focusChanged(previous, next);
    if (inputMethod_) inputMethod_(next ? std::optional<Bounds>(next->bounds()) : std::nullopt);
    if (previous) previous->raise("ended");
    // The "ended" listener may have moved the focus or removed the new box, so "began" needs a
    // second look.
    if (next && focus_.lock() == next) next->raise("began");
}

bool TextInput::keyEvent(const KeyPress& key) {
    // The release of a key whose press a box took stays here too, even once the box has gone
    // (Escape submits on its press: its release is no back key).
    if (key.phase == "up" && heldKeys_.erase(key.keyName) > 0) return true;
    const auto box = keyboardFocus();
    const bool taken = box && box->key(key, clipboard_);
    // A repeated press inserts the same name again, which the set ignores, so one release clears
    // it.
    if (taken && key.phase == "down") heldKeys_.insert(key.keyName);
    return taken;
}

bool TextInput::textInput(std::string_view text) {
    const auto box = keyboardFocus();
    return box && box->typeText(text);
}

bool TextInput::textEditing(std::string_view composition, int cursor) {
    const auto box = keyboardFocus();
    if (!box) return false;
    box->compose(composition, cursor);
    return true;
}

void TextInput::setInputMethodControl(InputMethodControl control) {
    inputMethod_ = std::move(control);
    refreshInputMethod();
}

void TextInput::refreshInputMethod() {
    if (!inputMethod_) return;
    const auto box = keyboardFocus();
    inputMethod_(box ? std::optional<Bounds>(box->bounds()) : std::nullopt);
}

void TextInput::boxRemoved(const TextBox& box) {
    if (focused_ != &box) return;
    const auto focused = focus_.lock();  // null while the box is being destroyed
    focus_.reset();
    focused_ = nullptr;
    focusChanged(focused, nullptr);
    if (inputMethod_) inputMethod_(std::nullopt);
}

void TextInput::focusChanged(const TextBoxPtr&, const TextBoxPtr&) {}

TextBoxPtr RecordingTextInput::newTextBox(const TextBoxOptions& options) {
    // weak_from_this() is empty unless a shared_ptr owns this input, so create it with
    // make_shared.
    auto box = std::make_shared<TextBox>(weak_from_this(), options);
    boxes_.push_back(box);
    return box;
}

void RecordingTextInput::focusChanged(const TextBoxPtr&, const TextBoxPtr& now) {
    focusChanges_.push_back(now);
}

bool RecordingTextInput::type(std::string_view text) {
    return textInput(text);
}

bool RecordingTextInput::submit() {
    return keyEvent(KeyPress{"down", "return"});
}

}  // namespace platform
