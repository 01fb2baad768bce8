#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DrawContext.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/render/Bitmap.hpp"

namespace platform {

// One frame of a sheet, in base-resolution pixels. A trimmed frame also has the size of the
// untrimmed picture and where the stored rectangle lies in it.
struct SheetFrame {
    double x = 0, y = 0, width = 0, height = 0;
    std::optional<double> sourceX, sourceY, sourceWidth, sourceHeight;

    bool trimmed() const { return sourceWidth.has_value() || sourceHeight.has_value(); }
    // The untrimmed size (the stored size for an untrimmed frame).
    double fullWidth() const { return sourceWidth.value_or(width); }
    double fullHeight() const { return sourceHeight.value_or(height); }
};

// An image sheet: one picture cut into frames (1-based indexes). The frames are given at base
// resolution; the picture may be a larger variant, onto which they are mapped by the ratio of its
// size to the declared sheet content size.
class ImageSheet : public gv::Object {
public:
    ImageSheet(BitmapPtr picture, std::vector<SheetFrame> frames, double contentWidth,
               double contentHeight);
    // From a descriptor's `sheet` record ({frames = {...}, sheetContentWidth, sheetContentHeight});
    // nothing, with the reason in `error`, when the record is malformed.
    static std::shared_ptr<ImageSheet> fromTable(BitmapPtr picture, const gv::TablePtr& sheet,
                                                 std::string* error);

    std::size_t frameCount() const { return frames_.size(); }
    const SheetFrame* frame(std::size_t index) const;
    const BitmapPtr& picture() const { return picture_; }
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    // The frame's part of the picture.
    TextureRegion region(std::size_t index) const;
    // Where a trimmed frame's pixels lie in a box of the untrimmed size scaled to width x height
    // and centred on the origin; the whole box for an untrimmed frame.
    Bounds placement(std::size_t index, double width, double height) const;

private:
    BitmapPtr picture_;
    std::vector<SheetFrame> frames_;
    double contentWidth_;
    double contentHeight_;
};

using ImageSheetPtr = std::shared_ptr<ImageSheet>;

}  // namespace platform
