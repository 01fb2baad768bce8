/*
 * Edits UTF-8 text by whole grapheme clusters. Incoming text and compositions pass through
 * sanitize() before they are stored, and the caret moves and deletions look up their targets with
 * clusterBoundaries(). Offsets are in bytes throughout, except for the composition cursor, which
 * arrives in code points and is converted. The composition is stored apart from the text and
 * joined to it only in the string that shownText() builds.
 */
#include "platform/input/EditableText.hpp"

#include <utf8proc.h>

#include <algorithm>

namespace platform {

namespace {

// The code point at a byte offset and its length in bytes; a negative length for invalid UTF-8.
utf8proc_ssize_t decode(std::string_view text, std::size_t at, utf8proc_int32_t& codepoint) {
    // The offset must lie inside the text. Passing the bytes that remain makes a sequence cut off
    // at the end come back as invalid instead of being read past.
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + at;
    return utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - at), &codepoint);
}

bool isLineBreak(utf8proc_int32_t codepoint) {
    return codepoint == '\n' || codepoint == '\r';
}

}  // namespace

std::string EditableText::sanitize(std::string_view input) {
    std::string kept;
    kept.reserve(input.size());
    std::size_t at = 0;
    while (at < input.size()) {
        utf8proc_int32_t codepoint = 0;
        const auto length = decode(input, at, codepoint);
        if (length <= 0) {
            // Skipping a single byte lets decoding pick up again at the next valid character: "a",
            // a stray 0x80 and "b" give "ab".
            ++at;  // a byte that starts no valid sequence
            continue;
        }
        // This category includes the tab and the delete character, so both are dropped.
        const bool control = utf8proc_category(codepoint) == UTF8PROC_CATEGORY_CC;
        if (!control || isLineBreak(codepoint))
            kept.append(input.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
    return kept;
}

// For "e", a two-byte combining accent and "x" the result is 0, 3, 4. Empty text gives just 0, so
// the list has at least one entry, which the caret methods rely on.
std::vector<std::size_t> EditableText::clusterBoundaries(std::string_view text) {
    std::vector<std::size_t> boundaries{0};
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    std::size_t at = 0;
    while (at < text.size()) {
        utf8proc_int32_t codepoint = 0;
        auto length = decode(text, at, codepoint);
        if (length <= 0) {
            // Only checked text is edited; a stray byte still counts as a cluster of its own.
            codepoint = -1;
            length = 1;
        }
        // The state carries over between calls because some breaks depend on more than two code
        // points: flags, for instance, pair up regional indicators.
        const bool breaks = previous < 0 || codepoint < 0 ||
                            utf8proc_grapheme_break_stateful(previous, codepoint, &state);
        // Offset 0 is already in the list.
        if (breaks && at > 0) boundaries.push_back(at);
        if (codepoint < 0) state = 0;
        previous = codepoint;
        at += static_cast<std::size_t>(length);
    }
    if (boundaries.back() != text.size()) boundaries.push_back(text.size());
    return boundaries;
}

void EditableText::setText(std::string_view text) {
    text_ = sanitize(text);
    caret_ = text_.size();
    clearComposition();
}

// Finds the first boundary beyond the offset and steps back one. With boundaries 0, 3, 4 an offset
// of 2 gives 0, and one past the end gives 4. The step back is valid because 0 is never beyond the
// offset.
void EditableText::setCaret(std::size_t byteOffset) {
    const auto boundaries = clusterBoundaries(text_);
    const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), byteOffset);
    caret_ = *(after - 1);
}

bool EditableText::insert(std::string_view input) {
    const std::string kept = sanitize(input);
    // Input made up only of dropped characters counts as no change.
    if (kept.empty()) return false;
    text_.insert(caret_, kept);
    caret_ += kept.size();
    // A combining mark joins the cluster before it; the caret stays at a cluster boundary.
    setCaret(caret_);
    return true;
}

// moveLeft() finds where the cluster starts, so an "e" and its accent go together.
bool EditableText::deleteBackward() {
    if (caret_ == 0) return false;
    const std::size_t end = caret_;
    moveLeft();
    text_.erase(caret_, end - caret_);
    return true;
}

bool EditableText::deleteForward() {
    if (caret_ >= text_.size()) return false;
    const std::size_t start = caret_;
    moveRight();
    text_.erase(start, caret_ - start);
    // moveRight() was used just to find the cluster's end; the caret belongs where the deletion
    // began.
    caret_ = start;
    return true;
}

bool EditableText::moveLeft() {
    if (caret_ == 0) return false;
    const auto boundaries = clusterBoundaries(text_);
    const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), caret_);
    // The caret is above 0 here and the first boundary is 0, so there is an entry before the one
    // found.
    caret_ = *(at - 1);
    return true;
}

bool EditableText::moveRight() {
    if (caret_ >= text_.size()) return false;
    const auto boundaries = clusterBoundaries(text_);
    // The text's end is a boundary beyond the caret, so the search finds an entry.
    caret_ = *std::upper_bound(boundaries.begin(), boundaries.end(), caret_);
    return true;
}

bool EditableText::moveHome() {
    const bool moved = caret_ != 0;
    caret_ = 0;
    return moved;
}

bool EditableText::moveEnd() {
    const bool moved = caret_ != text_.size();
    caret_ = text_.size();
    return moved;
}

void EditableText::setComposition(std::string_view composition, int cursor) {
    composition_ = sanitize(composition);
    // The cursor counts code points; walk that many of them.
    std::size_t at = 0;
    for (int i = 0; i < cursor && at < composition_.size(); ++i) {
        utf8proc_int32_t codepoint = 0;
        const auto length = decode(composition_, at, codepoint);
        // Advancing by at least one byte ensures that the walk ends.
        at += static_cast<std::size_t>(std::max<utf8proc_ssize_t>(length, 1));
    }
    // A negative cursor means the end, and one that is too large stops there. For a two-byte "é"
    // followed by "a", cursor 1 becomes byte offset 2.
    compositionCursor_ = cursor < 0 ? composition_.size() : at;
}

void EditableText::clearComposition() {
    composition_.clear();
    compositionCursor_ = 0;
}

// The insertion point is the caret, so offsets up to it mean the same in the text and in the shown
// string.
std::string EditableText::shownText() const {
    if (composition_.empty()) return text_;
    std::string shown = text_;
    shown.insert(caret_, composition_);
    return shown;
}

}  // namespace platform
