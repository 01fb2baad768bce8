// Writes one contact sheet per atlas: each frame of the "-ipad" image on a checkerboard, with its
// index and name, so the artwork can be looked at frame by frame.
//
//   zorvane_preview OUTDIR [ATLAS.json ...]   (default: every descriptor under assets/)

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "artkit/Canvas.hpp"
#include "artkit/Draw.hpp"
#include "artkit/Text.hpp"

namespace fs = std::filesystem;

namespace {

// A cell is a 240 square with a label strip of 34 under it, so rows are 274 apart.
constexpr int kCell = 240;
constexpr int kLabel = 34;
constexpr int kColumns = 6;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Tiles are laid in whole steps of 12 and may overrun the area. For a width of 232 there are
    // 20 of them, and the clip cuts the last to 4.
    cairo_clip(cr);
    for (int row = 0; row * 12 < h; ++row) {
        for (int col = 0; col * 12 < w; ++col) {
            const bool dark = (row + col) % 2 == 0;
            cairo_set_source_rgb(cr, dark ? 0.16 : 0.22, dark ? 0.18 : 0.24, dark ? 0.28 : 0.34);
            cairo_rectangle(cr, x + col * 12, y + row * 12, 12, 12);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void previewAtlas(const fs::path& descriptorFile, const fs::path& outDir) {
    std::ifstream in(descriptorFile);
    // A file that can't be opened or parsed ends in an exception from the JSON library, which main
    // catches.
    const nlohmann::json descriptor = nlohmann::json::parse(in);
    fs::path twinImage = descriptorFile;
    // The picture is looked up beside the descriptor: name.json leads to name-ipad.png.
    twinImage.replace_filename(descriptorFile.stem().string() + "-ipad.png");
    cairo_surface_t* atlas = cairo_image_surface_create_from_png(twinImage.c_str());
    // cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(atlas) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot read " + twinImage.string());
    }
    std::vector<std::pair<int, std::string>> names;
    for (const auto& [name, index] : descriptor["frameIndex"].items()) {
        names.emplace_back(index.get<int>(), name);
    }
    // Pairs compare by number first, so the sheet follows the frame order and not the alphabetical
    // order of the JSON keys.
    std::sort(names.begin(), names.end());
    // Rounds up, so a partly filled last row gets its space: 13 names make 3 rows.
    const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
    artkit::Canvas sheet(kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.08, 0.09, 0.14);
    cairo_paint(cr);
    const auto& frames = descriptor["sheet"]["frames"];
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Frame numbers start at 1 and the array at 0. Lookups in a const JSON value are not
        // range-checked, so numbers must lie between 1 and the count of frames.
        const auto& f = frames[static_cast<std::size_t>(names[i].first - 1)];
        // The descriptor's coordinates are doubled to find the frame in the "-ipad" picture.
        const double fx = 2.0 * f["x"].get<double>();
        const double fy = 2.0 * f["y"].get<double>();
        const double fw = 2.0 * f["width"].get<double>();
        const double fh = 2.0 * f["height"].get<double>();
        const double cellX = static_cast<double>(i % kColumns) * kCell;
        const double cellY = static_cast<double>(i / kColumns) * (kCell + kLabel);
        checkerboard(cr, cellX + 4, cellY + 4, kCell - 8, kCell - 8);
        // Shrinks large frames to fit 224 units but doesn't enlarge small ones: a frame 448 wide
        // is halved, one 100 wide stays as it is.
        const double scale = std::min(1.0, (kCell - 16) / std::max(fw, fh));
        cairo_save(cr);
        cairo_translate(cr, cellX + (kCell - fw * scale) / 2, cellY + (kCell - fh * scale) / 2);
        cairo_scale(cr, scale, scale);
        // Shifts the atlas so that this frame's corner lands on the origin; the rectangle then
        // keeps neighbouring frames out. The source must be set after the transform, as cairo
        // fixes its position with the matrix in force at that moment.
        cairo_set_source_surface(cr, atlas, -fx, -fy);
        cairo_rectangle(cr, 0, 0, fw, fh);
        cairo_fill(cr);
        cairo_restore(cr);
        // Shows the size from the descriptor, before doubling.
        std::string label = std::to_string(names[i].first) + " " + names[i].second + "  " +
                            std::to_string(f["width"].get<int>()) + "x" +
                            std::to_string(f["height"].get<int>());
        artkit::TextStyle style;
        style.font = artkit::Font::Rounded;
        style.size = 15;
        style.maxWidth = kCell - 8;
        artkit::drawText(cr, label, cellX + kCell / 2.0, cellY + kCell + kLabel / 2.0 - 2, style);
    }
    const fs::path out = outDir / (descriptorFile.stem().string() + "-contact.png");
    sheet.writePng(out);
    cairo_surface_destroy(atlas);
    std::cout << "wrote " << out.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zorvane_preview OUTDIR [ATLAS.json ...]\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    fs::create_directories(outDir);
    std::vector<fs::path> descriptors;
    // Descriptors named on the command line are used in the given order, without the name filter
    // below.
    for (int i = 2; i < argc; ++i) descriptors.emplace_back(argv[i]);
    if (descriptors.empty()) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(ZORVANE_SOURCE_DIR) / "assets")) {
            const std::string name = entry.path().filename().string();
            // Descriptors with "-ipad" in their name are left out, since previewAtlas adds that
            // suffix itself.
            if (entry.path().extension() == ".json" && name.find("-ipad") == std::string::npos) {
                descriptors.push_back(entry.path());
            }
        }
        // Directory iteration has no fixed order; sorting makes runs repeatable.
        std::sort(descriptors.begin(), descriptors.end());
    }
    try {
        // The first failure stops the run with exit code 1; sheets written before it remain. Code
        // 2 means missing arguments.
        for (const fs::path& d : descriptors) previewAtlas(d, outDir);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        // Fonts are released on this path as well as after success; the usage exit above comes
        // before any text is drawn.
        artkit::releaseFonts();
        return 1;
    }
    artkit::releaseFonts();
    return 0;
}
