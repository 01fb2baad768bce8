/*
 * Draws a bitmap, or one frame of a sheet, over a centred box. Property access asks the optional
 * hook first and falls back to the image's own values, while the local box and the drawing use the
 * stored size directly. Sheet images reuse the same drawing path and change only the target box
 * and the texture region.
 */
#include "platform/display/Image.hpp"

namespace platform {

std::shared_ptr<Image> Image::create(BitmapPtr picture, double width, double height) {
    auto image = std::shared_ptr<Image>(new Image());
    image->picture_ = std::move(picture);
    image->setOwnSize(width, height);
    return image;
}

void Image::setOwnSize(double width, double height) {
    width_ = width;
    height_ = height;
}

double Image::width() const {
    if (hook_) {
        // An answer that is not a number is ignored and the stored width is used.
        if (auto v = hook_->read(*this, "width"); v && v->isNumber()) return v->asNumber();
    }
    return width_;
}

double Image::height() const {
    if (hook_) {
        if (auto v = hook_->read(*this, "height"); v && v->isNumber()) return v->asNumber();
    }
    return height_;
}

void Image::setWidth(double width) {
    // When the hook takes the write, the stored width stays as it was unless the hook changes it,
    // for instance through setOwnSize.
    if (hook_ && hook_->write(*this, "width", width)) return;
    width_ = width;
}

void Image::setHeight(double height) {
    if (hook_ && hook_->write(*this, "height", height)) return;
    height_ = height;
}

Bounds Image::contentBounds() const {
    if (hook_) {
        if (auto b = hook_->contentBounds(*this)) return *b;
    }
    return DisplayObject::contentBounds();
}

gv::Value Image::get(std::string_view name) const {
    if (hook_) {
        if (auto v = hook_->read(*this, name)) return *v;
    }
    // These go through the virtual contentBounds, so a box supplied by the hook also shapes the
    // reported width and height.
    if (name == "contentBounds") return boundsTable(contentBounds());
    if (name == "contentWidth") return contentBounds().width();
    if (name == "contentHeight") return contentBounds().height();
    return DisplayObject::get(name);
}

void Image::set(std::string_view name, const gv::Value& value) {
    // Width and height reach the hook through their setters.
    if (hook_ && name != "width" && name != "height" && hook_->write(*this, name, value)) return;
    DisplayObject::set(name, value);
}

void Image::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    context.drawBitmap(toPixels, picture_, pictureBox(), pictureRegion(), tint_, alpha);
}

std::shared_ptr<SheetImage> SheetImage::create(ImageSheetPtr sheet, std::size_t frameIndex,
                                               std::optional<double> width,
                                               std::optional<double> height, bool placeTrimmed) {
    if (!sheet) return nullptr;
    const SheetFrame* frame = sheet->frame(frameIndex);
    if (!frame) return nullptr;
    auto image = std::shared_ptr<SheetImage>(new SheetImage());
    image->setPicture(sheet->picture());
    // The sheet is moved only after its picture was read. The frame pointer stays valid, because
    // the image now holds the sheet that owns it.
    image->sheet_ = std::move(sheet);
    image->index_ = frameIndex;
    image->placeTrimmed_ = placeTrimmed && frame->trimmed();
    // A frame stored 40 wide with a sourceWidth of 100 measures 100 when placed trimmed, otherwise
    // 40. A size passed by the caller overrides this per axis.
    const double naturalW = image->placeTrimmed_ ? frame->fullWidth() : frame->width;
    const double naturalH = image->placeTrimmed_ ? frame->fullHeight() : frame->height;
    image->setOwnSize(width.value_or(naturalW), height.value_or(naturalH));
    return image;
}

Bounds SheetImage::pictureBox() const {
    if (!placeTrimmed_) return localBounds();
    return sheet_->placement(index_, ownWidth(), ownHeight());
}

}  // namespace platform
