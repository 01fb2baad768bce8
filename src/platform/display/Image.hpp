#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/FillColourTarget.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/DrawContext.hpp"
#include "platform/display/ImageSheet.hpp"

namespace platform {

class Image;

// Lets a library see and shape the property access of one image (a trimmed sheet image reports
// its untrimmed size, for example). Reads it answers replace the image's own values.
class ImageAccessHook {
public:
    virtual ~ImageAccessHook() = default;
    // The value of a named property, nothing to let the image answer.
    virtual std::optional<gv::Value> read(const Image& image, std::string_view name) const = 0;
    // Sees a write first; returns true when it took care of it, false to let the image apply it.
    virtual bool write(Image& image, std::string_view name, const gv::Value& value) = 0;
    // The content bounds to report, nothing for the image's own.
    virtual std::optional<Bounds> contentBounds(const Image& image) const = 0;
};

// A picture (or a frame of an image sheet) stretched over a width x height box centred on its
// origin, tinted by its fill colour.
class Image : public DisplayObject, public FillColourTarget {
public:
    static std::shared_ptr<Image> create(BitmapPtr picture, double width, double height);

    // The hook sees width and height too, so the typed accessors go through it.
    double width() const override;
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;
    // The image's own size, bypassing any hook.
    double ownWidth() const { return width_; }
    double ownHeight() const { return height_; }
    void setOwnSize(double width, double height);

    Bounds localBounds() const override { return Bounds::centred(width_, height_); }
    Bounds contentBounds() const override;
    // The image's own content bounds, bypassing any hook.
    Bounds ownContentBounds() const { return DisplayObject::contentBounds(); }

    const Colour& tint() const { return tint_; }
    void setFillColour(double r, double g, double b, double a) override {
        tint_ = Colour{r, g, b, a};
    }
    const BitmapPtr& picture() const { return picture_; }

    void setAccessHook(std::shared_ptr<ImageAccessHook> hook) { hook_ = std::move(hook); }
    const std::shared_ptr<ImageAccessHook>& accessHook() const { return hook_; }

    gv::Value get(std::string_view name) const override;
    void set(std::string_view name, const gv::Value& value) override;

protected:
    Image() = default;
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;
    // The part of the own frame the pixels cover (the whole box unless a subclass says so).
    virtual Bounds pictureBox() const { return localBounds(); }
    virtual TextureRegion pictureRegion() const { return TextureRegion{}; }
    void setPicture(BitmapPtr picture) { picture_ = std::move(picture); }

private:
    BitmapPtr picture_;
    double width_ = 0, height_ = 0;
    Colour tint_ = Colour{};
    std::shared_ptr<ImageAccessHook> hook_;
};

// An image of one frame of a sheet. It holds the sheet. Made at the frame's stored size unless a
// size is given; with `placeTrimmed` a trimmed frame's size is its untrimmed size and its pixels
// are drawn where they lie in the untrimmed picture.
class SheetImage : public Image {
public:
    static std::shared_ptr<SheetImage> create(ImageSheetPtr sheet, std::size_t frameIndex,
                                              std::optional<double> width = std::nullopt,
                                              std::optional<double> height = std::nullopt,
                                              bool placeTrimmed = false);
    const ImageSheetPtr& sheet() const { return sheet_; }
    std::size_t frameIndex() const { return index_; }

protected:
    Bounds pictureBox() const override;
    TextureRegion pictureRegion() const override { return sheet_->region(index_); }

private:
    ImageSheetPtr sheet_;
    std::size_t index_ = 1;
    bool placeTrimmed_ = false;
};

}  // namespace platform
