// GVStyle's decorations: gradients, backgrounds, borders, boxes and holders.
#include <array>

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// A rectangle with its top-left corner at the parent's origin, positioned by its centre.
std::shared_ptr<platform::Rect> cornerRect(double width, double height) {
    return platform::display::newRect(nullptr, 0, 0, width, height);
}

std::shared_ptr<platform::Rect> colourRect(double width, double height, const Value& colour) {
    auto rect = cornerRect(width, height);
    const auto c = styleColour(colour);
    rect->setFillColour(c.r, c.g, c.b, c.a);
    return rect;
}

// Edges have a kind each because their length runs along one axis and their place along the other
// is fixed. Corners share one kind, and their key tells which corner is meant.
enum class Piece { TopEdge, BottomEdge, LeftEdge, RightEdge, Corner };

// The key is the name looked up in the border style. For a corner it also decides the position, so
// its spelling matters to piecePlace.
struct BorderPiece {
    const char* key;
    Piece kind;
};

// In drawing order: later pieces lie above earlier ones.
constexpr std::array<BorderPiece, 8> kBorderPieces{{
    {"topBorder", Piece::TopEdge},
    {"bottomBorder", Piece::BottomEdge},
    {"leftBorder", Piece::LeftEdge},
    {"rightBorder", Piece::RightEdge},
    {"topLeftCorner", Piece::Corner},
    {"topRightCorner", Piece::Corner},
    {"bottomRightCorner", Piece::Corner},
    {"bottomLeftCorner", Piece::Corner},
}};

// The fields are in the order in which the braces in of() fill them; changing one order without
// the other would swap insets silently. A missing inset counts as 0.
struct Insets {
    double top, right, bottom, left;
    static Insets of(const TablePtr& piece) {
        return {piece->numberOr("insetTop", 0), piece->numberOr("insetRight", 0),
                piece->numberOr("insetBottom", 0), piece->numberOr("insetLeft", 0)};
    }
};

// Where a piece's centre goes in a border of W x H centred on its origin.
platform::Point piecePlace(const BorderPiece& piece, const TablePtr& copy,
                           const platform::DisplayObject& made, double W, double H) {
    // The copy must already have its length filled in, as newBorder does, since a missing width or
    // height would count as 0 here. The piece's thickness is measured from the finished object
    // instead.
    const auto in = Insets::of(copy);
    const double cw = made.contentWidth();
    const double ch = made.contentHeight();
    switch (piece.kind) {
        case Piece::TopEdge:
        case Piece::BottomEdge: {
            const double L = copy->numberOr("width", 0);
            double x = 0;
            // An edge without insets is centred. With W 200, insetLeft 10 and insetRight 30 the
            // derived length is 160 and x is -100 + 80 + 10 = -10, the same as from the right
            // side. When the style gives its own width the two sides can disagree, and the left
            // inset wins.
            if (in.left != 0) {
                x = -W / 2 + L / 2 + in.left;
            } else if (in.right != 0) {
                x = W / 2 - L / 2 - in.right;
            }
            const bool top = piece.kind == Piece::TopEdge;
            // The edge lies flush inside the border: with H 100 and a piece 8 high, the top one is
            // centred at -46 and the bottom one at 46. Its insetTop and insetBottom have no effect
            // here.
            return {x, top ? -H / 2 + ch / 2 : H / 2 - ch / 2};
        }
        case Piece::LeftEdge:
        case Piece::RightEdge: {
            const double L = copy->numberOr("height", 0);
            double y = 0;
            // The same rule as for the horizontal edges, with the top inset winning. With H 100
            // and insetTop 10 alone, the length is 90 and y is -50 + 45 + 10 = 5.
            if (in.top != 0) {
                y = -H / 2 + L / 2 + in.top;
            } else if (in.bottom != 0) {
                y = H / 2 - L / 2 - in.bottom;
            }
            const bool left = piece.kind == Piece::LeftEdge;
            return {left ? -W / 2 + cw / 2 : W / 2 - cw / 2, y};
        }
        case Piece::Corner:
            break;
    }
    const std::string key = piece.key;
    // The side is read from the key, and the capital in "Left" matters. For bottomRightCorner both
    // tests are false, so with W 200, H 100, a 20 x 20 piece and insetRight 5 the centre is at x
    // 85, y 40.
    const bool left = key.find("Left") != std::string::npos;
    const bool top = key.find("top") == 0;
    return {left ? -W / 2 + cw / 2 + in.left : W / 2 - cw / 2 - in.right,
            top ? -H / 2 + ch / 2 + in.top : H / 2 - ch / 2 - in.bottom};
}

}  // namespace

std::shared_ptr<platform::Rect> GVStyle::newGradient(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->gradient);
    const auto style = findStyle(o->get("styleSheet"), "gradient", o->get("style"), "newGradient");
    auto rect = cornerRect(o->numberOr("width", 0), o->numberOr("height", 0));
    rect->setReferencePoint(platform::ReferencePoint::Center);
    // The options decide only the size; the colours and the direction come from the style, with
    // "down" when it names no orientation.
    rect->setFill(platform::display::newGradient(styleColour(style->get("initialColor")),
                                                 styleColour(style->get("finalColor")),
                                                 style->stringOr("orientation", "down")));
    return rect;
}

platform::DisplayObjectPtr GVStyle::newBackground(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->background);
    const auto style =
        findStyle(o->get("styleSheet"), "background", o->get("style"), "newBackground");
    // A size in the options wins over the style's, and each dimension is decided on its own, so a
    // caller may give the width and leave the height to the style.
    const auto sizeOf = [&](const char* key) {
        const Value given = o->get(key);
        return given.isNil() ? style->get(key) : given;
    };
    if (style->truthy("tiled")) {
        // The size is written into a copy, and newTiledImage completes its options in place;
        // working on the style itself would leave this call's values in the sheet.
        auto copy = Table::make();
        for (const auto& [key, value] : style->entries()) copy->set(key, value);
        copy->set("width", sizeOf("width"));
        copy->set("height", sizeOf("height"));
        return newTiledImage(copy);
    }
    // An image comes before a colour when the style has both. The width and height play no part in
    // this branch: the image keeps the size newImage gives it, or covers the screen.
    if (style->has("image")) {
        if (style->truthy("constrainScale")) return newImage(style->get("image"));
        return newBackgroundImage(style->get("image"));
    }
    const auto width = sizeOf("width").toNumber();
    const auto height = sizeOf("height").toNumber();
    // A colour needs both dimensions as numbers. If one is absent the result is null, so callers
    // must test for it, as newBox does.
    if (style->has("color") && width && height) {
        return colourRect(*width, *height, style->get("color"));
    }
    return nullptr;
}

platform::DisplayObjectPtr GVStyle::borderPiece(const TablePtr& piece) {
    return madeOrFail("ERROR : GVStyle : newBorder - cant find border image\n",
                      [&]() -> platform::DisplayObjectPtr {
                          // The piece goes on as the options table and is completed in place,
                          // which is one reason why newBorder hands over a copy.
                          if (piece->truthy("tiled")) return newTiledImage(piece);
                          auto image = newImage(piece->get("image"));
                          // Scaling is done per dimension and only where a number is present. An
                          // edge has had its length filled in by newBorder, so a scaled edge
                          // stretches along its side even if the style gives no size.
                          if (image && piece->truthy("scaled")) {
                              if (const auto w = piece->number("width")) image->setWidth(*w);
                              if (const auto h = piece->number("height")) image->setHeight(*h);
                          }
                          return image;
                      });
}

platform::GroupPtr GVStyle::newBorder(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->border);
    const auto style = findStyle(o->get("styleSheet"), "border", o->get("style"), "newBorder");
    const double W = o->numberOr("width", 0);
    const double H = o->numberOr("height", 0);
    auto border = platform::Group::create();
    // The invisible full rectangle: the border always spans W x H.
    auto span = platform::display::newRect(border, -W / 2, -H / 2, W, H);
    span->setVisible(false);
    // Pieces are independent: a style may define any subset, and the keys it lacks are skipped.
    for (const auto& piece : kBorderPieces) {
        const auto given = style->table(piece.key);
        if (!given) continue;
        // The insets and the length filled in below depend on this border's size, so they go into
        // a copy and the style stays usable for a border of another size.
        auto copy = Table::make();
        for (const auto& [key, value] : given->entries()) copy->set(key, value);
        for (const char* inset : {"insetTop", "insetRight", "insetBottom", "insetLeft"}) {
            if (!copy->number(inset)) copy->set(inset, 0);
        }
        const auto in = Insets::of(copy);
        if (piece.kind == Piece::TopEdge || piece.kind == Piece::BottomEdge) {
            // A length given by the style is kept. Otherwise the edge fills what its insets leave:
            // W 320 with insets of 16 at both ends gives 288. Corners get no length.
            if (!copy->number("width")) copy->set("width", W - in.left - in.right);
        } else if (piece.kind != Piece::Corner) {
            if (!copy->number("height")) copy->set("height", H - in.top - in.bottom);
        }
        const auto made = borderPiece(copy);
        // The piece is inserted before it is measured and placed, and its position counts from the
        // border's origin, which is the middle of the W x H area.
        border->insert(made);
        const auto at = piecePlace(piece, copy, *made, W, H);
        made->setPosition(at.x, at.y);
    }
    border->setReferencePoint(platform::ReferencePoint::Center);
    border->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    putOnStage(border);
    return border;
}

platform::GroupPtr GVStyle::newBox(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->box);
    const auto style = findStyle(o->get("styleSheet"), "box", o->get("style"), "newBox");
    GVTable::insertDefaultKeys(style, defaults_->boxStyle);
    // The default covers only a style without any inset table. A partial one, say with left alone,
    // is not completed inside, so each side falls back to 0 when read.
    const auto inset = style->table("inset");
    const double left = inset->numberOr("left", 0);
    const double top = inset->numberOr("top", 0);
    const double right = inset->numberOr("right", 0);
    const double bottom = inset->numberOr("bottom", 0);
    const double W = o->numberOr("width", 0);
    const double H = o->numberOr("height", 0);
    const double innerWidth = W - left - right;
    const double innerHeight = H - top - bottom;

    auto box = platform::Group::create();
    platform::DisplayObjectPtr background;
    if (style->has("background")) {
        // The background gets the area inside the insets as its size, which matters for tiled and
        // coloured styles; an image style does not use it.
        background = newBackground(Table::of(
            {{"style", style->get("background")}, {"width", innerWidth}, {"height", innerHeight}}));
    }
    // A background that makes nothing gives way to the colour; without either the box is its
    // border alone.
    if (!background && style->has("color")) {
        background = colourRect(innerWidth, innerHeight, style->get("color"));
    }
    if (background) {
        box->insert(background);
        // Unequal insets move the middle of the inner area. With W 100, left 20 and right 10 it
        // runs from -30 to 40, so its centre is at (20 - 10) / 2 = 5.
        background->setPosition((left - right) / 2, (top - bottom) / 2);
    }
    if (style->has("border")) {
        // The border spans the full box, not the inner area, and is inserted after the background
        // so that it lies above it. newBorder has put it on the stage, and this insert moves it
        // into the box.
        box->insert(newBorder(Table::of(
            {{"style", style->get("border")}, {"x", 0}, {"y", 0}, {"width", W}, {"height", H}})));
    }
    box->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    putOnStage(box);
    return box;
}

std::shared_ptr<StyleHolder> GVStyle::newHolder(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_->holder);
    const auto style = findStyle(o->get("styleSheet"), "holder", o->get("style"), "newHolder");
    // The style table itself is completed, so the anchor and both offsets are present when they
    // are read below.
    GVTable::insertDefaultKeys(style, defaults_->holderStyle);
    auto background = madeOrFail("ERROR : GVStyle : newHolder - Cant find holder background\n",
                                 [&] { return newImage(style->get("image")); });
    // With the background at the group's origin, the label's offsets count from the background's
    // reference point.
    background->setPosition(0, 0);
    auto label = newText(Table::of({{"label", o->get("label")},
                                    {"style", style->get("text")},
                                    {"width", style->get("textWidth")},
                                    {"height", style->get("textHeight")}}));
    const Value anchor = style->get("referencePoint");
    // The anchor is stored on the label as a property and also applied. It is applied before the
    // position is set, because the offsets place whichever point of the label is its reference
    // point.
    label->set("referencePoint", anchor);
    label->setReferencePoint(referencePointOption(anchor));
    label->setPosition(style->numberOr("xOffset", 0), style->numberOr("yOffset", 0));
    auto holder = StyleHolder::create(std::move(background), std::move(label));
    holder->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    putOnStage(holder);
    return holder;
}

}  // namespace gv
