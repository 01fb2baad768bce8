/*
 * Breaks a text into lines by measured width and draws them as a block over a rectangle.
 * wrappedLines splits the text into paragraphs and fills each line greedily, measuring the whole
 * candidate line instead of adding up word widths. drawWrappedText supplies the font's measuring,
 * makes one text object per line and widens the bounds by each line's size.
 */
#include "gvkit/AutoWrappedText.hpp"

#include "platform/display/Display.hpp"
#include "platform/display/TextMetrics.hpp"

namespace gv {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isSeparator(char c) {
    return isSpace(c) || c == '-';
}

// The paragraphs between line breaks, empty ones left out.
std::vector<std::string_view> paragraphs(std::string_view text) {
    // The views point into the caller's characters, which must outlive them.
    std::vector<std::string_view> found;
    std::size_t start = 0;
    // Runs one step past the last character, so the end of the text closes the final paragraph as
    // a line break would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\n' && text[i] != '\r') continue;
        if (i > start) found.push_back(text.substr(start, i - start));
        // The pair counts as one break: in "a\r\nb" i moves on to 2 and start becomes 3, the index
        // of b.
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return found;
}

}  // namespace

std::vector<std::string> wrappedLines(std::string_view text, double width,
                                      const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> lines;
    for (const auto paragraph : paragraphs(text)) {
        std::string current;
        std::size_t at = 0;
        // Separators before the first word belong to no word.
        while (at < paragraph.size() && isSeparator(paragraph[at])) ++at;
        while (at < paragraph.size()) {
            const std::size_t wordStart = at;
            while (at < paragraph.size() && !isSeparator(paragraph[at])) ++at;
            while (at < paragraph.size() && isSeparator(paragraph[at])) ++at;
            const auto word = paragraph.substr(wordStart, at - wordStart);
            std::string candidate = current;
            candidate.append(word);
            // With one unit per character and a width of 6, "to be-come" gives "to be-" (exactly
            // 6, which still fits) and then "come". Trailing separators are measured with their
            // word.
            if (measure(candidate) <= width) {
                current = std::move(candidate);
            } else {
                lines.push_back(std::move(current));
                current.assign(word);
            }
        }
        // Also reached by a paragraph of separators alone, which therefore yields one empty line.
        lines.push_back(std::move(current));
    }
    return lines;
}

platform::GroupPtr autoWrappedText(const std::string& text, const WrappedTextStyle& style) {
    return drawWrappedText(text, style).group;
}

WrappedText drawWrappedText(const std::string& text, const WrappedTextStyle& style) {
    const double width = style.width.value_or(platform::display::stage().contentWidth());
    const platform::TextMeasure measure(style.font, style.size);
    const auto lines =
        wrappedLines(text, width, [&](std::string_view line) { return measure.width(line); });

    WrappedText drawn;
    drawn.group = platform::display::newGroup();
    auto background =
        platform::display::newRect(drawn.group, -width / 2, -style.size, width, 2 * style.size);
    background->setFill(style.background);
    // Starts as the background's extent. With size 10 that spans -10 to 10, while the outer lines
    // of three are centred at -13 and 13, so the lines have to be included too.
    drawn.bounds = platform::Bounds::centred(width, 2 * style.size);
    const double step = 1.3 * style.size;
    // With size 10 the step is 13, and three lines stand at -13, 0 and 13. The count becomes a
    // double before 1 is taken off, so an empty text does not wrap the unsigned count round.
    const double first = -step * (static_cast<double>(lines.size()) - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        platform::TextOptions options;
        options.text = lines[i];
        options.font = style.font;
        options.fontSize = style.size;
        auto line = platform::display::newText(drawn.group, std::move(options));
        line->setFillColour(style.colour.r, style.colour.g, style.colour.b, 255);
        const double y = first + step * static_cast<double>(i);
        line->setPosition(0, y);
        const auto size = measure.size(lines[i]);
        drawn.bounds.include(platform::Bounds::of(-size.width / 2, y - size.height / 2,
                                                  size.width / 2, y + size.height / 2));
    }
    return drawn;
}

}  // namespace gv
