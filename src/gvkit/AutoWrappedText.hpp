#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Colour.hpp"
#include "platform/display/FontRegistry.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// How autoWrappedText draws: the font and size of the lines, their colour, the wrapping width
// (the visible screen width when absent) and the background's colour.
struct WrappedTextStyle {
    std::string font = platform::kSystemFont;
    double size = 12;
    platform::Colour colour;
    std::optional<double> width;
    platform::Colour background{0, 0, 0, 255};
};

// The lines a text wraps into. Line breaks ("\r\n", "\n", "\r") end paragraphs, and empty
// paragraphs are dropped. A word (a run of characters that are neither white space nor "-")
// travels with the white space and hyphens after it, so a hyphenated word may break after its
// hyphen. Words fill a line while it measures no wider than the width; a word that does not fit
// starts the next line, and when even the first word of a paragraph is too wide the empty line
// before it is kept. Words are never broken.
std::vector<std::string> wrappedLines(std::string_view text, double width,
                                      const std::function<double(std::string_view)>& measure);

// A group with a background of the width by twice the size, centred on the origin, behind the
// lines of the text: each centred across, 1.3 times the size apart, the block centred on the
// origin (so a text of one line sits on the origin).
platform::GroupPtr autoWrappedText(const std::string& text, const WrappedTextStyle& style);

// The same group with the extent of its content in its own frame, known from the measuring (so
// the lines need not be laid out to be placed).
struct WrappedText {
    platform::GroupPtr group;
    platform::Bounds bounds;
};
WrappedText drawWrappedText(const std::string& text, const WrappedTextStyle& style);

}  // namespace gv
