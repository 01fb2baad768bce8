/*
 * Draws an editable text and swaps it for a native text box while the player types. A touch on an
 * invisible rectangle toggles editing: beginning takes the touch focus, opens the box and starts a
 * per-frame check, and endEditing undoes all three. Typed text flows from the box through
 * handlerFunction into the kept text, the drawing and then the callback. Listeners and the frame
 * step hold the field weakly, so they never keep it alive.
 */
#include "gvkit/TextField.hpp"

#include "gvkit/AutoWrappedText.hpp"
#include "gvkit/GVUI.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TextInput.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Null when no runtime exists, so a field that outlives the runtime can still end its editing.
platform::TouchInput* touches() {
    auto* runtime = platform::Runtime::currentOrNull();
    return runtime ? &runtime->service<platform::Stage>().touches() : nullptr;
}

}  // namespace

std::string TextField::textOption(const Value& text) {
    if (text.isString()) return text.asString();
    if (text.isNumber()) return formatNumber(text.asNumber());
    return "";
}

std::shared_ptr<TextField> TextField::create(const TablePtr& options) {
    const auto o = options ? options : Table::make();
    auto field = std::shared_ptr<TextField>(new TextField());
    field->x_ = o->numberOr("x", 0);
    field->y_ = o->numberOr("y", 0);
    field->group_ = o->get("group").toObject<platform::Group>();
    field->font_ = o->stringOr("font", platform::kSystemFont);
    field->size_ = o->numberOr("size", 12);
    field->width_ = o->numberOr("width", 100);
    field->color_ = colourOption(o->get("color"), platform::Colour{255, 255, 255, 255});
    field->callback_ = o->get("callback");
    // A background colour without alpha is opaque; without a background colour there is none.
    field->backgroundColor_ = o->has("backgroundColor")
                                  ? colourOption(o->get("backgroundColor"), {0, 0, 0, 255})
                                  : platform::Colour{0, 0, 0, 0};
    field->text_ = textOption(o->get("text"));
    field->updateText();

    // Centred on the field's position and one font size high: x 160, y 100, width 100 and size 12
    // pass 110 and 94 as the corner.
    auto area =
        platform::display::newRect(field->group_, field->x_ - field->width_ / 2,
                                   field->y_ - field->size_ / 2, field->width_, field->size_);
    // Hidden but still hit-testable: it receives touches without covering the text.
    area->setVisible(false);
    area->setHitTestable(true);
    // The field owns the area and the area its listeners; a strong pointer here would close a
    // cycle and the destructor would never run.
    std::weak_ptr<TextField> weak = field;
    area->addEventListener("touch", makeFunction([weak](const Args& args) {
                               const auto self = weak.lock();
                               const auto event = arg(args, 0).toTable();
                               return self && event ? self->onTouch(event) : Value(true);
                           }));
    // Taken off the stage with its group or scene: the editing ends at once.
    area->addEventListener("finalize", makeFunction([weak](const Args&) {
                               if (auto self = weak.lock(); self && self->isEditing_) {
                                   self->endEditing();
                               }
                               return Value();
                           }));
    field->touchArea_ = std::move(area);
    return field;
}

// Weak pointers to the field have already expired here, so neither the finalize listener nor the
// frame step can end the editing any more. Testing the box as well covers one opened directly
// through addEditableTextField.
TextField::~TextField() {
    if (isEditing_ || nativeTextField_) endEditing();
}

// Each call builds a new, visible group and puts it into the field's group again. A caller that
// needs the text hidden while the box is open must hide it afterwards.
void TextField::updateText() {
    if (textArea_) textArea_->removeSelf();
    WrappedTextStyle style;
    style.font = font_;
    style.size = size_;
    style.colour = color_;
    style.width = width_;
    style.background = backgroundColor_;
    auto drawn = drawWrappedText(text_, style);
    textArea_ = std::move(drawn.group);
    // Anchored at the centre of its bounds, which the measuring already knows: the lines are
    // laid out when they are first drawn, not here.
    textArea_->setReferenceOffset(drawn.bounds.centre());
    textArea_->setPosition(x_, y_);
    if (group_) group_->insert(textArea_);
}

// Acts on the beginning of a touch alone; the later phases are reported as handled and change
// nothing. As the area holds the focus during editing, the next touch arrives here wherever it
// lands and takes the ending branch.
Value TextField::onTouch(const TablePtr& event) {
    if (event->get("phase") == Value("began")) {
        if (isEditing_) {
            endEditing();
        } else {
            beginEditing();
        }
    }
    return true;
}

// A removed field can't be opened again, even by a touch event still on its way.
void TextField::beginEditing() {
    if (removed_) return;
    if (auto* input = touches()) input->setFocus(touchArea_);
    addEditableTextField();
    isEditing_ = true;
    watch();
}

// Also called when nothing is being edited, by remove for instance, so the box and the frame step
// are checked before they are released. It must not use shared_from_this, because the destructor
// calls it.
void TextField::endEditing() {
    if (auto* input = touches(); input && touchArea_) input->clearFocus(*touchArea_);
    removeEditableTextField();
    isEditing_ = false;
    // 0 means that no step is registered. Without a runtime there is nothing to unregister from,
    // and only the number is dropped.
    if (watchStep_) {
        if (auto* runtime = platform::Runtime::currentOrNull())
            runtime->removeFrameStep(watchStep_);
        watchStep_ = 0;
    }
}

// Replaces a box that is still open, so at most one exists per field. Needs a field owned by a
// shared pointer, since the listener takes a weak one from shared_from_this.
void TextField::addEditableTextField() {
    auto* runtime = platform::Runtime::currentOrNull();
    if (!runtime || !textArea_) return;
    if (nativeTextField_) nativeTextField_->removeSelf();
    // The box is placed in content coordinates, so the position is converted out of the groups the
    // text stands in.
    const auto origin = textArea_->localToContent(platform::Point{0, 0});
    platform::TextBoxOptions box;
    box.x = origin.x;
    box.y = origin.y;
    box.width = width_;
    box.height = 2 * size_;
    box.text = text_;
    box.font = font_;
    box.fontSize = size_;
    box.colour = platform::Colour{color_.r, color_.g, color_.b, 255};
    box.align = platform::TextAlign::Center;
    box.hasBackground = false;
    box.isEditable = true;
    auto& input = runtime->service<platform::TextInput>();
    nativeTextField_ = input.newTextBox(box);
    std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
    nativeTextField_->setListener([weak](const platform::UserInputEvent& event) {
        if (auto self = weak.lock()) self->handlerFunction(event);
    });
    input.setKeyboardFocus(nativeTextField_);
    // Otherwise the drawn text would show together with the text in the box.
    textArea_->setVisible(false);
}

void TextField::removeEditableTextField() {
    // A removed box gives up the keyboard focus with it.
    if (nativeTextField_) nativeTextField_->removeSelf();
    nativeTextField_.reset();
    if (textArea_) textArea_->setVisible(true);
}

void TextField::handlerFunction(const platform::UserInputEvent& event) {
    if (event.phase == "editing") {
        // A copy, because endEditing below releases the box.
        const std::string typed = event.target ? event.target->text() : text_;
        // A line break ends the editing and is not taken.
        if (hasLineBreak(typed)) {
            endEditing();
            return;
        }
        text_ = typed;
        updateText();
        // The new drawing starts visible and would show behind the open box.
        if (nativeTextField_) textArea_->setVisible(false);
        // Called last, when the kept text and the drawing already agree, so the callback may read
        // the field or remove it.
        if (callback_.isFunction()) callback_.call({Value(text_)});
    } else if (event.phase == "submitted") {
        endEditing();
    }
}

// Editing ends first, so the finalize listener finds isEditing_ false and doesn't end it a second
// time.
void TextField::remove() {
    endEditing();
    removed_ = true;
    if (textArea_) textArea_->removeSelf();
    if (touchArea_) touchArea_->removeSelf();
}

// Covers hiding, which takes nothing off the stage and so does not finalize the area. A second
// call while a step is registered adds no other.
void TextField::watch() {
    auto* runtime = platform::Runtime::currentOrNull();
    if (!runtime || watchStep_) return;
    std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
    watchStep_ = runtime->addFrameStep(platform::FramePhase::EnterFrame, [weak] {
        if (auto self = weak.lock(); self && self->isEditing_ && self->isGone()) self->endEditing();
    });
}

// Walks up from the area's parent. The area's own visibility is not tested, as it is hidden on
// purpose. Reaching the stage means the field is still there; a hidden group on the way, or a
// chain that ends before the stage, means it is gone.
bool TextField::isGone() const {
    if (!touchArea_ || touchArea_->isRemoved()) return true;
    // Hidden with its scene, or taken off the stage.
    const auto stage = platform::display::stageGroup();
    for (auto parent = touchArea_->parent(); parent; parent = parent->parent()) {
        if (parent == stage) return false;
        if (!parent->isVisible()) return true;
    }
    return true;
}

}  // namespace gv
