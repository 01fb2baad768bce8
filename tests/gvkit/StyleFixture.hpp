#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gvkit/GVStyle.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

namespace style_fixtures {

using Pixel = platform::Bitmap::Pixel;

// The text of the assertion a call raises, empty when it raises none.
inline std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const gv::AssertionError& error) {
        return error.what();
    }
    return "";
}

// The colours of the fixture sheet's frames.
inline constexpr Pixel kTile{90, 160, 230, 255};
inline constexpr Pixel kTileEdge{30, 70, 140, 255};
inline constexpr Pixel kCorner{220, 40, 40, 255};
inline constexpr Pixel kEdge{240, 150, 30, 255};
inline constexpr Pixel kBadge{250, 230, 40, 255};
inline constexpr Pixel kButton{40, 170, 70, 255};
inline constexpr Pixel kButtonOver{20, 90, 40, 255};
inline constexpr Pixel kHeader{120, 60, 170, 255};
inline constexpr Pixel kPlate{200, 200, 200, 255};

// A world with GVStyle loaded over fixture pictures of its own resource folder:
// - "Sheets/tiles.png" with the descriptor "assets.Sheets.tiles": frames "tile" (30 x 30),
//   "corner" and "edge" (16 x 16), "badge" (20 x 10 stored in a 40 x 20 untrimmed picture),
//   "button" and "buttonOver" (32 x 16), "header" (128 x 32);
// - "Sheets/plate.png", a 40 x 20 picture;
// - "assets.Sheets.cells", a style sheet holding only a `cell` section with the style "big",
//   and "assets.Sheets.number", a data module that is a number.
struct StyleFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<gv::GVStyle> style;

    static constexpr const char* kSheetImage = "Sheets/tiles.png";
    static constexpr const char* kSheetInfo = "assets.Sheets.tiles";

    StyleFixture() {
        app.useTemporaryResources();
        const auto root = app.temporaryDirectory();
        fixtures::writePng(root / kSheetImage, 128, 64, sheetPaint());
        fixtures::writePng(root / "Sheets/plate.png", 40, 20, fixtures::solid(200, 200, 200));
        fixtures::writeText(root / "assets/Sheets/tiles.json", R"({"sheet": {"frames": [
            {"x": 64, "y": 0, "width": 20, "height": 10,
             "sourceX": 10, "sourceY": 5, "sourceWidth": 40, "sourceHeight": 20},
            {"x": 96, "y": 0, "width": 32, "height": 16},
            {"x": 96, "y": 16, "width": 32, "height": 16},
            {"x": 32, "y": 0, "width": 16, "height": 16},
            {"x": 48, "y": 0, "width": 16, "height": 16},
            {"x": 0, "y": 32, "width": 128, "height": 32},
            {"x": 0, "y": 0, "width": 30, "height": 30}],
            "sheetContentWidth": 128, "sheetContentHeight": 64},
          "frameIndex": {"badge": 1, "button": 2, "buttonOver": 3, "corner": 4, "edge": 5,
                         "header": 6, "tile": 7}})");
        fixtures::writeText(root / "assets/Sheets/cells.json",
                            R"({"cell": {"big": {"name": "big"}}})");
        fixtures::writeText(root / "assets/Sheets/number.json", "3");
        style = platform::requireAs<gv::GVStyle>("gvkit.GVStyle");
    }

    // A descriptor of a frame of the fixture sheet.
    static gv::TablePtr frame(const std::string& name) {
        return gv::Table::of(
            {{"imageSheet", kSheetImage}, {"sheetInfo", kSheetInfo}, {"name", name}});
    }
    // A builder of rectangles of a size, as a tile or a border piece.
    static gv::Value rectangles(double width, double height, Pixel colour = kTile) {
        return gv::Value(gv::makeFunction([=](const gv::Args&) {
            auto rect = platform::display::newRect(nullptr, 0, 0, width, height);
            rect->setFillColour(colour[0], colour[1], colour[2], colour[3]);
            return gv::Value(rect);
        }));
    }

private:
    static fixtures::Paint sheetPaint() {
        return [](int x, int y) -> Pixel {
            if (y >= 32) return kHeader;
            if (x < 30 && y < 30) {
                const bool edge = x == 0 || y == 0 || x == 29 || y == 29;
                return edge ? kTileEdge : kTile;
            }
            if (x >= 32 && x < 48 && y < 16) return kCorner;
            if (x >= 48 && x < 64 && y < 16) return kEdge;
            if (x >= 64 && x < 84 && y < 10) return kBadge;
            if (x >= 96 && y < 16) return kButton;
            if (x >= 96 && y < 32) return kButtonOver;
            return Pixel{0, 0, 0, 0};
        };
    }
};

}  // namespace style_fixtures
