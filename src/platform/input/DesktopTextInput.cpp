/*
 * Draws and drives text boxes on the desktop. newTextBox() makes a box and puts its view into the
 * stage's native layer; the box owns the view, while the view holds the box weakly and returns
 * neutral values once it is gone. A touch goes from the view to the box as a focus request and a
 * caret offset, and each draw reads the box's current state back. Drawing, caret placement and hit
 * testing share textLeft(), whose remembered scroll offset keeps them in agreement about where the
 * text lies.
 */
#include "platform/input/DesktopTextInput.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/display/DrawContext.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// Gives an empty string when SDL's video subsystem is not running or the clipboard has no text.
// SDL hands over a buffer that the caller must release, so the text is copied first.
std::string systemClipboard() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string copied = text ? text : "";
    SDL_free(text);
    return copied;
}

// The corners go round the box in order, as an outline or a convex fill needs; swapping two would
// cross the edges.
std::vector<Point> corners(const Bounds& b) {
    return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
}

void fillBox(DrawContext& context, const Affine& toPixels, const Bounds& box, const Colour& colour,
             double alpha) {
    context.fillConvex(toPixels, corners(box), colour, box, alpha);
}

// The floor of 0.25 keeps a tiny or zero pixel scale from being used; without a runtime the scale
// is 1.
double outputScale() {
    auto* runtime = Runtime::currentOrNull();
    return runtime ? std::max(0.25, runtime->service<Stage>().metrics().pixelScale) : 1;
}

}  // namespace

DesktopTextInput::DesktopTextInput(Runtime& runtime) : runtime_(runtime) {
    setClipboard(systemClipboard);
}

TextBoxPtr DesktopTextInput::newTextBox(const TextBoxOptions& options) {
    auto box = std::make_shared<DesktopTextBox>(weak_from_this(), options);
    // Showing is a separate step because it calls shared_from_this(), which works only once
    // make_shared has finished and a shared pointer owns the box.
    box->show(runtime_.service<Stage>().nativeLayer());
    return box;
}

// --- The box ---

DesktopTextBox::DesktopTextBox(std::weak_ptr<TextInput> input, const TextBoxOptions& options)
    : TextBox(std::move(input), options) {}

DesktopTextBox::~DesktopTextBox() {
    if (view_) view_->removeSelf();
}

void DesktopTextBox::show(const GroupPtr& layer) {
    // The view is stored before changed() runs, since changed() positions it and does nothing
    // without it.
    view_ = TextBoxView::create(std::static_pointer_cast<TextBox>(shared_from_this()));
    layer->insert(view_);
    changed();
}

void DesktopTextBox::changed() {
    if (view_) view_->setPosition(options().x, options().y);
}

void DesktopTextBox::removed() {
    if (view_) view_->removeSelf();
}

// --- The view ---

std::shared_ptr<TextBoxView> TextBoxView::create(std::weak_ptr<TextBox> box) {
    // The constructor is private, so make_shared cannot reach it.
    auto view = std::shared_ptr<TextBoxView>(new TextBoxView());
    view->box_ = std::move(box);
    view->setHitTestable(true);
    // The view holds its listeners, so a strong pointer captured here would form a cycle and keep
    // the view alive for good.
    std::weak_ptr<TextBoxView> weak = view;
    view->addEventListener("touch", gv::makeFunction([weak](const gv::Args& args) {
                               const auto self = weak.lock();
                               const auto event = gv::arg(args, 0).toTable();
                               return self && event ? self->onTouch(event) : gv::Value(true);
                           }));
    // A native view keeps its taps too.
    view->addEventListener("tap",
                           gv::makeFunction([](const gv::Args&) { return gv::Value(true); }));
    return view;
}

// The frame is centred on the view's origin: a box 100 wide runs from -50 to 50.
Bounds TextBoxView::localBounds() const {
    const auto box = box_.lock();
    return box ? Bounds::centred(box->options().width, box->options().height) : Bounds{};
}

// The picture is rendered again only when the text, font, size or output scale differs from the
// last time. Colour is not part of the key because it is applied when the picture is drawn.
const TextLine& TextBoxView::line() const {
    const auto box = box_.lock();
    if (!box) return line_;
    const auto& o = box->options();
    const std::string shown = box->editor().shownText();
    const double scale = outputScale();
    if (shown != lineText_ || o.font != lineFont_ || o.fontSize != lineSize_ ||
        scale != lineScale_) {
        line_ = renderTextLine(o.font, o.fontSize, shown);
        lineText_ = shown;
        lineFont_ = o.font;
        lineSize_ = o.fontSize;
        lineScale_ = scale;
    }
    return line_;
}

// Worked example: a box 100 wide has 92 inside its padding. With text 150 wide, the caret at 120
// and no scroll yet, the scroll becomes 28 and the left edge -50 + 4 - 28 = -74, which puts the
// caret at 46, the inner right edge.
double TextBoxView::textLeft() const {
    const auto box = box_.lock();
    if (!box) return 0;
    const auto& o = box->options();
    const auto& text = line();
    const Bounds frame = localBounds();
    const double inner = std::max(0.0, frame.width() - 2 * kPadding);
    if (text.width <= inner) {
        // Text that fits needs no shift, and forgetting the old one lets longer text start from
        // its beginning again.
        scroll_ = 0;
        switch (o.align) {
            case TextAlign::Center:
                return -text.width / 2;
            case TextAlign::Right:
                return frame.xMax - kPadding - text.width;
            case TextAlign::Left:
                break;
        }
        return frame.xMin + kPadding;
    }
    // Wider than the box: shift it just enough to keep the caret in view.
    const std::string shown = box->editor().shownText();
    const double caret = measureTextWidth(
        o.font, o.fontSize, std::string_view(shown).substr(0, box->editor().shownCaret()));
    // The scroll is kept between calls, so the text stays still until the caret leaves the inner
    // width on one side.
    if (caret - scroll_ > inner) scroll_ = caret - inner;
    if (caret - scroll_ < 0) scroll_ = caret;
    // After a deletion the old scroll may be too large. Text cut from 150 to 110 in an inner width
    // of 92 allows at most 18, so no gap opens at the right.
    scroll_ = std::clamp(scroll_, 0.0, text.width - inner);
    return frame.xMin + kPadding - scroll_;
}

// The offset counts bytes of the shown text, composition included; one past the end is taken as
// the end.
double TextBoxView::caretX(std::size_t shownByteOffset) const {
    const auto box = box_.lock();
    if (!box) return 0;
    const auto& o = box->options();
    const std::string shown = box->editor().shownText();
    const auto prefix = std::string_view(shown).substr(0, std::min(shownByteOffset, shown.size()));
    return textLeft() + measureTextWidth(o.font, o.fontSize, prefix);
}

std::size_t TextBoxView::boundaryNearest(double localX) const {
    const auto box = box_.lock();
    if (!box) return 0;
    // Returning the present caret makes a click during composition leave it where it is.
    const auto& editor = box->editor();
    // While an input method composes, the caret stays with the composition.
    if (!editor.composition().empty()) return editor.caret();
    const auto& o = box->options();
    const double left = textLeft();
    std::size_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (const std::size_t boundary : EditableText::clusterBoundaries(editor.text())) {
        const double x =
            left + measureTextWidth(o.font, o.fontSize,
                                    std::string_view(editor.text()).substr(0, boundary));
        // The strict comparison gives a tie to the earlier boundary: with boundaries at 8 and 16,
        // a click at 12 picks 8.
        if (std::abs(x - localX) < best) {
            best = std::abs(x - localX);
            nearest = boundary;
        }
    }
    return nearest;
}

bool TextBoxView::caretShown() const {
    const auto box = box_.lock();
    if (!box || !box->hasFocus() || !box->options().isEditable) return false;
    const auto* runtime = Runtime::currentOrNull();
    const double since = (runtime ? runtime->getTimer() : 0) - box->lastChangeMs();
    // One cycle lasts 1000 ms: 1300 ms after an edit the remainder is 300 and the caret shows, at
    // 1700 ms it is 700 and the caret hides. A change time ahead of the clock counts as shown.
    return since < 0 ||
           std::fmod(since, 2 * DesktopTextInput::kBlinkMs) < DesktopTextInput::kBlinkMs;
}

// Each path returns true, so the touch is kept here even if the box is removed or the phase is not
// "began". A box that is not editable takes no focus but still has its caret placed.
gv::Value TextBoxView::onTouch(const gv::TablePtr& event) {
    const auto box = box_.lock();
    if (!box || box->isRemoved()) return true;
    if (event->get("phase") != gv::Value("began")) return true;
    if (!box->hasFocus() && box->options().isEditable) box->takeFocus();
    const auto local = contentToLocal(Point{event->numberOr("x", 0), event->numberOr("y", 0)});
    if (local) box->placeCaret(boundaryNearest(local->x));
    return true;
}

void TextBoxView::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    const auto box = box_.lock();
    if (!box || box->isRemoved()) return;
    const auto& o = box->options();
    const Bounds frame = localBounds();
    if (o.hasBackground) {
        fillBox(context, toPixels, frame, Colour{255, 255, 255, 255}, alpha);
        context.strokePath(toPixels, corners(frame), true, 1, Colour::grey(150), alpha);
    }
    const auto& text = line();
    const double left = textLeft();
    // Empty text may have no height of its own; the font's line height then gives the caret its
    // size.
    const double height = text.height > 0 ? text.height : lineHeight(o.font, o.fontSize);
    const double top = -height / 2;
    const double innerMin = frame.xMin + kPadding;
    const double innerMax = frame.xMax - kPadding;

    // The text, cut to the inside of the box.
    if (text.picture && text.width > 0) {
        // Clipping is done by choosing a part of the picture. With a left edge of -74, a width of
        // 150 and an inner range of -46 to 46, the region runs from 28/150 to 120/150.
        const double x0 = std::max(left, innerMin);
        const double x1 = std::min(left + text.width, innerMax);
        if (x1 > x0) {
            const TextureRegion region{(x0 - left) / text.width, 0, (x1 - left) / text.width, 1};
            context.drawBitmap(toPixels, text.picture, Bounds::of(x0, top, x1, top + text.height),
                               region, o.colour, alpha);
        }
    }
    // The composition, underlined where it stands.
    const auto& editor = box->editor();
    // One output pixel in the units of the context, so the underline and the caret are two pixels
    // thick at any scale.
    const double pixel = 1 / context.pixelScale();
    if (!editor.composition().empty()) {
        // The composition sits at the caret in the shown text, so its ends are the caret and the
        // caret plus its byte length. Both are held inside the padding, and nothing is drawn if no
        // width is left.
        const double from = std::max(innerMin, caretX(editor.caret()));
        const double to = std::min(innerMax, caretX(editor.caret() + editor.composition().size()));
        const double y = top + height - 2 * pixel;
        if (to > from)
            fillBox(context, toPixels, Bounds::of(from, y, to, y + 2 * pixel), o.colour, alpha);
    }
    // The caret.
    if (caretShown()) {
        // Clamping keeps the caret's centre within the padding even when rounding or a very narrow
        // box would put it outside.
        const double x = std::clamp(caretX(editor.shownCaret()), innerMin, innerMax);
        fillBox(context, toPixels,
                Bounds::of(x - pixel, top + pixel, x + pixel, top + height - pixel), o.colour,
                alpha);
    }
}

}  // namespace platform
