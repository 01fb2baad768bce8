/*
 * Factories that create display objects, set their position where needed and hand them to one
 * helper that inserts them into a parent group. The stage and the image loader are looked up in
 * the current runtime on each call, so a runtime must be current before the functions that use
 * them run. Pictures come from the image loader, and a failed load ends the factory with null
 * before anything is inserted. Masks, gradients and image sheets are returned without being
 * inserted, as they are used by other objects.
 */
#include "platform/display/Display.hpp"

#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::display {

namespace {

// A null object passes through without being inserted, so callers can hand over a creation result
// unchecked. The stage is looked up only when the object exists and no parent was given.
template <class T>
std::shared_ptr<T> placed(const GroupPtr& parent, std::shared_ptr<T> object) {
    if (object) (parent ? parent : stageGroup())->insert(object);
    return object;
}

}  // namespace

Stage& stage() {
    return Runtime::current().service<Stage>();
}

const GroupPtr& stageGroup() {
    return stage().root();
}

GroupPtr newGroup(const GroupPtr& parent) {
    return placed(parent, Group::create());
}

// The corner is converted to a centre before insertion: left 10 and width 100 put x at 60, top 20
// and height 40 put y at 40.
std::shared_ptr<Rect> newRect(const GroupPtr& parent, double left, double top, double width,
                              double height) {
    auto rect = Rect::create(width, height);
    rect->setPosition(left + width / 2, top + height / 2);
    return placed(parent, rect);
}

std::shared_ptr<RoundedRect> newRoundedRect(const GroupPtr& parent, double left, double top,
                                            double width, double height, double cornerRadius) {
    auto rect = RoundedRect::create(width, height, cornerRadius);
    rect->setPosition(left + width / 2, top + height / 2);
    return placed(parent, rect);
}

std::shared_ptr<Circle> newCircle(const GroupPtr& parent, double x, double y, double radius) {
    auto circle = Circle::create(radius);
    circle->setPosition(x, y);
    return placed(parent, circle);
}

std::shared_ptr<Line> newLine(const GroupPtr& parent, double x1, double y1, double x2, double y2) {
    return placed(parent, Line::create({x1, y1}, {x2, y2}));
}

// No output scale is passed to the loader here, and the loaded bitmap's own pixel size becomes the
// object's size.
std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& file,
                                Folders::Base base) {
    const auto loaded = Runtime::current().service<ImageFiles>().load(file, base);
    if (!loaded.bitmap) return nullptr;
    return placed(parent,
                  Image::create(loaded.bitmap, loaded.bitmap->width(), loaded.bitmap->height()));
}

// The pixel scale only influences which bitmap is loaded; the object keeps the requested width and
// height whichever one that is.
std::shared_ptr<Image> newImageRect(const GroupPtr& parent, const std::string& file, double width,
                                    double height, Folders::Base base) {
    const auto loaded =
        Runtime::current().service<ImageFiles>().load(file, base, stage().metrics().pixelScale);
    if (!loaded.bitmap) return nullptr;
    return placed(parent, Image::create(loaded.bitmap, width, height));
}

// The sheet can fail in two ways: a picture that does not load returns null at once, while a
// record that does not fit is reported here with the file name and the reason.
ImageSheetPtr newImageSheet(const std::string& file, const gv::TablePtr& sheet,
                            Folders::Base base) {
    const auto loaded =
        Runtime::current().service<ImageFiles>().load(file, base, stage().metrics().pixelScale);
    if (!loaded.bitmap) return nullptr;
    std::string error;
    auto made = ImageSheet::fromTable(loaded.bitmap, sheet, &error);
    if (!made) gv::warn("display", "newImageSheet", "\"" + file + "\": " + error);
    return made;
}

std::shared_ptr<SheetImage> newImage(const GroupPtr& parent, const ImageSheetPtr& sheet,
                                     std::size_t frame) {
    return placed(parent, SheetImage::create(sheet, frame));
}

std::shared_ptr<SheetImage> newImageRect(const GroupPtr& parent, const ImageSheetPtr& sheet,
                                         std::size_t frame, double width, double height) {
    return placed(parent, SheetImage::create(sheet, frame, width, height));
}

// Normalises both accepted shapes into a list of records, parses each and passes the result to the
// overload taking sequences. Null sequence data gives a sprite created with no sequences.
SpritePtr newSprite(const GroupPtr& parent, const ImageSheetPtr& sheet,
                    const gv::TablePtr& sequenceData) {
    std::vector<SpriteSequence> sequences;
    if (sequenceData) {
        // One record, or a list of records.
        const bool single = sequenceData->length() == 0 || !sequenceData->at(1).isTable();
        std::vector<gv::TablePtr> records;
        if (single) {
            records.push_back(sequenceData);
        } else {
            // List tables count from 1, so the last index equals the length.
            for (std::size_t i = 1; i <= sequenceData->length(); ++i) {
                records.push_back(sequenceData->at(i).toTable());
            }
        }
        for (const auto& record : records) {
            std::string error;
            auto sequence = SpriteSequence::fromTable(record, &error);
            if (!sequence) {
                gv::warn("display", "newSprite", error);
                // One bad record abandons the whole sprite, including sequences already parsed;
                // nothing has been inserted at this point.
                return nullptr;
            }
            sequences.push_back(std::move(*sequence));
        }
    }
    return newSprite(parent, sheet, std::move(sequences));
}

SpritePtr newSprite(const GroupPtr& parent, const ImageSheetPtr& sheet,
                    std::vector<SpriteSequence> sequences) {
    return placed(parent, Sprite::create(sheet, std::move(sequences)));
}

TextPtr newText(const GroupPtr& parent, TextOptions options) {
    return placed(parent, Text::create(std::move(options)));
}

// The options are taken by value, so switching embossing on does not touch the caller's copy
// unless it was moved in.
TextPtr newEmbossedText(const GroupPtr& parent, TextOptions options) {
    options.emboss = true;
    return newText(parent, std::move(options));
}

// The mask is constructed from the bitmap itself, at the file's own resolution, since no pixel
// scale is passed to the loader.
MaskPtr newMask(const std::string& file, Folders::Base base) {
    const auto loaded = Runtime::current().service<ImageFiles>().load(file, base);
    if (!loaded.bitmap) return nullptr;
    return std::make_shared<Mask>(*loaded.bitmap);
}

// directionNamed matches exact lower-case names, so "Up" is unknown and falls back to Down.
Gradient newGradient(const Colour& from, const Colour& to, const std::string& direction) {
    return Gradient{from, to,
                    Gradient::directionNamed(direction).value_or(Gradient::Direction::Down)};
}

}  // namespace platform::display
