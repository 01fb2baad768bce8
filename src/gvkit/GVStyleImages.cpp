// GVStyle's images: single images, screen-covering backgrounds and tiled images.
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// Both keys have to be present: a sheet without its info, or the reverse, counts as no sheet, and
// the callers go on to their next way of finding an image.
bool hasSheetPair(const TablePtr& descriptor) {
    return descriptor->has("imageSheet") && descriptor->has("sheetInfo");
}

// Asks only whether both numbers are there, not what they are, so a width of 0 still counts as a
// size. Once this holds, callers can dereference both without a further test.
bool hasSize(const TablePtr& descriptor) {
    return descriptor->number("width") && descriptor->number("height");
}

platform::DisplayObjectPtr builtObject(const Value& builder) {
    return builder.call().toObject<platform::DisplayObject>();
}

// Never returns, which is why newImage can use its image after the lookups without testing it for
// null again.
[[noreturn]] void cantFindImage(const Value& name) {
    fail(kStyleModule, "newImage", "cant find image " + name.describe());
}

}  // namespace

// Tries the descriptor's forms in a fixed order: builder function, sheet frame, then named image
// with a size. A named image that is not found is an error, but a descriptor that describes no
// image gives null, so a caller that must have an image goes through madeOrFail.
platform::DisplayObjectPtr GVStyle::newImage(const ImageDescriptor& descriptor) {
    // The builder's object is handed back as it is: neither the colour step nor putOnStage below
    // applies to it.
    if (descriptor.isFunction()) return builtObject(descriptor);
    const auto d = descriptor.toTable();
    if (!d) return nullptr;
    const Value name = d->get("name");
    std::shared_ptr<platform::Image> image;
    // The sheet comes first, so a descriptor that has both a sheet pair and a width and height is
    // made from the sheet and its size is not read here.
    if (hasSheetPair(d)) {
        const auto [sheet, info] = util_->newImageSheet(d->get("imageSheet"), d->get("sheetInfo"));
        image = GVUtil::imageFromImageSheet(Value(sheet), Value(info), name,
                                            d->truthy("useTrimmedSize"));
        if (!image) cantFindImage(name);
    } else if (hasSize(d)) {
        // Only a string can name an image here. Any other name leaves the image null and ends in
        // the same error as a name that is not found.
        if (name.isString()) {
            image = platform::display::newImageRect(nullptr, name.asString(), *d->number("width"),
                                                    *d->number("height"));
        }
        if (!image) cantFindImage(name);
    } else {
        if (d->has("color")) {
            warn(kStyleModule, "newImage",
                 "a descriptor without imageSheet and sheetInfo or width and height makes no "
                 "image, so its color is not used");
        }
        return nullptr;
    }
    if (d->has("color")) {
        const auto c = styleColour(d->get("color"));
        image->setFillColour(c.r, c.g, c.b, c.a);
    }
    putOnStage(image);
    return image;
}

// Works the size out from the descriptor without making an image. A stated width and height win;
// otherwise the sheet's info and the frame name are enough, and imageSheet itself is not needed.
// No value means that the size is unknown, not that it is zero.
std::optional<std::pair<double, double>> GVStyle::getImageSize(const ImageDescriptor& descriptor) {
    const auto d = descriptor.toTable();
    if (!d) return std::nullopt;
    if (hasSize(d)) return std::pair{*d->number("width"), *d->number("height")};
    if (d->has("sheetInfo") && d->has("name")) {
        return GVUtil::imageFromImageSheetSize(Value(), d->get("sheetInfo"),
                                               d->get("name").describe());
    }
    return std::nullopt;
}

// Takes the same builder functions and sheet pairs as newImage, but any other table is looked up
// by its name alone: width, height and color are not read.
platform::DisplayObjectPtr GVStyle::newBackgroundImage(const ImageDescriptor& descriptor) {
    if (descriptor.isFunction()) return builtObject(descriptor);
    const auto d = descriptor.toTable();
    if (!d) return nullptr;
    const Value name = d->get("name");
    if (hasSheetPair(d)) {
        auto image = GVUtil::bgImageFromImageSheet(d->get("imageSheet"), d->get("sheetInfo"),
                                                   name.describe());
        putOnStage(image);
        return image;
    }
    return GVUtil::bgImageFromImageName(name.describe());
}

// --- Tiled images ---

platform::DisplayObjectPtr GVStyle::tile(const ImageDescriptor& image, const char* line) {
    // Turns a null from newImage into an error, so tiledLine can use the tile without a test. The
    // line argument is the operation's name for the message.
    return madeOrFail(std::string("ERROR : Style : ") + line + " - invalid tile image\n",
                      [&] { return newImage(image); });
}

// Lays tiles along one axis until they cover the extent and reach the least count, whichever takes
// longer. With a width of 100 and tiles 30 wide, they start at 0, 30, 60 and 90; with
// horizontalTiles 5 a fifth starts at 120. Each tile is also added to the result, in the order it
// is laid.
platform::GroupPtr GVStyle::tiledLine(const TablePtr& options, Axis axis, TiledImage& result) {
    const bool across = axis == Axis::Across;
    const char* line = across ? "addNewHorizontalLine" : "addNewVerticalLine";
    const double extent = options->numberOr(across ? "width" : "height", 0);
    const double least = options->numberOr(across ? "horizontalTiles" : "verticalTiles", 0);
    const double offset = options->numberOr(across ? "tileOffsetX" : "tileOffsetY", 0);
    const Value image = options->get("image");

    auto group = platform::Group::create();
    double at = 0;
    double count = 0;
    while (at < extent || count < least) {
        auto made = tile(image, line);
        made->setPosition(across ? at : 0, across ? 0 : at);
        group->insert(made);
        // The offset is part of the step, so a negative one makes tiles overlap. It is measured on
        // each tile, since a builder function may return tiles of different sizes.
        const double pitch = (across ? made->contentWidth() : made->contentHeight()) + offset;
        // A step of 0 is refused as well as a negative one, because the position would not advance
        // and the loop might never end. The test is written so that NaN fails too.
        if (!(pitch > 0)) {
            throw AssertionError(
                std::string("ERROR: Style : ") + line + " - " +
                (across ? "tileOffsetX + tile width" : "tileOffsetY + tile height") +
                " is negative");
        }
        at += pitch;
        count += 1;
        // The tile is moved away here, so this has to stay after the last use of it.
        result.addImage(std::move(made));
    }
    group->setReferencePoint(platform::ReferencePoint::Center);
    group->setPosition(0, 0);
    // An extent of 0 (tile counts alone) keeps the tiles' own size.
    if (!options->truthy("constrainScale") && extent > 0) {
        if (across) group->setWidth(extent);
        if (!across) group->setHeight(extent);
    }
    return group;
}

// Stacks complete rows in the way tiledLine lays tiles. With a height of 50 and rows 20 high, rows
// go at 0, 20 and 40, and the block's height is then set from 60 to 50. The result receives the
// tiles row by row.
platform::GroupPtr GVStyle::tiledBlock(const TablePtr& options, TiledImage& result) {
    const double extent = options->numberOr("height", 0);
    const double least = options->numberOr("verticalTiles", 0);
    const double offset = options->numberOr("tileOffsetY", 0);
    auto block = platform::Group::create();
    double y = 0;
    double rows = 0;
    while (y < extent || rows < least) {
        auto row = tiledLine(options, Axis::Across, result);
        // tiledLine leaves its group at 0, 0, so the row is moved down only after it is built.
        row->setY(y);
        block->insert(row);
        const double pitch = row->contentHeight() + offset;
        if (!(pitch > 0)) {
            throw AssertionError(
                "ERROR: Style : addNewBlock - tileOffsetY + line height is negative");
        }
        y += pitch;
        rows += 1;
    }
    block->setReferencePoint(platform::ReferencePoint::Center);
    block->setPosition(0, 0);
    if (!options->truthy("constrainScale") && extent > 0) block->setHeight(extent);
    return block;
}

// Picks the layout from the axes that have a positive extent or tile count: both give a block, one
// gives a line. With neither, the downward line's loop does not run and an empty group is
// inserted.
void GVStyle::buildTiles(const TablePtr& options, TiledImage& result) {
    const bool row =
        options->numberOr("width", 0) > 0 || options->numberOr("horizontalTiles", 0) > 0;
    const bool column =
        options->numberOr("height", 0) > 0 || options->numberOr("verticalTiles", 0) > 0;
    platform::GroupPtr tiles;
    if (row && column) {
        tiles = tiledBlock(options, result);
    } else {
        tiles = tiledLine(options, row ? Axis::Across : Axis::Down, result);
    }
    result.insert(tiles);
    result.setReferencePoint(platform::ReferencePoint::Center);
}

std::shared_ptr<TiledImage> GVStyle::newTiledImage(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->tiledImage);
    auto result = TiledImage::create();
    buildTiles(o, *result);
    putOnStage(result);
    return result;
}

std::shared_ptr<TiledSprite> GVStyle::newTiledSprite(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->tiledSprite);
    const auto sheet = o->get("imageSheet").toObject<platform::ImageSheet>();
    const auto sequenceData = o->table("sequenceData");
    const Value sequenceName = o->get("sequenceName");
    // newImage calls this function once for each tile, so every tile is a sprite of its own. The
    // captures are copies and do not depend on this call's locals. The sheet is checked when a
    // tile is made, so options that lead to no tiles do not reach the check.
    const auto sprite = makeFunction([sheet, sequenceData, sequenceName](const Args&) -> Value {
        check(sheet != nullptr, kStyleModule, "newTiledSprite", "imageSheet is not an image sheet");
        auto made = GVUtil::newSprite(sheet, sequenceData);
        if (made && sequenceName.isString()) made->setSequence(sequenceName.asString());
        return made ? Value(made) : Value();
    });
    // Recasts the sprite options as tiled image options, so that buildTiles serves both kinds.
    // Only the offsets and the size are carried over from the caller's table.
    const auto tiles = Table::of({{"image", sprite},
                                  {"tileOffsetX", o->get("tileOffsetX")},
                                  {"tileOffsetY", o->get("tileOffsetY")},
                                  {"width", o->get("width")},
                                  {"height", o->get("height")}});
    GVTable::insertDefaultKeys(tiles, defaults_->tiledImage);
    auto result = TiledSprite::create();
    buildTiles(tiles, *result);
    putOnStage(result);
    return result;
}

}  // namespace gv
