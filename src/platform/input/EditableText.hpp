#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8 text being edited: a caret that stands between grapheme clusters (what a reader sees as
// one character: "e" with a combining accent, a flag, a family emoji), so that every step and
// every deletion takes a whole cluster, and a composition, the text an input method is still
// composing, which is shown at the caret and is not part of the text until it is committed.
//
// Everything that comes in is checked: invalid UTF-8 and control characters other than the line
// breaks "\n" and "\r" are dropped.
class EditableText {
public:
    // The input with invalid bytes and control characters (line breaks excepted) left out.
    static std::string sanitize(std::string_view input);
    // The byte offsets at which grapheme clusters begin, and the text's end: 0 ... size.
    static std::vector<std::size_t> clusterBoundaries(std::string_view text);

    const std::string& text() const { return text_; }
    // Replaces the text (checked) and puts the caret at its end; drops any composition.
    void setText(std::string_view text);

    // The caret as a byte offset into the text.
    std::size_t caret() const { return caret_; }
    // Puts the caret at the cluster boundary nearest to the byte offset (at or before it).
    void setCaret(std::size_t byteOffset);

    // Editing at the caret. Each returns whether the text changed.
    bool insert(std::string_view input);
    bool deleteBackward();
    bool deleteForward();

    // Caret moves, one cluster or to an end. Each returns whether the caret moved.
    bool moveLeft();
    bool moveRight();
    bool moveHome();
    bool moveEnd();

    // The input method's text in progress, with its cursor in code points from its start.
    void setComposition(std::string_view composition, int cursor);
    void clearComposition();
    const std::string& composition() const { return composition_; }
    // The composition's cursor as a byte offset into the composition.
    std::size_t compositionCursor() const { return compositionCursor_; }

    // The text as shown: the composition inserted at the caret.
    std::string shownText() const;
    // Where the caret is drawn within shownText(): after the composition's cursor.
    std::size_t shownCaret() const { return caret_ + compositionCursor_; }

private:
    std::string text_;
    std::size_t caret_ = 0;
    std::string composition_;
    std::size_t compositionCursor_ = 0;
};

}  // namespace platform
