#pragma once

#include <memory>
#include <string>

#include "platform/core/FillColourTarget.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/FontRegistry.hpp"
#include "platform/render/Bitmap.hpp"

namespace platform {

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    std::string font = kSystemFont;
    double fontSize = 14;
    // A box width makes the text wrap inside it; a box height fixes the height (taller text is
    // cut off). Zero means none.
    double width = 0;
    double height = 0;
    TextAlign align = TextAlign::Left;
    // A light line below and a dark one above the text.
    bool emboss = false;
};

// A text in a font of the font registry, one line or a wrapping box, centred on its origin and
// coloured by its fill colour (white by default).
class Text : public DisplayObject, public FillColourTarget {
public:
    static std::shared_ptr<Text> create(TextOptions options);

    const std::string& text() const { return options_.text; }
    // Texts that keep more than their anchor through a change (auto-aligned texts) override it.
    virtual void setText(const std::string& text);
    const std::string& font() const { return options_.font; }
    void setFont(const std::string& font);
    double fontSize() const { return options_.fontSize; }
    void setFontSize(double size);
    TextAlign align() const { return options_.align; }
    void setAlign(TextAlign align);
    bool isEmbossed() const { return options_.emboss; }
    void setEmboss(bool on) { options_.emboss = on; }
    const Colour& colour() const { return colour_; }
    void setFillColour(double r, double g, double b, double a) override {
        colour_ = Colour{r, g, b, a};
    }

    double width() const override;
    double height() const override;
    // A text's size follows its content; setting it sets the box.
    void setWidth(double width) override;
    void setHeight(double height) override;
    Bounds localBounds() const override { return Bounds::centred(width(), height()); }

    gv::Value get(std::string_view name) const override;
    void set(std::string_view name, const gv::Value& value) override;

protected:
    Text() = default;
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;

private:
    // Renders the text for the current output scale when something changed.
    void layout() const;

    TextOptions options_;
    Colour colour_ = Colour{};
    mutable bool dirty_ = true;
    mutable BitmapPtr picture_;
    mutable double scale_ = 0;      // output pixels per unit the picture was made for
    mutable double textWidth_ = 0;  // the picture's size in content units
    mutable double textHeight_ = 0;
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace platform
