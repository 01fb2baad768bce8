/*
 * Builds a touch button out of up to two images and a label, and drives its look and callbacks
 * from touch events. build keeps the options table, inserts the images first so that the label
 * lies above them, and registers a listener that hands events to touch. touch changes the look
 * through setPressed, reaches the caller's functions through callListener, and uses focus_ to
 * follow one press from its beginning to its end. setPressed reads selected_ to choose which image
 * stands for which state, and resizes the label to match.
 */
#include "gvkit/ImageButton.hpp"

#include "gvkit/GVUI.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

double optionNumber(const TablePtr& options, const char* key, double fallback) {
    return options->number(key).value_or(fallback);
}

// Alpha of the highlight and of the shadow under a label of that colour.
struct EmbossAlphas {
    double highlight;
    double shadow;
};
EmbossAlphas embossAlphas(const platform::Colour& colour) {
    // The average of the three channels decides. White averages 255 and gets a faint highlight
    // (20) with a strong shadow (128); 200, 100, 80 averages just under 127 and gets a strong
    // highlight (140) with a faint shadow (20).
    const bool bright = (colour.r + colour.g + colour.b) / 3 > 127;
    return bright ? EmbossAlphas{20, 128} : EmbossAlphas{140, 20};
}

}  // namespace

bool isHighResolutionScreen() {
    const auto& metrics = platform::Runtime::current().service<platform::Stage>().metrics();
    return metrics.pixelScale > 1;
}

std::shared_ptr<ImageButton> ImageButton::create(const TablePtr& options) {
    // Building is a separate step because build uses shared_from_this, which needs a shared_ptr to
    // own the object already. Missing options become an empty table, so later lookups need no null
    // check.
    auto button = std::shared_ptr<ImageButton>(new ImageButton());
    button->build(options ? options : Table::make());
    return button;
}

platform::DisplayObjectPtr ImageButton::sourceImage(const char* source, const char* width,
                                                    const char* height) {
    const Value given = options_->get(source);
    if (auto object = given.toObject<platform::DisplayObject>()) {
        // A display object keeps its own transform inside the button.
        insert(object);
        return object;
    }
    const auto file = given.toString();
    if (!file) return nullptr;
    const auto self = std::static_pointer_cast<Group>(shared_from_this());
    const auto w = options_->number(width);
    const auto h = options_->number(height);
    // A size counts only when both numbers are given; a single one is ignored.
    if (w && h) return platform::display::newImageRect(self, *file, *w, *h);
    return platform::display::newImage(self, *file);
}

void ImageButton::build(const TablePtr& options) {
    options_ = options;
    default_ = sourceImage("defaultSrc", "defaultX", "defaultY");
    over_ = sourceImage("overSrc", "overX", "overY");
    if (over_) {
        over_->setVisible(false);
        if (const auto alpha = options_->number("overAlpha")) over_->setAlpha(*alpha);
        // setPressed later reads this scale back from the image to resize the label.
        if (const auto factor = options_->number("overScale")) over_->scale(*factor, *factor);
    }
    // Listeners are taken only when they are functions.
    auto listener = [&](const char* key) {
        const Value value = options_->get(key);
        return value.isFunction() ? value : Value();
    };
    onPress_ = listener("onPress");
    onRelease_ = listener("onRelease");
    onEvent_ = listener("onEvent");
    id_ = options_->get("id");
    if (!options_->get("text").isNil()) setText(options_->get("text"));
    setPosition(optionNumber(options_, "x", 0), optionNumber(options_, "y", 0));
    // The listener holds the button weakly, because a strong pointer stored in the button's own
    // listener would keep the button alive. A call without a live button or an event table returns
    // false.
    addEventListener(
        "touch",
        Value(makeFunction([weak = std::weak_ptr<ImageButton>(std::static_pointer_cast<ImageButton>(
                                shared_from_this()))](const Args& args) {
            auto self = weak.lock();
            const auto event = arg(args, 0).toTable();
            return self && event ? self->touch(event) : Value(false);
        })));
}

// --- The label ---

void ImageButton::setText(const Value& text) {
    const std::string shown = text.describe();
    if (options_->truthy("isBitmapFont")) {
        setBitmapText(shown);
    } else {
        setSystemText(shown);
    }
}

void ImageButton::removeLabel() {
    // The loop goes over pointers to the members, so reset empties the members themselves and not
    // copies. The bitmap label is not among them, as setBitmapText reuses it.
    for (auto* part : {&highlight_, &shadow_, &text_}) {
        if (*part) (*part)->removeSelf();
        part->reset();
    }
}

void ImageButton::placeLabelPart(const platform::DisplayObjectPtr& part, double x, double y) {
    // Undoes the doubled font size of setSystemText: on a high-resolution screen size 20 is made
    // at 40 and drawn at 0.5, which is 20 units again with finer pixels.
    const double scale = isHighResolutionScreen() ? 0.5 : 1;
    part->setScale(scale, scale);
    part->setRotation(0);
    part->setPosition(x, y);
    insert(part);
}

void ImageButton::setSystemText(const std::string& text) {
    removeLabel();
    const double size = optionNumber(options_, "size", 20) * (isHighResolutionScreen() ? 2 : 1);
    const auto colour = colourOption(options_->get("textColor"), {255, 255, 255, 255});
    const double offsetX = optionNumber(options_, "offsetX", 0);
    const double offsetY = optionNumber(options_, "offsetY", 0);
    auto part = [&](const platform::Colour& tint) {
        platform::TextOptions label;
        label.text = text;
        label.font = options_->stringOr("font", platform::kSystemFontBold);
        label.fontSize = size;
        auto made = platform::Text::create(std::move(label));
        made->setFillColour(tint.r, tint.g, tint.b, tint.a);
        return made;
    };
    // The emboss parts go in before the main text so that they lie beneath it, the highlight
    // shifted by 1.5 and the shadow by -1 on both axes.
    if (options_->truthy("emboss")) {
        const auto alphas = embossAlphas(colour);
        highlight_ = part({255, 255, 255, alphas.highlight});
        placeLabelPart(highlight_, 1.5 + offsetX, 1.5 + offsetY);
        shadow_ = part({0, 0, 0, alphas.shadow});
        placeLabelPart(shadow_, offsetX - 1, offsetY - 1);
    }
    text_ = part(colour);
    placeLabelPart(text_, offsetX, offsetY);
}

void ImageButton::setBitmapText(const std::string& text) {
    const double scale = isHighResolutionScreen() ? 0.5 : 1;
    if (bitmapText_) {
        bitmapText_->setText(text);
    } else {
        bitmapText_ = GVUI::createGlyphwork(options_->stringOr("font", platform::kSystemFontBold),
                                            0, 0, text);
        // The font scale is set on the text, apart from the object's own scale, which
        // placeLabelPart, setPressed and the last line of this method write.
        if (const auto fontScale = options_->number("fontScale")) {
            bitmapText_->setTextScale(*fontScale);
        }
        placeLabelPart(bitmapText_, optionNumber(options_, "offsetX", 0),
                       optionNumber(options_, "offsetY", 0));
    }
    // A reused label does not pass through placeLabelPart again, so its base scale is put back
    // here.
    bitmapText_->setScale(scale, scale);
}

std::vector<platform::DisplayObjectPtr> ImageButton::labelParts() const {
    std::vector<platform::DisplayObjectPtr> parts;
    for (const auto& part : {highlight_, shadow_, text_}) {
        if (part) parts.push_back(part);
    }
    if (bitmapText_) parts.push_back(bitmapText_);
    return parts;
}

// --- Looks ---

void ImageButton::setPressed(bool pressed) {
    // Returning when nothing changes matters because the label is scaled by a ratio: repeated
    // moves inside the button would otherwise enlarge it again and again. Without both images only
    // the flag is recorded.
    if (pressed == pressed_ || !default_ || !over_) {
        pressed_ = pressed;
        return;
    }
    // A selected button rests on the over image and is pushed to the default one, so a press still
    // shows a change.
    const auto& resting = selected_ ? over_ : default_;
    const auto& pushed = selected_ ? default_ : over_;
    resting->setVisible(!pressed);
    pushed->setVisible(pressed);
    // The label follows the scale of the image it now lies on, so a press and its release
    // leave it as it was.
    const auto& from = pressed ? resting : pushed;
    const auto& to = pressed ? pushed : resting;
    const bool rescale = from->xScale() != to->xScale() || from->yScale() != to->yScale();
    for (const auto& part : labelParts()) {
        // The resting image's alpha is used for press and release alike. Emboss strengths are part
        // of the fill colours and are not overwritten.
        part->setAlpha(resting->alpha());
        // With a default image at 1 and an over image at 1.2, a press multiplies the label's scale
        // by 1.2 and the release by 1 / 1.2. A zero scale is left out because it would be divided
        // by.
        if (rescale && from->xScale() != 0 && from->yScale() != 0) {
            part->scale(to->xScale() / from->xScale(), to->yScale() / from->yScale());
        }
    }
    pressed_ = pressed;
}

void ImageButton::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    // Only the images are switched here; the label keeps its scale and alpha.
    if (default_) default_->setVisible(!selected);
    if (over_) over_->setVisible(selected);
}

// --- Touches ---

TablePtr ImageButton::buttonEvent(const char* phase, const TablePtr& touch) {
    // Positions are given from the button's top left corner: a touch at x 130 on a button whose
    // bounds start at 100 reports 30.
    const auto bounds = contentBounds();
    auto event = Table::of({
        {"phase", phase},
        {"x", touch->numberOr("x", 0) - bounds.xMin},
        {"y", touch->numberOr("y", 0) - bounds.yMin},
        {"isActive", active_},
        {"target", Value(shared_from_this())},
    });
    if (!id_.isNil()) event->set("id", id_);
    return event;
}

Value ImageButton::callListener(const char* phase, const Value& plain, const TablePtr& touch) {
    // onEvent takes precedence: when it is set, onPress and onRelease are not called. Without a
    // fitting listener the touch counts as not consumed.
    if (onEvent_.isFunction()) return onEvent_.call({buttonEvent(phase, touch)});
    if (plain.isFunction()) return plain.call({touch});
    return false;
}

void ImageButton::releaseFocus(const TablePtr& event) {
    // The flag is cleared before the id is looked at, so a touch without an id also ends the
    // press.
    focus_ = false;
    const auto id = event->number("id");
    if (!id) return;
    auto& touches = platform::Runtime::current().service<platform::Stage>().touches();
    // Only the focus this button holds; another object may have taken the touch since.
    if (touches.focus(static_cast<int>(*id)).get() == this) {
        touches.setFocus(nullptr, static_cast<int>(*id));
    }
}

Value ImageButton::touch(const TablePtr& event) {
    if (!active_) return false;
    const Value phase = event->get("phase");
    if (phase == Value("began")) {
        // The look changes before the listener runs, so the listener already sees the button
        // pressed.
        setPressed(true);
        const Value result = callListener("press", onPress_, event);
        if (const auto id = event->number("id")) {
            platform::Runtime::current().service<platform::Stage>().touches().setFocus(
                std::static_pointer_cast<DisplayObject>(shared_from_this()), static_cast<int>(*id));
        }
        // Set whatever the listener returned and even without a touch id, since the later phases
        // are followed by this flag.
        focus_ = true;
        return result;
    }
    // Moves and ends count only after a press that began on this button; a finger sliding in from
    // outside is ignored.
    if (!focus_) return false;
    const bool inside =
        contentBounds().contains(platform::Point{event->numberOr("x", 0), event->numberOr("y", 0)});
    Value result = false;
    if (phase == Value("moved")) {
        setPressed(inside);
    } else if (phase == Value("ended") || phase == Value("cancelled")) {
        setPressed(false);
        // A cancelled touch, or one that ends outside, restores the look and gives up the focus
        // without a release call.
        if (phase == Value("ended") && inside) result = callListener("release", onRelease_, event);
        releaseFocus(event);
    }
    return result;
}

gv::Value ImageButton::get(std::string_view name) const {
    if (name == "isActive") return active_;
    if (name == "isPressed") return pressed_;
    if (name == "isSelected") return selected_;
    if (name == "isFocus") return focus_;
    return Group::get(name);
}

void ImageButton::set(std::string_view name, const gv::Value& value) {
    // isActive is the one state that can be written by name here; other names, isPressed among
    // them, go on to Group.
    if (name == "isActive") return setActive(value.truthy());
    Group::set(name, value);
}

}  // namespace gv
