#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/TextMetrics.hpp"
#include "platform/input/TextInput.hpp"

namespace platform {

class Runtime;

// The desktop's text boxes. Each box is drawn in the stage's native layer, above every scene and
// overlay: its background, its text (scrolled sideways so the caret stays inside), an input
// method's composition underlined at the caret and, while it has the keyboard focus, the caret,
// which blinks on the runtime clock from the last edit. A click inside a box reaches it before
// any touch focus: it takes the keyboard focus and places the caret at the nearest cluster.
// Ctrl+V pastes the system clipboard.
class DesktopTextInput final : public TextInput {
public:
    static constexpr double kBlinkMs = 500;  // the caret shows, then hides, this long

    explicit DesktopTextInput(Runtime& runtime);

    TextBoxPtr newTextBox(const TextBoxOptions& options) override;

private:
    Runtime& runtime_;
};

// The look of one desktop box in the native layer; it draws from the box's state at every frame.
class TextBoxView final : public DisplayObject {
public:
    static constexpr double kPadding = 4;

    static std::shared_ptr<TextBoxView> create(std::weak_ptr<TextBox> box);

    Bounds localBounds() const override;
    // Where a cluster boundary of the shown text lies, in the view's frame.
    double caretX(std::size_t shownByteOffset) const;
    // The cluster boundary of the text nearest to a point of the view's frame.
    std::size_t boundaryNearest(double localX) const;
    // Whether the caret is drawn now.
    bool caretShown() const;

protected:
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;

private:
    TextBoxView() = default;
    // The shown text's picture and where its left edge lies; keeps the caret inside the box.
    const TextLine& line() const;
    double textLeft() const;
    gv::Value onTouch(const gv::TablePtr& event);

    std::weak_ptr<TextBox> box_;
    mutable TextLine line_;
    mutable std::string lineText_;
    mutable std::string lineFont_;
    mutable double lineSize_ = 0;
    mutable double lineScale_ = 0;
    mutable double scroll_ = 0;  // how far the text is shifted left to show the caret
};

// A desktop box: the box and its view.
class DesktopTextBox final : public TextBox {
public:
    DesktopTextBox(std::weak_ptr<TextInput> input, const TextBoxOptions& options);
    ~DesktopTextBox() override;
    // Puts the view into the layer; called once the box is owned by a shared pointer.
    void show(const GroupPtr& layer);

    const std::shared_ptr<TextBoxView>& view() const { return view_; }

protected:
    void changed() override;
    void removed() override;

private:
    std::shared_ptr<TextBoxView> view_;
};

}  // namespace platform
