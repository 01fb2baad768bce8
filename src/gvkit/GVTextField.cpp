/*
 * Publishes a global function that turns positional dynamic arguments into a wrapped-text style
 * when the module loads, and forwards field creation to TextField.
 */
#include "gvkit/GVTextField.hpp"

#include <charconv>

#include "gvkit/AutoWrappedText.hpp"
#include "gvkit/GVUI.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {

// A number, or a text that reads as one.
std::optional<double> sizeOption(const Value& size) {
    if (size.isNumber()) return size.asNumber();
    if (!size.isString()) return std::nullopt;
    const auto& text = size.asString();
    double parsed = 0;
    const auto end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    // The whole text must be consumed: "12.5" gives 12.5, while "12pt" stops at the p and, like an
    // empty or out-of-range text, counts as no size.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return parsed;
}

Value publishedAutoWrappedText(const Args& args) {
    const Value& colour = arg(args, 3);
    const Value& background = arg(args, 5);
    // Font, size and width may be missing, but the call fails here without both colour tables,
    // before any text is made.
    check(colour.isTable() && background.isTable(), "GVTextField", "autoWrappedText",
          "a colour and a background colour are needed");
    WrappedTextStyle style;
    if (const auto font = arg(args, 1).toString()) style.font = *font;
    style.size = sizeOption(arg(args, 2)).value_or(12);
    style.colour = colourOption(colour, platform::Colour{255, 255, 255, 255});
    style.width = arg(args, 4).toNumber();
    style.background = colourOption(background, platform::Colour{0, 0, 0, 255});
    return Value(autoWrappedText(TextField::textOption(arg(args, 0)), style));
}

}  // namespace

std::shared_ptr<GVTextField> GVTextField::load() {
    // The function holds no reference to the module, so it works independently of the instance
    // returned below.
    setGlobal("autoWrappedText", makeFunction(publishedAutoWrappedText));
    return std::make_shared<GVTextField>();
}

std::shared_ptr<TextField> GVTextField::newTextField(const TablePtr& options) {
    return TextField::create(options);
}

}  // namespace gv
