// Tiled images, gradients, backgrounds, borders, boxes and holders of GVStyle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleFixture.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using style_fixtures::errorOf;
using style_fixtures::StyleFixture;
using testing::ThrowsMessage;

namespace {

// Collects the tiles' x positions in the order they were made. These are local to the tiled image,
// so scaling the whole does not change them.
std::vector<double> tileXs(const gv::TiledImage& tiled) {
    std::vector<double> xs;
    for (const auto& image : tiled.images()) xs.push_back(image->x());
    return xs;
}

}  // namespace

TEST_F(StyleFixture, TiledImagesFillTheirExtentOrTheirCount) {
    // For a block, xs lists the first row alone, while tiles counts all rows.
    struct Case {
        const char* what;
        TablePtr options;  // besides the 30-unit tile
        std::size_t tiles;
        std::vector<double> xs;  // of the first row's tiles
        double width;            // of the result
        double height;
    };
    // The pitch is the tile's size plus the offset, and an extent takes as many tiles as are
    // needed to cover it: 100 / 30 gives 4. The result is then scaled to the extent unless
    // constrainScale is set. With an offset of -29, three tiles at pitch 1 span 32 units and are
    // scaled to 3. With an offset of 10, two tiles span 30 + 10 + 30 = 70, so nothing is left to
    // scale.
    const Case cases[] = {
        {"a width of 100: four tiles scaled from 120 to 100",
         Table::of({{"width", 100}}),
         4,
         {0, 30, 60, 90},
         100,
         30},
        {"the same with constrainScale stays 120 wide",
         Table::of({{"width", 100}, {"constrainScale", true}}),
         4,
         {0, 30, 60, 90},
         120,
         30},
        {"three tiles across, no extent",
         Table::of({{"horizontalTiles", 3}, {"constrainScale", true}}),
         3,
         {0, 30, 60},
         90,
         30},
        {"three tiles across, no extent, not constrained: their own size",
         Table::of({{"horizontalTiles", 3}}),
         3,
         {0, 30, 60},
         90,
         30},
        {"three tiles across with a width of 40",
         Table::of({{"horizontalTiles", 3}, {"width", 40}}),
         3,
         {0, 30, 60},
         40,
         30},
        {"an offset of -29 gives a pitch of 1",
         Table::of({{"width", 3}, {"tileOffsetX", -29}}),
         3,
         {0, 1, 2},
         3,
         30},
        {"a gap between tiles",
         Table::of({{"width", 70}, {"tileOffsetX", 10}, {"constrainScale", true}}),
         2,
         {0, 40},
         70,
         30},
        {"a column of 100", Table::of({{"height", 100}}), 4, {0, 0, 0, 0}, 30, 100},
        {"a block of 60 by 60: two rows of two",
         Table::of({{"width", 60}, {"height", 60}}),
         4,
         {0, 30},
         60,
         60},
        {"a block of counts",
         Table::of({{"horizontalTiles", 2}, {"verticalTiles", 3}}),
         6,
         {0, 30},
         60,
         90},
        {"neither extent nor count: empty", Table::make(), 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tile is added here so that each case gets a descriptor of its own.
        c.options->set("image", rectangles(30, 30));
        const auto tiled = style->newTiledImage(c.options);
        // A wrong count ends the test at once, since the positions compared next would mean
        // little.
        ASSERT_EQ(tiled->images().size(), c.tiles);
        auto xs = tileXs(*tiled);
        // Cuts the list down to the expected length, so a block of 60 by 60 compares its first two
        // tiles and ignores the second row.
        xs.resize(std::min(xs.size(), c.xs.size()));
        EXPECT_EQ(xs, c.xs);
        // Unlike the local positions, the content size includes the scaling: tiles at 0 to 90 make
        // 120 units but measure 100.
        EXPECT_NEAR(tiled->contentWidth(), c.width, 1e-9);
        EXPECT_NEAR(tiled->contentHeight(), c.height, 1e-9);
        // Centred on its own origin.
        EXPECT_NEAR(tiled->contentBounds().xMin, -c.width / 2, 1e-9);
        EXPECT_NEAR(tiled->contentBounds().yMin, -c.height / 2, 1e-9);
        // The table readable as "images" must agree with the vector.
        EXPECT_EQ(tiled->get("images").asTable()->length(), c.tiles);
        // Takes the finished image off the display before the next case builds its own.
        tiled->removeSelf();
    }
}

TEST_F(StyleFixture, APitchOfNothingOrLessIsAnError) {
    struct Case {
        const char* what;
        TablePtr options;
        std::string error;
    };
    // The pitch is 30 - 30 = 0 in the first and third cases and 30 - 31 = -1 in the second. Zero
    // counts as an error too, although the message says negative, because tiles that do not
    // advance could never fill an extent. In a block the vertical offset is added to the height of
    // a whole line.
    const Case cases[] = {
        {"a row", Table::of({{"width", 100}, {"tileOffsetX", -30}}),
         "ERROR: Style : addNewHorizontalLine - tileOffsetX + tile width is negative"},
        {"a column", Table::of({{"height", 100}, {"tileOffsetY", -31}}),
         "ERROR: Style : addNewVerticalLine - tileOffsetY + tile height is negative"},
        {"a block", Table::of({{"width", 30}, {"height", 100}, {"tileOffsetY", -30}}),
         "ERROR: Style : addNewBlock - tileOffsetY + line height is negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.options->set("image", rectangles(30, 30));
        EXPECT_EQ(errorOf([&] { style->newTiledImage(c.options); }), c.error);
    }
}

TEST_F(StyleFixture, ATileThatCannotBeMadeIsTheLinesError) {
    struct Case {
        const char* what;
        TablePtr options;
        std::string error;
    };
    // The second case gives no image, so the default descriptor is used, and that one makes
    // nothing. Both messages put the line's own error first and the cause on the next line.
    const Case cases[] = {
        {"a frame that is not there", Table::of({{"width", 10}, {"image", frame("nope")}}),
         "ERROR : Style : addNewHorizontalLine - invalid tile image\n"
         "ERROR : GVStyle : newImage - cant find image nope"},
        {"a descriptor that makes no image", Table::of({{"height", 10}}),
         "ERROR : Style : addNewVerticalLine - invalid tile image\ndescriptor makes no image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { style->newTiledImage(c.options); }), c.error);
    }
}

TEST_F(StyleFixture, SheetTilesAndTheirFillColour) {
    const auto tiled =
        style->newTiledImage(Table::of({{"image", frame("tile")}, {"width", 60}, {"height", 60}}));
    // A 30-unit tile fills 60 by 60 with two rows of two.
    ASSERT_EQ(tiled->images().size(), 4u);
    tiled->setFillColor(10, 20, 30, 40);
    for (const auto& image : tiled->images()) {
        // The colour set on the whole must arrive as the tint of each tile, alpha included.
        EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(image)->tint(),
                  (platform::Colour{10, 20, 30, 40}));
    }
    // Every row of a block shares the one default descriptor when none is given.
    const auto first = Table::make();
    const auto second = Table::make();
    style->newTiledImage(first);
    style->newTiledImage(second);
    // The default descriptor is written into the options, which makes the sharing visible: both
    // tables hold the same object, so changing it through one would change the other.
    EXPECT_EQ(first->table("image"), second->table("image"));
}

TEST_F(StyleFixture, TiledSpritesPlayPauseAndChangeSequenceTogether) {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    // The result is a pair, of which the sheet is the first part.
    const auto sheet = util->newImageSheet(Value(kSheetImage), Value(kSheetInfo)).first;
    // The sequences differ in their frames and names; the test follows the names to see that a
    // change reaches all tiles.
    const auto sequences =
        Table::list({Table::of({{"name", "corners"}, {"start", 4}, {"count", 2}, {"time", 200}}),
                     Table::of({{"name", "tiles"}, {"start", 7}, {"count", 1}, {"time", 100}})});
    const auto tiled = style->newTiledSprite(Table::of({{"imageSheet", Value(sheet)},
                                                        {"sequenceData", sequences},
                                                        {"sequenceName", "corners"},
                                                        {"width", 40}}));
    // 16-unit frames: tiles at 0, 16 and 32.
    ASSERT_EQ(tiled->images().size(), 3u);
    // Casts the tiles afresh on each call. A tile that is not a sprite becomes null, which the
    // first loop asserts against before the later ones dereference the pointers.
    const auto sprites = [&] {
        std::vector<platform::SpritePtr> out;
        for (const auto& image : tiled->images()) {
            out.push_back(std::dynamic_pointer_cast<platform::Sprite>(image));
        }
        return out;
    };
    for (const auto& sprite : sprites()) {
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->sequence(), "corners");
        // Choosing a sequence does not start it; the sprites wait for play().
        EXPECT_FALSE(sprite->isPlaying());
    }
    tiled->play();
    for (const auto& sprite : sprites()) EXPECT_TRUE(sprite->isPlaying());
    tiled->pause();
    for (const auto& sprite : sprites()) EXPECT_FALSE(sprite->isPlaying());
    tiled->setSequence("tiles");
    for (const auto& sprite : sprites()) EXPECT_EQ(sprite->sequence(), "tiles");
    // Without an extent there are no tiles.
    EXPECT_TRUE(
        style
            ->newTiledSprite(Table::of({{"imageSheet", Value(sheet)}, {"sequenceData", sequences}}))
            ->images()
            .empty());
}

TEST_F(StyleFixture, AGradientFillsItsRectangleFromOneColourToTheOther) {
    // The gradients form a list, so the single entry has the id 1 and is found without naming a
    // style. The sheet is passed with the call and needs no default sheet to be configured.
    const auto sheet = Table::of(
        {{"gradient", Table::list({Table::of({{"initialColor", Table::list({255, 0, 0, 255})},
                                              {"finalColor", Table::list({0, 0, 255, 255})},
                                              {"orientation", "right"}})})}});
    const auto rect = style->newGradient(Table::of({{"styleSheet", sheet}, {"width", 100}}));
    EXPECT_EQ(rect->width(), 100);
    EXPECT_EQ(rect->height(), 320);  // the screen's height
    // Its top-left corner at the parent's origin, placed by its centre.
    EXPECT_EQ(rect->x(), 50);
    EXPECT_EQ(rect->y(), 160);
    // The fill is a variant. get_if gives null when it holds something other than a gradient, and
    // the assertion stops the test before the pointer is used.
    const auto* gradient = std::get_if<platform::Gradient>(&rect->fill());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->from, (platform::Colour{255, 0, 0, 255}));
    EXPECT_EQ(gradient->to, (platform::Colour{0, 0, 255, 255}));
    EXPECT_EQ(gradient->direction, platform::Gradient::Direction::Right);
}

TEST_F(StyleFixture, BackgroundsAreTiledAnImageOrAColour) {
    // Kept in a variable so that the test can check afterwards that making a background did not
    // change the style.
    const auto tiledStyle =
        Table::of({{"tiled", true}, {"image", rectangles(30, 30)}, {"width", 90}, {"height", 30}});
    // One style for each way of making a background: tiles, an image at its own size, an image
    // that covers the screen, a colour with a size and a colour without.
    const auto sheet = Table::of(
        {{"background",
          Table::of({
              {"tiled", tiledStyle},
              {"own", Table::of({{"image", frame("tile")}, {"constrainScale", true}})},
              {"cover", Table::of({{"image", Table::of({{"name", "Sheets/plate.png"}})}})},
              {"colour",
               Table::of({{"color", Table::list({1, 2, 3, 255})}, {"width", 20}, {"height", 10}})},
              {"colourWithoutSize", Table::of({{"color", Table::list({1, 2, 3, 255})}})},
          })}});
    // The default argument is evaluated on each call, so calls without options get a fresh table
    // and do not share what is written into it.
    const auto make = [&](const char* id, TablePtr options = Table::make()) {
        options->set("style", id);
        options->set("styleSheet", sheet);
        return style->newBackground(options);
    };
    // Tiled: the options' size takes the place of the style's, and the style stays as it was.
    const auto tiled =
        std::dynamic_pointer_cast<gv::TiledImage>(make("tiled", Table::of({{"width", 60}})));
    ASSERT_TRUE(tiled);
    // The width of 60 from the options applies, not the style's 90, which takes two tiles of 30.
    EXPECT_NEAR(tiled->contentWidth(), 60, 1e-9);
    EXPECT_EQ(tiledStyle->get("width"), Value(90));
    // Nothing the tiling needs is written back into the style either.
    EXPECT_FALSE(tiledStyle->has("constrainScale"));
    // An image at its own size, or covering the screen (512 x 384 scaled to 480 x 360).
    EXPECT_EQ(make("own")->get("width"), Value(30));
    const auto cover = make("cover");
    // The scale is the larger of 480 / 512 = 0.9375 and 320 / 384 = 0.83, so both directions are
    // covered and the height overshoots the screen: 384 * 0.9375 = 360.
    EXPECT_NEAR(cover->contentWidth(), 480, 1e-9);
    EXPECT_NEAR(cover->contentHeight(), 360, 1e-9);
    // A colour needs a size, from the style or the options.
    const auto colour = std::dynamic_pointer_cast<platform::Rect>(make("colour"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width(), 20);
    // Half the width of 20, which puts the left side at the parent's origin.
    EXPECT_EQ(colour->x(), 10);
    // A missing size is no error: the result is null, so callers have to check for it.
    EXPECT_EQ(make("colourWithoutSize"), nullptr);
    EXPECT_EQ(make("colourWithoutSize", Table::of({{"width", 5}, {"height", 5}}))->get("width"),
              Value(5));
}

TEST_F(StyleFixture, BorderPiecesGoToTheirSidesWithTheirInsets) {
    // Adds an image of the given size to a table of insets or flags and returns the same table.
    const auto piece = [&](TablePtr extra, double w = 10, double h = 10) {
        extra->set("image", rectangles(w, h, style_fixtures::kEdge));
        return extra;
    };
    // Corners get insets on different sides, to show that each moves inwards. Edges cover scaled
    // pieces with insets on both sides, one side and the far end, and one tiled piece. The last
    // two styles fail to make an image.
    const auto sheet = Table::of(
        {{"border",
          Table::of({
              {"corners",
               Table::of({{"topLeftCorner", piece(Table::of({{"insetLeft", 4}, {"insetTop", 2}}))},
                          {"topRightCorner", piece(Table::make())},
                          {"bottomRightCorner", piece(Table::of({{"insetRight", 3}}))},
                          {"bottomLeftCorner", piece(Table::of({{"insetBottom", 5}}))}})},
              {"edges",
               Table::of(
                   {{"topBorder",
                     piece(Table::of({{"scaled", true}, {"insetLeft", 10}, {"insetRight", 10}}))},
                    {"bottomBorder", piece(Table::of({{"scaled", true}, {"insetLeft", 20}}))},
                    {"leftBorder", piece(Table::of({{"scaled", true}, {"insetBottom", 30}}))},
                    {"rightBorder", Table::of({{"tiled", true}, {"image", rectangles(8, 20)}})}})},
              {"broken", Table::of({{"topBorder", Table::of({{"image", frame("nope")}})}})},
              {"empty", Table::of({{"leftBorder", Table::of({{"image", Table::make()}})}})},
          })}});
    const auto border = [&](const char* id) {
        return style->newBorder(Table::of({{"style", id},
                                           {"styleSheet", sheet},
                                           {"width", 200},
                                           {"height", 100},
                                           {"x", 0},
                                           {"y", 0}}));
    };

    // Four corners over the invisible full rectangle.
    const auto corners = border("corners");
    ASSERT_EQ(corners->numChildren(), 5u);
    // The first child spans the full size without being seen, which gives the border its width and
    // height even where pieces are missing. The visible pieces therefore start at child 2.
    EXPECT_FALSE(corners->child(1)->isVisible());
    EXPECT_NEAR(corners->contentWidth(), 200, 1e-9);
    EXPECT_NEAR(corners->contentHeight(), 100, 1e-9);
    struct Place {
        double x, y;
    };
    // In the order of the children: top left, top right, bottom right, bottom left. Coordinates
    // count from the border's centre, so a side is at 100 or 50, a piece's own half size is 5, and
    // insets move it inwards. The first corner is at -100 + 5 + 4 = -91 and -50 + 5 + 2 = -43.
    const Place cornerPlaces[] = {{-100 + 5 + 4, -50 + 5 + 2},
                                  {100 - 5, -50 + 5},
                                  {100 - 5 - 3, 50 - 5},
                                  {-100 + 5, 50 - 5 - 5}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Children count from 1 and the first is the invisible rectangle, so corner i is child i +
        // 2.
        EXPECT_NEAR(corners->child(i + 2)->x(), cornerPlaces[i].x, 1e-9);
        EXPECT_NEAR(corners->child(i + 2)->y(), cornerPlaces[i].y, 1e-9);
    }

    // Edges: their length is the side less the insets along it.
    const auto edges = border("edges");
    const auto top = edges->child(2);
    // The side of 200 less 10 at either end.
    EXPECT_NEAR(top->contentWidth(), 180, 1e-9);
    EXPECT_NEAR(top->x(), 0, 1e-9);  // inset on both sides: centred
    EXPECT_NEAR(top->y(), -50 + 5, 1e-9);
    const auto bottom = edges->child(3);
    EXPECT_NEAR(bottom->contentWidth(), 180, 1e-9);
    // The bottom edge is inset on the left alone: 200 - 20 = 180 long, and it starts 20 in from
    // the left, which puts its centre at -100 + 20 + 90 = 10.
    EXPECT_NEAR(bottom->x(), -100 + 90 + 20, 1e-9);
    const auto left = edges->child(4);
    EXPECT_NEAR(left->contentHeight(), 70, 1e-9);
    // The left edge is 100 - 30 = 70 high and ends 30 above the bottom, so its centre is at 50 -
    // 30 - 35 = -15.
    EXPECT_NEAR(left->y(), 50 - 35 - 30, 1e-9);
    EXPECT_NEAR(left->x(), -100 + 5, 1e-9);
    const auto right = std::dynamic_pointer_cast<gv::TiledImage>(edges->child(5));
    ASSERT_TRUE(right);
    // Tiles 20 high fill the side of 100 exactly with five, and the piece's half width of 4 places
    // it at x 96.
    EXPECT_NEAR(right->contentHeight(), 100, 1e-9);
    EXPECT_NEAR(right->x(), 100 - 4, 1e-9);

    // The border's error comes first, followed by the reason the image could not be made. The
    // second style has an empty descriptor and so a different reason.
    EXPECT_EQ(errorOf([&] { border("broken"); }),
              "ERROR : GVStyle : newBorder - cant find border image\n"
              "ERROR : GVStyle : newImage - cant find image nope");
    EXPECT_EQ(errorOf([&] { border("empty"); }),
              "ERROR : GVStyle : newBorder - cant find border image\ndescriptor makes no image");
}

TEST_F(StyleFixture, ABoxInsetsItsBackgroundAndItsBorderCoversTheWholeBox) {
    // Backgrounds and borders come from the default sheet, while the boxes come from a sheet
    // passed with each call. A box's names are therefore looked up in a different sheet from the
    // box itself.
    style->configureDefaultStyleSheet(Table::of({
        {"background", Table::of({{"plain", Table::of({{"color", Table::list({9, 9, 9, 255})}})},
                                  {"nothing", Table::of({{"constrainScale", true}})}})},
        {"border", Table::of({{"frame", Table::of({{"topLeftCorner",
                                                    Table::of({{"image", rectangles(4, 4)}})}})}})},
    }));
    // The table is kept because making a box fills in the insets of its style, which the test
    // reads back.
    const auto boxes = Table::of({
        {"inset",
         Table::of(
             {{"background", "plain"}, {"border", "frame"}, {"inset", Table::of({{"left", 10}})}})},
        {"bare", Table::of({{"color", Table::list({1, 1, 1, 255})}})},
        {"bareToo", Table::of({{"color", Table::list({1, 1, 1, 255})}})},
        {"fallsBack",
         Table::of({{"background", "nothing"}, {"color", Table::list({5, 5, 5, 255})}})},
        {"borderOnly", Table::of({{"border", "frame"}})},
    });
    const auto sheet = Table::of({{"box", boxes}});
    const auto box = [&](const char* id) {
        return style->newBox(Table::of({{"style", id},
                                        {"styleSheet", sheet},
                                        {"width", 200},
                                        {"height", 100},
                                        {"x", 240},
                                        {"y", 160}}));
    };
    const auto inset = box("inset");
    // The background is the first child and the border the second, so the border is drawn on top.
    ASSERT_EQ(inset->numChildren(), 2u);
    const auto background = std::dynamic_pointer_cast<platform::Rect>(inset->child(1));
    ASSERT_TRUE(background);
    // The left inset of 10 leaves 200 - 10 = 190. With nothing taken from the right, the centre
    // moves by half the inset, to x 5.
    EXPECT_EQ(background->width(), 190);
    EXPECT_EQ(background->height(), 100);
    EXPECT_EQ(background->x(), 5);
    EXPECT_EQ(background->y(), 0);
    // The inset applies to the background alone; the border keeps the full size of the box.
    EXPECT_NEAR(inset->child(2)->contentWidth(), 200, 1e-9);
    EXPECT_NEAR(inset->child(2)->contentHeight(), 100, 1e-9);
    // The box's origin is its centre.
    EXPECT_NEAR(inset->contentBounds().xMin, 140, 1e-9);
    // The missing sides of the style's inset are written into it as 0.
    EXPECT_EQ(boxes->table("inset")->table("inset")->get("right"), Value(0));

    // Styles without an inset now hold the one shared inset of zeros.
    box("bare");
    box("bareToo");
    const auto shared = boxes->table("bare")->table("inset");
    ASSERT_TRUE(shared);
    // Both styles point to one table, so changing the inset of either would change the other.
    EXPECT_EQ(shared, boxes->table("bareToo")->table("inset"));
    EXPECT_EQ(shared->get("left"), Value(0));

    // A background that makes nothing gives way to the colour; neither leaves the border alone.
    const auto fallsBack = box("fallsBack");
    // The box names no border, so the coloured rectangle is its single child.
    ASSERT_EQ(fallsBack->numChildren(), 1u);
    EXPECT_EQ(std::get<platform::Colour>(
                  std::dynamic_pointer_cast<platform::Rect>(fallsBack->child(1))->fill()),
              (platform::Colour{5, 5, 5, 255}));
    const auto borderOnly = box("borderOnly");
    ASSERT_EQ(borderOnly->numChildren(), 1u);
    // The border consists of one 4 x 4 corner, yet the box measures 200 wide, thanks to the
    // border's invisible rectangle.
    EXPECT_NEAR(borderOnly->contentWidth(), 200, 1e-9);
}

TEST_F(StyleFixture, AHolderKeepsItsLabelsAnchorWhenItsValueChanges) {
    style->configureDefaultStyleSheet(
        Table::of({{"text", Table::of({{"counter", Table::of({{"size", 16}})}})}}));
    // Kept in a variable to show that the missing yOffset is filled in as 0 in the style itself.
    const auto holderStyle = Table::of({{"image", frame("button")},
                                        {"text", "counter"},
                                        {"referencePoint", "centerRight"},
                                        {"xOffset", 12}});
    const auto sheet = Table::of(
        {{"holder",
          Table::of({{"coins", holderStyle}, {"broken", Table::of({{"text", "counter"}})}})}});
    const auto holder = style->newHolder(Table::of(
        {{"style", "coins"}, {"styleSheet", sheet}, {"label", 5}, {"x", 300}, {"y", 40}}));
    EXPECT_EQ(holderStyle->get("yOffset"), Value(0));
    const auto label = holder->label();
    EXPECT_EQ(label->get("text"), Value("5"));
    // The anchor comes from the holder's style, not from the text style, which gives just a size.
    EXPECT_EQ(label->get("referencePoint"), Value("centerRight"));
    // Anchored at its right side, the label ends at the holder's x of 300 plus the xOffset of 12.
    EXPECT_NEAR(label->contentBounds().xMax, 312, 1e-9);
    // The longer number has to grow to the left: the right side must still be at 312 afterwards. A
    // label that fell back to its centre would spill over on the right.
    holder->setValue(123456);
    EXPECT_EQ(label->get("text"), Value("123456"));
    EXPECT_NEAR(label->contentBounds().xMax, 312, 1e-9);
    EXPECT_EQ(holder->background()->x(), 0);

    // The style "broken" has a text but no image, so the default descriptor is tried and makes
    // nothing.
    EXPECT_EQ(
        errorOf([&] {
            style->newHolder(Table::of({{"style", "broken"}, {"styleSheet", sheet}}));
        }),
        "ERROR : GVStyle : newHolder - Cant find holder background\ndescriptor makes no image");
}

TEST_F(StyleFixture, BackgroundImagesCoverTheScreen) {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    const auto sheet = util->newImageSheet(Value(kSheetImage), Value(kSheetInfo)).first;
    // A 30 x 30 frame scaled by 16 covers 480 x 320.
    const auto frameBackground = style->newBackgroundImage(
        Table::of({{"imageSheet", Value(sheet)}, {"sheetInfo", kSheetInfo}, {"name", "tile"}}));
    ASSERT_TRUE(frameBackground);
    // The larger of 480 / 30 = 16 and 320 / 30 = 10.7 is used, so the square frame becomes 480 x
    // 480 and overshoots the screen's height.
    EXPECT_NEAR(frameBackground->contentWidth(), 480, 1e-9);
    EXPECT_NEAR(frameBackground->contentHeight(), 480, 1e-9);
    // The image has already been put into a group when it is returned.
    EXPECT_TRUE(frameBackground->parent());
    // Here the sheet must be an image sheet already, not its file.
    EXPECT_EQ(errorOf([&] { style->newBackgroundImage(frame("tile")); }),
              "ERROR : GVUtil : imageFromImageSheet - imageSheet is not an image sheet");
    const auto built = platform::display::newGroup();
    // A function is called to make the background, and the object it returns is passed on as it
    // is.
    EXPECT_EQ(style->newBackgroundImage(
                  Value(gv::makeFunction([&](const gv::Args&) { return Value(built); }))),
              built);
    // A value that describes no image, such as a number, gives null and raises no error.
    EXPECT_EQ(style->newBackgroundImage(Value(3)), nullptr);
}
