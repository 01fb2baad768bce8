/*
 * Sets up, for each test, a temporary resource folder of one-colour pictures and two mask files,
 * then loads the style and transition modules and installs a default style sheet. Tests name a
 * picture through a descriptor or a button through its style, draw the widget, and compare pixels
 * with the colour constants. The folder is filled before the modules load and before a test body
 * runs, so the names in the descriptors already have files behind them. The frame and the track
 * share one colour, so a pixel alone can't tell those two apart.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "StyleFixture.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

// A world for the toolkit's widgets (tabs, cool-down buttons, bars, indicators): GVStyle over a
// resource folder of plain pictures, with a default style sheet of button and text styles.
namespace widget_fixtures {

using Pixel = platform::Bitmap::Pixel;

// These colours must stay further apart than the tolerance of near() in at least one channel, or a
// check could accept the wrong picture. The frame and empty colours, for example, differ by 20 in
// red and green.
inline constexpr Pixel kFill{40, 200, 60, 255};
inline constexpr Pixel kFillSecond{230, 60, 40, 255};
inline constexpr Pixel kFillThird{60, 90, 230, 255};
inline constexpr Pixel kFrame{70, 70, 80, 255};
inline constexpr Pixel kMarker{250, 220, 30, 255};
inline constexpr Pixel kEmpty{90, 90, 90, 255};
inline constexpr Pixel kFull{250, 170, 20, 255};
inline constexpr Pixel kEnabled{40, 160, 220, 255};
inline constexpr Pixel kDisabled{120, 120, 130, 255};
inline constexpr Pixel kTab{100, 60, 160, 255};
inline constexpr Pixel kTabSelected{240, 200, 60, 255};

using style_fixtures::errorOf;

// Compares red, green and blue only, so a difference in alpha goes unnoticed. The tolerance is
// inclusive: with 6, the values 90 and 96 match while 90 and 97 don't.
inline bool near(const Pixel& a, const Pixel& b, int tolerance = 6) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

// Turns a pixel into the four-number list form that the style sheet uses for its colours, alpha
// last.
inline gv::Value colourList(const Pixel& p) {
    return gv::Table::list({p[0], p[1], p[2], p[3]});
}

// Pictures of the resource folder ("Widgets/<name>.png"), each of one colour:
// fill, fill2, fill3 (100 x 20), frame (110 x 26), window (a white 100 x 20 mask), marker
// (10 x 10), track (20 x 200), empty and full (16 x 16); and the library's own masks under
// assets/General, copied from the repository.
struct WidgetFixture : ::testing::Test {
    // Declared first so that it is destroyed last: the module pointers below are released while
    // the application still exists.
    testing_support::TestApp app;
    std::shared_ptr<gv::GVStyle> style;
    std::shared_ptr<gv::GVTransitionImproved> tweens;

    WidgetFixture() {
        // Has to come before the files are written, since everything below goes into this
        // application's folder.
        app.useTemporaryResources();
        const auto root = app.temporaryDirectory();
        // Within the constructor this local helper hides the static picture(), which only
        // describes a file; this one writes it.
        const auto picture = [&](const char* name, int w, int h, const Pixel& p) {
            fixtures::writePng(root / "Widgets" / (std::string(name) + ".png"), w, h,
                               fixtures::solid(p[0], p[1], p[2], p[3]));
        };
        picture("fill", 100, 20, kFill);
        picture("fill2", 100, 20, kFillSecond);
        picture("fill3", 100, 20, kFillThird);
        picture("frame", 110, 26, kFrame);
        picture("window", 100, 20, Pixel{255, 255, 255, 255});
        picture("marker", 10, 10, kMarker);
        picture("track", 20, 200, kFrame);
        picture("empty", 16, 16, kEmpty);
        picture("full", 16, 16, kFull);
        const std::filesystem::path general = std::filesystem::path(ZORVANE_SOURCE_DIR) /
                                              "assets" / "General";
        // copy_file doesn't create missing folders, so the target folder is made first. A mask
        // absent from the source tree makes the copy throw, and the test then fails in its set-up.
        std::filesystem::create_directories(root / "assets" / "General");
        for (const char* mask : {"mask_life_bar.png", "mask_loading_bar.png"}) {
            std::filesystem::copy_file(general / mask, root / "assets" / "General" / mask);
        }
        style = platform::requireAs<gv::GVStyle>("gvkit.GVStyle");
        tweens = platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved");
        // Installed here so that tests can refer to styles such as "tab" or "enabled" by name
        // without a set-up of their own.
        style->configureDefaultStyleSheet(styleSheet());
    }

    // A descriptor of one of the pictures at its size (or another).
    static gv::TablePtr picture(const std::string& name, double width, double height) {
        // Builds only the description and doesn't look for the file, so a misspelt name shows up
        // when a widget uses it. The size given may differ from the stored one, which lets a test
        // ask for a scaled picture.
        return gv::Table::of(
            {{"name", "Widgets/" + name + ".png"}, {"width", width}, {"height", height}});
    }
    static gv::TablePtr fill() { return picture("fill", 100, 20); }

    // The default, over and stroke colours are the same, so a pixel check gives one answer whether
    // or not the button is pressed and also at its border. Only the white label differs, so sample
    // away from the text.
    static gv::TablePtr buttonStyle(double width, double height, const Pixel& colour) {
        return gv::Table::of({{"width", width},
                              {"height", height},
                              {"defaultColor", colourList(colour)},
                              {"overColor", colourList(colour)},
                              {"strokeColor", colourList(colour)},
                              {"fontSize", 10},
                              {"labelColor", colourList(Pixel{255, 255, 255, 255})}});
    }
    static gv::TablePtr styleSheet() {
        // The text style sits under the number 1, not under a string. Button styles come in pairs
        // of equal size that differ only in colour, such as "tab" and "tabOn", so a change of
        // state shows as a change of colour.
        return gv::Table::of({
            {"text", gv::Table::of({{1, gv::Table::of({{"size", 12},
                                                       {"color", colourList({255, 255, 255, 255})}})}})},
            {"buttons", gv::Table::of({
                            {"tab", buttonStyle(60, 20, kTab)},
                            {"tabOn", buttonStyle(60, 20, kTabSelected)},
                            {"wide", buttonStyle(90, 20, kTab)},
                            {"wideOn", buttonStyle(90, 20, kTabSelected)},
                            {"enabled", buttonStyle(100, 20, kEnabled)},
                            {"disabled", buttonStyle(100, 20, kDisabled)},
                        })},
        });
    }

    // A function value that calls the body.
    static gv::Value function(std::function<gv::Value(const gv::Args&)> body) {
        // The body is moved into the function value and may run long after this call, so whatever
        // it captures by reference must outlive the widget holding it.
        return gv::Value(gv::makeFunction(std::move(body)));
    }
};

}  // namespace widget_fixtures
