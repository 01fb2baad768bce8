/*
 * Builds the toolkit's buttons, labels, paragraphs and background images on top of the display
 * layer and makes them reachable by name. Loading registers wrappers that turn loosely typed
 * arguments into calls of the static methods, then publishes the module as a global. A paragraph
 * runs through three steps: the text is cut into words, the words are packed into lines, and one
 * text object per line goes into a group. Device family and pixel scale decide which image file or
 * font spacing is used.
 */
#include "gvkit/GVUI.hpp"

#include <vector>

#include "gvkit/GVDevices.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/DisplayConstructors.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// The words of a paragraph: cut at every space; an empty word at the very start is dropped.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const auto space = text.find(' ', start);
        // When no space is left, npos goes in as the length, and substr then takes the rest of the
        // text.
        words.push_back(text.substr(start, space == std::string::npos ? space : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    // Drops one empty word, so a text that starts with two spaces still begins with an empty word
    // and keeps one space of indent. The test for empty text guards front().
    if (!text.empty() && text.front() == ' ') words.erase(words.begin());
    return words;
}

std::vector<std::string> linesOf(const std::string& text, double maxChars) {
    std::vector<std::string> lines;
    std::string current;
    for (const auto& word : wordsOf(text)) {
        // A line break counts when it stands as a word of its own, with spaces around it; inside a
        // longer word it stays part of that word.
        if (word == "\n") {
            lines.push_back(current);
            // The space that will follow the new word is not counted. With maxChars 5, "ab cd ef"
            // first gives "ab " and 3 + 2 fits, making "ab cd "; then 6 + 2 is too long, so "ef "
            // starts the next line.
            current.clear();
        } else if (static_cast<double>(current.size() + word.size()) > maxChars) {
            lines.push_back(current);
            current = word + " ";
        } else {
            current += word + " ";
        }
    }
    // The last line has not been stored by the loop, so even an empty text gives one line.
    lines.push_back(current);
    return lines;
}

// Chooses which point of a line sits at x = 0: its left edge, its right edge or, for other names,
// its middle.
platform::ReferencePoint anchorOf(const std::string& align) {
    if (align == "left") return platform::ReferencePoint::CenterLeft;
    if (align == "right") return platform::ReferencePoint::CenterRight;
    return platform::ReferencePoint::Center;
}

// Turns a null pointer into a nil Value, so script callers can test for a failed creation in the
// usual way.
template <class Made>
Value asValue(std::shared_ptr<Made> made) {
    return made ? Value(std::move(made)) : Value();
}

// Arguments that are absent or do not convert become an empty text or 0 here, so the static
// methods receive plain C++ types.
void installConstructors() {
    auto& constructors = platform::Runtime::current().service<platform::DisplayConstructors>();
    constructors.add("newButton", makeFunction([](const Args& a) {
                         return asValue(GVUI::newButton(arg(a, 0).toTable()));
                     }));
    constructors.add("newLabel", makeFunction([](const Args& a) {
                         return asValue(GVUI::newLabel(arg(a, 0).toTable()));
                     }));
    constructors.add(
        "newParagraph", makeFunction([](const Args& a) {
            return asValue(GVUI::newParagraph(arg(a, 0).toString().value_or(""),
                                              arg(a, 1).toNumber().value_or(0), arg(a, 2)));
        }));
    constructors.add("newImageAllRect", makeFunction([](const Args& a) {
                         return asValue(GVUI::newImageAllRect(arg(a, 0).toObject<platform::Group>(),
                                                              arg(a, 1).toString().value_or(""),
                                                              arg(a, 2).toNumber().value_or(0),
                                                              arg(a, 3).toNumber().value_or(0)));
                     }));
}

}  // namespace

// A value that is not a table gives the whole fallback. The list {10, 20} over opaque white gives
// 10, 20, 255, 255.
platform::Colour colourOption(const Value& option, const platform::Colour& fallback) {
    const auto list = option.toTable();
    if (!list) return fallback;
    return platform::Colour{list->numberOr(1, fallback.r), list->numberOr(2, fallback.g),
                            list->numberOr(3, fallback.b), list->numberOr(4, fallback.a)};
}

std::shared_ptr<GVUI> GVUI::load() {
    auto module = std::make_shared<GVUI>();
    installConstructors();
    setGlobal("GVUI", module);
    return module;
}

std::shared_ptr<ImageButton> GVUI::newButton(const TablePtr& options) {
    return ImageButton::create(options);
}

std::shared_ptr<platform::Group> GVUI::newLabel(const TablePtr& options) {
    if (!options || !options->has("bounds")) return platform::Group::create();
    return TextLabel::create(options);
}

std::shared_ptr<platform::Group> GVUI::newParagraph(const std::string& text, double maxChars,
                                                    const Value& optionsOrSize) {
    auto options = optionsOrSize.toTable();
    // A bare size is wrapped as {size = n}, so the code below has one form of options to read.
    if (!options) options = Table::of({{"size", optionsOrSize}});
    const double size = options->numberOr("size", 0);
    const double lineHeight = options->numberOr("lineHeight", 1);
    const std::string align = options->stringOr("align", "left");
    Value colour = options->get("color");
    if (colour.isNil()) colour = options->get("textColor");
    if (colour.isNil()) colour = Table::list({255, 255, 255});
    // The colour found is written back, so a caller's own options table holds `color` after the
    // call. `color` wins over `textColor`, and white stands in when both are absent.
    options->set("color", colour);
    const auto tint = colourOption(colour, {255, 255, 255, 255});

    auto paragraph = platform::Group::create();
    std::string joined;
    const auto lines = linesOf(text, maxChars);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        platform::TextOptions line;
        line.text = lines[i];
        line.font = options->stringOr("font", platform::kSystemFont);
        line.fontSize = size;
        auto made = platform::Text::create(std::move(line));
        made->setFillColour(tint.r, tint.g, tint.b, 255);
        made->setReferencePoint(anchorOf(align));
        // The first line is centred one line height below the group's origin, not on it: size 20
        // with lineHeight 1.5 puts the lines at 30, 60, 90.
        made->setPosition(0, size * lineHeight * static_cast<double>(i + 1));
        paragraph->insert(made);
        joined += lines[i];
    }
    // The lines keep their trailing spaces, so words on either side of a break do not run together
    // in the joined text.
    paragraph->properties()->set("text", joined);
    return paragraph;
}

std::shared_ptr<platform::Image> GVUI::newImageAllRect(const platform::GroupPtr& parent,
                                                       const std::string& fileName, double width,
                                                       double height) {
    // Puts the suffix in place of a dot and brings the dot back with it: "bg.png" becomes
    // "bg_960x540.png".
    auto variant = [&](const std::string& suffix) {
        std::string name;
        for (const char c : fileName) name += c == '.' ? suffix : std::string(1, c);
        return name;
    };
    std::shared_ptr<platform::Image> image;
    if (GVDevices::has("android")) {
        image = platform::display::newImage(parent, variant("_960x540."));
        // The two device variants are sized by scale alone and ignore width and height. An image
        // of 960 by 540 comes out about 569 by 320.
        if (image) image->setScale(320.0 / 540.0, 320.0 / 540.0);
    } else if (GVDevices::has("iPad")) {
        image = platform::display::newImage(parent, variant("_1024x768."));
        if (image) image->setScale(0.46875, 0.46875);
    } else {
        image = platform::display::newImageRect(parent, fileName, width, height);
    }
    if (image) image->setPosition(globalNumber("centerX", 0), globalNumber("centerY", 0));
    return image;
}

std::shared_ptr<platform::BitmapText> GVUI::createGlyphwork(const std::string& fontName, double x,
                                                            double y, const std::string& text) {
    platform::BitmapText::Options options;
    options.fontName = fontName;
    options.x = x;
    options.y = y;
    options.text = text;
    // Above a pixel scale of 1 the glyphs are laid out with the "2x" spacings and the whole text
    // is then halved. The spacing choice and the scale below must therefore use the same flag.
    const bool halfScale =
        platform::Runtime::current().service<platform::Stage>().metrics().pixelScale > 1;
    const auto config = globalTable("configGlyphwork");
    // Without a configuration for this font, the spacing fields keep the defaults of
    // BitmapText::Options.
    if (const auto font = config ? config->table(fontName) : nullptr) {
        options.charSpacing = font->number(halfScale ? "charSpacing2x" : "charSpacing");
        options.spaceWidth = font->number(halfScale ? "spaceWidth2x" : "spaceWidth");
    }
    auto glyphs = platform::BitmapText::create(std::move(options));
    if (halfScale) glyphs->setScale(0.5, 0.5);
    return glyphs;
}

void GVUI::registerGlobalFont(const Value& font, const std::string& name) {
    setGlobal(name, font);
}

}  // namespace gv
