/*
 * Checks a sheet record, turns it into frames, and answers where a frame lies in the texture and
 * in a drawn box. Frame rectangles are in content units, so dividing by the content size makes
 * them independent of the picture's actual resolution. Lookups by index go through one
 * range-checked method, and each caller decides what an unknown index means.
 */
#include "platform/display/ImageSheet.hpp"

namespace platform {

ImageSheet::ImageSheet(BitmapPtr picture, std::vector<SheetFrame> frames, double contentWidth,
                       double contentHeight)
    : picture_(std::move(picture)),
      frames_(std::move(frames)),
      contentWidth_(contentWidth),
      contentHeight_(contentHeight) {}

std::shared_ptr<ImageSheet> ImageSheet::fromTable(BitmapPtr picture, const gv::TablePtr& sheet,
                                                  std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ImageSheet> {
        if (error) *error = why;
        return nullptr;
    };
    if (!picture) return fail("no picture");
    if (!sheet) return fail("no sheet record");
    const auto list = sheet->table("frames");
    if (!list || list->length() == 0) return fail("the sheet has no frames");
    std::vector<SheetFrame> frames;
    for (std::size_t i = 1; i <= list->length(); ++i) {
        const auto f = list->at(i).toTable();
        if (!f) return fail("frame " + std::to_string(i) + " is not a record");
        SheetFrame frame;
        const auto x = f->number("x"), y = f->number("y");
        const auto w = f->number("width"), h = f->number("height");
        if (!x || !y || !w || !h) {
            return fail("frame " + std::to_string(i) + " lacks x, y, width or height");
        }
        frame.x = *x;
        frame.y = *y;
        frame.width = *w;
        frame.height = *h;
        // The source fields stay unset when absent; trimmed() relies on that to tell trimmed
        // frames from whole ones.
        frame.sourceX = f->number("sourceX");
        frame.sourceY = f->number("sourceY");
        frame.sourceWidth = f->number("sourceWidth");
        frame.sourceHeight = f->number("sourceHeight");
        frames.push_back(frame);
    }
    // Without a declared content size the picture's own size is used, so frame coordinates are
    // then its pixels.
    const double cw = sheet->numberOr("sheetContentWidth", picture->width());
    const double ch = sheet->numberOr("sheetContentHeight", picture->height());
    // region divides by both sizes, so zero must not get through.
    if (cw <= 0 || ch <= 0) return fail("the sheet content size must be positive");
    return std::make_shared<ImageSheet>(std::move(picture), std::move(frames), cw, ch);
}

// The pointer leads into the sheet's own list and is valid only while the sheet lives.
const SheetFrame* ImageSheet::frame(std::size_t index) const {
    if (index < 1 || index > frames_.size()) return nullptr;
    return &frames_[index - 1];
}

TextureRegion ImageSheet::region(std::size_t index) const {
    const SheetFrame* f = frame(index);
    // An unknown index yields the default region, the whole picture.
    if (!f) return {};
    // Base-resolution rectangles over a picture of any resolution: the content size spans 0..1.
    // The whole rectangle is drawn; sheets keep their neighbours apart by padding each frame
    // with copies of its edge pixels, which is all that filtering at the edge reaches.
    return TextureRegion{f->x / contentWidth_, f->y / contentHeight_,
                         (f->x + f->width) / contentWidth_, (f->y + f->height) / contentHeight_};
}

Bounds ImageSheet::placement(std::size_t index, double width, double height) const {
    const SheetFrame* f = frame(index);
    if (!f || !f->trimmed()) return Bounds::centred(width, height);
    // Scales from untrimmed size to the requested box. With width 100, full width 200, sourceX 20
    // and a stored width of 80, sx is 0.5, left is -50 + 10 = -40 and the right edge is 0. A full
    // size that is not positive leaves the scale at 1.
    const double sx = f->fullWidth() > 0 ? width / f->fullWidth() : 1;
    const double sy = f->fullHeight() > 0 ? height / f->fullHeight() : 1;
    const double left = -width / 2 + f->sourceX.value_or(0) * sx;
    const double top = -height / 2 + f->sourceY.value_or(0) * sy;
    return Bounds::of(left, top, left + f->width * sx, top + f->height * sy);
}

}  // namespace platform
