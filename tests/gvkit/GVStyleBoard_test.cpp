// The style board: every constructor of the styled widget set once, drawn headless at 960 x 640
// from a style sheet of JSON, written to style-board.png for people to look at and checked by
// its pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "StyleFixture.hpp"
#include "gvkit/GVRadioButtons.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/ShadowText.hpp"

using gv::Table;
using gv::Value;
using style_fixtures::Pixel;

namespace {

// Styles refer to each other by name within a kind: the box "panel" takes the background "panel"
// and the border "frame", the holder "coins" draws its label in the text style "counter", and
// "shadowed" takes its copy from the text style "shadow". Renaming one entry means changing the
// entries that name it. Images come from one sheet, so the expected pixel colours are those of its
// frames.
constexpr const char* kBoardSheet = R"({
  "text": {
    "title": {"size": 14, "color": [255, 255, 255, 255]},
    "shadowed": {"size": 26, "color": [0, 255, 0, 255], "shadowStyle": "shadow",
                 "shadowOffset": {"x": 4, "y": 4}},
    "shadow": {"size": 26, "color": [255, 0, 0, 255]},
    "score": {"size": 18, "color": [255, 255, 0, 255]},
    "counter": {"size": 12, "color": [20, 20, 20, 255]}
  },
  "gradient": {
    "sky": {"initialColor": [255, 40, 40, 255], "finalColor": [40, 40, 255, 255],
            "orientation": "down"}
  },
  "background": {
    "tiles": {"tiled": true, "constrainScale": true,
              "image": {"imageSheet": "Sheets/tiles.png", "sheetInfo": "assets.Sheets.tiles",
                        "name": "tile"}},
    "panel": {"color": [40, 40, 70, 255]}
  },
  "border": {
    "frame": {
      "topBorder": {"tiled": true, "image": {"imageSheet": "Sheets/tiles.png",
                                             "sheetInfo": "assets.Sheets.tiles", "name": "edge"}},
      "bottomBorder": {"tiled": true, "image": {"imageSheet": "Sheets/tiles.png",
                                                "sheetInfo": "assets.Sheets.tiles", "name": "edge"}},
      "leftBorder": {"tiled": true, "image": {"imageSheet": "Sheets/tiles.png",
                                              "sheetInfo": "assets.Sheets.tiles", "name": "edge"}},
      "rightBorder": {"tiled": true, "image": {"imageSheet": "Sheets/tiles.png",
                                               "sheetInfo": "assets.Sheets.tiles", "name": "edge"}},
      "topLeftCorner": {"image": {"imageSheet": "Sheets/tiles.png",
                                  "sheetInfo": "assets.Sheets.tiles", "name": "corner"}},
      "topRightCorner": {"image": {"imageSheet": "Sheets/tiles.png",
                                   "sheetInfo": "assets.Sheets.tiles", "name": "corner"}},
      "bottomRightCorner": {"image": {"imageSheet": "Sheets/tiles.png",
                                      "sheetInfo": "assets.Sheets.tiles", "name": "corner"}},
      "bottomLeftCorner": {"image": {"imageSheet": "Sheets/tiles.png",
                                     "sheetInfo": "assets.Sheets.tiles", "name": "corner"}}
    }
  },
  "box": {
    "panel": {"background": "panel", "border": "frame",
              "inset": {"left": 8, "top": 8, "right": 8, "bottom": 8}}
  },
  "holder": {
    "coins": {"image": {"imageSheet": "Sheets/tiles.png", "sheetInfo": "assets.Sheets.tiles",
                        "name": "badge"},
              "text": "counter", "referencePoint": "centerRight", "xOffset": 16}
  },
  "header": {
    "top": {"image": {"imageSheet": "Sheets/tiles.png", "sheetInfo": "assets.Sheets.tiles",
                      "name": "header"},
            "text": "title", "yOffset": 1}
  },
  "buttons": {
    "play": {"imageSheet": "Sheets/tiles.png", "sheetInfo": "assets.Sheets.tiles",
             "defaultImage": "button", "overImage": "buttonOver", "fontSize": 10,
             "labelColor": [255, 255, 255, 255]},
    "on": {"width": 40, "height": 20, "defaultColor": [250, 230, 40, 255],
           "overColor": [200, 180, 20, 255], "strokeColor": [0, 0, 0, 255], "fontSize": 10,
           "labelColor": [0, 0, 0, 255]},
    "off": {"width": 40, "height": 20, "defaultColor": [110, 110, 110, 255],
            "overColor": [90, 90, 90, 255], "strokeColor": [0, 0, 0, 255], "fontSize": 10,
            "labelColor": [0, 0, 0, 255]}
  }
})";

// These two must stay equal to the defaultColor of the button styles "on" and "off" in the sheet
// above, since the radio buttons are told apart by exact comparison.
constexpr Pixel kSelected{250, 230, 40, 255};
constexpr Pixel kDeselected{110, 110, 110, 255};

// Compares red, green and blue, each within the tolerance, and ignores alpha.
bool near(const Pixel& a, const Pixel& b, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

// The pixel box of the pixels of one colour in a region of the frame (output pixels).
struct PixelBox {
    // The limits start inside out, so the first matching pixel sets all four through min and max.
    // A box that met no pixel keeps xMax at -1, which is what empty() tests.
    int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
    bool empty() const { return xMax < 0; }
};

// Scans from x0 and y0 up to but not including x1 and y1. The resulting limits are inclusive pixel
// positions.
PixelBox boxOf(const platform::Bitmap& frame, int x0, int y0, int x1, int y1, const Pixel& colour) {
    PixelBox box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The tolerance lets in glyph edge pixels that are slightly blended with what lies
            // behind them, while red and green remain far apart.
            if (!near(frame.pixel(x, y), colour, 40)) continue;
            box.xMin = std::min(box.xMin, x);
            box.yMin = std::min(box.yMin, y);
            box.xMax = std::max(box.xMax, x);
            box.yMax = std::max(box.yMax, y);
        }
    }
    return box;
}

// Prepares the display and the default style sheet for the board.
struct StyleBoard : style_fixtures::StyleFixture {
    StyleBoard() {
        // The file has to exist before the style sheet is configured by name:
        // "assets.Sheets.board" stands for this path with dots in place of slashes and no
        // extension.
        fixtures::writeText(app.temporaryDirectory() / "assets/Sheets/board.json", kBoardSheet);
        // The frame has two pixels per content unit, as the 480 x 320 units of content fill 960 x
        // 640 pixels. Positions given to pixelAt are in units; those given to boxOf are in pixels.
        app.enableDisplay(960, 640);
        style->configureDefaultStyleSheet("assets.Sheets.board");
    }
};

}  // namespace

TEST_F(StyleBoard, EveryConstructorOnOneBoard) {
    // Gives the nested option lists a parameter of a definite type; a bare braced list has none of
    // its own.
    const auto opts = [](std::initializer_list<Table::Entry> entries) {
        return Table::of(entries);
    };

    style->newHeader(opts({{"style", "top"}, {"label", "Style board"}, {"y", 20}}));
    style->newHolder(opts({{"style", "coins"}, {"label", 1250}, {"x", 440}, {"y", 20}}));

    auto gradient = style->newGradient(opts({{"style", "sky"}, {"width", 100}, {"height", 120}}));
    // Centred at y 110 with a height of 120, the gradient covers y 50 to 170, which fixes the rows
    // sampled below.
    gradient->setPosition(70, 110);
    // Tiles of 30 units fill 150 x 60 exactly, five across and two down, so no scaling blurs them.
    // Centred at (230, 90), the block begins at x 155 and y 60.
    auto tiles = style->newBackground(opts({{"style", "tiles"}, {"width", 150}, {"height", 60}}));
    tiles->setPosition(230, 90);
    auto strip =
        style->newTiledImage(opts({{"image", frame("tile")}, {"width", 150}, {"tileOffsetX", 8}}));
    strip->setPosition(230, 145);
    // Covers x 315 to 465 and y 60 to 160; the border samples below lie a few units inside these
    // limits.
    style->newBox(
        opts({{"style", "panel"}, {"x", 390}, {"y", 110}, {"width", 150}, {"height", 100}}));

    style->newText(opts({{"style", "shadowed"}, {"label", "Zorvane!"}, {"x", 240}, {"y", 195}}));
    auto score = style->newUpdatableText(opts({{"style", "score"},
                                               {"stringFormat", "Score %d"},
                                               {"referencePoint", "centerLeft"},
                                               {"x", 150},
                                               {"y", 235}}));
    // Counts towards 1500 over 1000 milliseconds instead of jumping there, so the clock has to
    // advance before the frame is drawn.
    score->setValue(1500, 1000);

    style->newButton(opts({{"style", "play"}, {"label", "Play"}, {"x", 120}, {"y", 285}}));
    const auto radios = platform::requireAs<gv::GVRadioButtons>("gvkit.GVRadioButtons");
    auto pairs = Table::make();
    for (const char* label : {"A", "B", "C"}) {
        // Each pair lists the selected look first and the deselected look second, with the same
        // label on both.
        pairs->append(Table::list({opts({{"style", "on"}, {"label", label}}),
                                   opts({{"style", "off"}, {"label", label}})}));
    }
    // The buttons are 40 wide and 50 apart, which leaves a gap of 10 between neighbours.
    auto row = radios->newRow(opts({{"buttonsParams", pairs},
                                    {"initialIndex", 2},
                                    {"buttonOffset", opts({{"x", 50}, {"y", 0}})}}));
    row->setPosition(300, 285);

    app.advance(500);  // the count half way
    // Written before the checks, so the picture is there to look at even when one of them fails.
    // The trace adds its path to the failure messages.
    const auto file = app.writeFrame("style-board.png");
    SCOPED_TRACE(file.string());
    const auto frame = app.drawFrame();

    // The gradient runs from its first colour at the top to its last at the bottom.
    EXPECT_TRUE(near(app.pixelAt(70, 51), Pixel{255, 40, 40, 255}, 8));
    // The samples at y 51 and 169 lie one unit inside the ends, where the colour has already moved
    // a little, hence the tolerance of 8.
    EXPECT_TRUE(near(app.pixelAt(70, 169), Pixel{40, 40, 255, 255}, 8));
    // Halfway between the colours, red and blue are both (255 + 40) / 2 = 147.5, while green stays
    // at 40 throughout.
    EXPECT_TRUE(near(app.pixelAt(70, 110), Pixel{148, 40, 148, 255}, 12));

    // The box's border has its corners at the box's corners, edges between, the panel inside.
    for (const auto& [x, y] :
         {std::pair{318.0, 63.0}, {462.0, 63.0}, {318.0, 157.0}, {462.0, 157.0}}) {
        // Each sample lies 3 units in from both sides of its corner of the box.
        EXPECT_EQ(app.pixelAt(x, y), style_fixtures::kCorner) << x << ", " << y;
    }
    EXPECT_EQ(app.pixelAt(390, 62), style_fixtures::kEdge);
    EXPECT_EQ(app.pixelAt(316, 110), style_fixtures::kEdge);
    // The centre of the box shows the colour of the background style "panel".
    EXPECT_EQ(app.pixelAt(390, 110), (Pixel{40, 40, 70, 255}));

    // The shadow copy is 4 units (8 pixels) right of and below the main text.
    const auto green = boxOf(*frame, 280, 340, 680, 440, Pixel{0, 255, 0, 255});
    const auto red = boxOf(*frame, 280, 340, 680, 440, Pixel{255, 0, 0, 255});
    // The comparison needs both colours: two empty boxes would differ by 0, and one empty box
    // would give a meaningless distance.
    ASSERT_FALSE(green.empty());
    ASSERT_FALSE(red.empty());
    // The right and bottom limits are compared because the shadow sticks out beyond the main text
    // there. Its left and top parts may lie hidden beneath the green glyphs.
    EXPECT_EQ(red.xMax - green.xMax, 8);
    EXPECT_EQ(red.yMax - green.yMax, 8);

    // The second radio button is selected, the others are not.
    EXPECT_EQ(app.pixelAt(285, 285), kDeselected);
    EXPECT_EQ(app.pixelAt(335, 285), kSelected);
    EXPECT_EQ(app.pixelAt(385, 285), kDeselected);

    // The count is under way, neither where it started nor at its end.
    const auto shown = score->displayObject()->get("text").asString();
    EXPECT_NE(shown, "Score 0");
    EXPECT_NE(shown, "Score 1500");
    // The header and the tiles are where they were put.
    EXPECT_EQ(app.pixelAt(180, 10), style_fixtures::kHeader);
    // The first tile starts at x 155, so 155.1 falls in its leftmost pixel column. The tolerance
    // allows for blending at that edge.
    EXPECT_TRUE(near(app.pixelAt(155.1, 75), style_fixtures::kTileEdge, 30));
    // Five units further in, the sample is clear of the tile's edge colour and must match exactly.
    EXPECT_EQ(app.pixelAt(160, 75), style_fixtures::kTile);
}
