/*
 * Turns drawings into image files, each at base size and at twice that size. For an atlas the
 * frames are sorted and packed once in base pixels; each size is then rendered from that one
 * layout, its frame edges are extended into the padding, and a JSON descriptor is written beside
 * the image. Sizes, positions and frames are matched by index throughout, so the sorted order must
 * not change after packing. Single pictures skip the packing and the descriptor.
 */
#include "artkit/Atlas.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "artkit/Packer.hpp"

namespace artkit {

namespace {

// Base pixels between frames, and between frames and the atlas's edges: each frame's half of it
// is filled with copies of its edge pixels.
constexpr int kPadding = 2;
constexpr int kJpegQuality = 88;

// Copies the edge pixels of a frame (in canvas pixels) `border` pixels outwards on every side, the
// corners taking the corner pixels, so that filtering at the frame's edge only ever reads the
// frame's own colours.
void extrudeEdges(Canvas& canvas, int x, int y, int width, int height, int border) {
    if (width <= 0 || height <= 0) return;
    // The copies below write straight into pixel memory, so a border outside the canvas has to be
    // refused here.
    if (x - border < 0 || y - border < 0 || x + width + border > canvas.pixelWidth() ||
        y + height + border > canvas.pixelHeight()) {
        throw std::runtime_error("a frame's border leaves the atlas");
    }
    cairo_surface_t* surface = canvas.surface();
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty call
    // afterwards so that it notices the change.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto at = [&](int px, int py) {
        return data + static_cast<std::ptrdiff_t>(py) * stride +
               static_cast<std::ptrdiff_t>(px) * 4;
    };
    for (int row = y - border; row < y + height + border; ++row) {
        // Clamping picks the nearest row of the frame: with y = 10, height 4 and border 2, rows 8
        // and 9 copy row 10, and rows 14 and 15 copy row 13. Sources lie inside the frame, which
        // is never written, so the order of copying doesn't matter.
        const int fromRow = std::clamp(row, y, y + height - 1);
        const bool insideRows = row == fromRow;
        for (int col = x - border; col < x + width + border; ++col) {
            if (insideRows && col == x) col = x + width;  // skip the frame itself
            // With a border of 0 the jump above lands past the end of the row, and the copy would
            // hit a pixel outside the frame.
            if (col >= x + width + border) break;
            std::memcpy(at(col, row), at(std::clamp(col, x, x + width - 1), fromRow), 4);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void renderFrames(Canvas& canvas, const std::vector<FrameArt>& frames, const Packing& packing,
                  int factor) {
    cairo_t* cr = canvas.cr();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameArt& frame = frames[i];
        cairo_save(cr);
        cairo_translate(cr, packing.positions[i].x, packing.positions[i].y);
        cairo_rectangle(cr, 0, 0, frame.width, frame.height);
        cairo_clip(cr);
        // Moves the picture so that its point (sourceX, sourceY) falls on the stored rectangle's
        // corner. The clip was set before the move and stays on the stored rectangle, so the rest
        // of the picture is cut off.
        if (frame.trim) cairo_translate(cr, -frame.trim->sourceX, -frame.trim->sourceY);
        frame.draw(cr);
        cairo_restore(cr);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Positions are in base pixels, but extrudeEdges counts canvas pixels, hence the factor.
        // The border is half the padding, 1 pixel at base size and 2 at double size, so neighbours
        // 2 base pixels apart fill the gap without overwriting each other.
        extrudeEdges(canvas, packing.positions[i].x * factor, packing.positions[i].y * factor,
                     frames[i].width * factor, frames[i].height * factor, kPadding / 2 * factor);
    }
}

// Builds the descriptor in canvas pixels of the given size. The ordered JSON type keeps keys as
// inserted, so the same frames give the same text.
nlohmann::ordered_json descriptor(const std::vector<FrameArt>& frames, const Packing& packing,
                                  int factor) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameArt& frame = frames[i];
        nlohmann::ordered_json record;
        record["x"] = packing.positions[i].x * factor;
        record["y"] = packing.positions[i].y * factor;
        record["width"] = frame.width * factor;
        record["height"] = frame.height * factor;
        if (frame.trim) {
            record["sourceX"] = frame.trim->sourceX * factor;
            record["sourceY"] = frame.trim->sourceY * factor;
            record["sourceWidth"] = frame.trim->sourceWidth * factor;
            record["sourceHeight"] = frame.trim->sourceHeight * factor;
        }
        list.push_back(record);
        // Frame numbers start at 1 and follow the sorted names, so a new name shifts the number of
        // each frame sorted after it.
        index[frame.name] = i + 1;
    }
    nlohmann::ordered_json root;
    root["sheet"]["frames"] = list;
    root["sheet"]["sheetContentWidth"] = packing.width * factor;
    root["sheet"]["sheetContentHeight"] = packing.height * factor;
    root["frameIndex"] = index;
    return root;
}

void writeJson(const std::filesystem::path& file, const nlohmann::ordered_json& json) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << json.dump(1) << "\n";
}

std::string ipadName(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    // "menu/title.jpg" becomes "menu/title-ipad.jpg". The name must contain a dot: without one the
    // second substr throws std::out_of_range.
    return file.substr(0, dot) + "-ipad" + file.substr(dot);
}

}  // namespace

void writeAtlas(OutputTree& out, const std::string& folder, const std::string& name,
                std::vector<FrameArt> frames) {
    // std::string compares bytes, which is the character-code order of the names.
    std::sort(frames.begin(), frames.end(),
              [](const FrameArt& a, const FrameArt& b) { return a.name < b.name; });
    std::set<std::string> names;
    std::vector<Size> sizes;
    for (const FrameArt& frame : frames) {
        // The descriptor's frameIndex is keyed by name, so a second frame of the same name would
        // replace the first one's number.
        if (!names.insert(frame.name).second) {
            throw std::runtime_error(name + ": frame name used twice: " + frame.name);
        }
        sizes.push_back({frame.width, frame.height});
    }
    const Packing packing = pack(sizes, kPadding);

    for (int factor : {1, 2}) {
        Canvas canvas(packing.width * factor, packing.height * factor, factor);
        renderFrames(canvas, frames, packing, factor);
        const std::string base = folder + "/" + name + (factor == 2 ? "-ipad" : "");
        canvas.writePng(out.file(base + ".png"));
        writeJson(out.file(base + ".json"), descriptor(frames, packing, factor));
    }
}

void writePicture(OutputTree& out, const std::string& file, int width, int height,
                  const Drawing& draw) {
    // The test is case-sensitive and wants something before the extension: "a.jpg" is a JPEG,
    // while "a.JPG" and "a.jpeg" are written as PNG data under their own names.
    const bool jpeg = file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
    for (int factor : {1, 2}) {
        Canvas canvas(width * factor, height * factor, factor);
        renderPicture(canvas, draw);
        const std::filesystem::path path = out.file(factor == 2 ? ipadName(file) : file);
        if (jpeg) {
            canvas.writeJpeg(path, kJpegQuality);
        } else {
            canvas.writePng(path);
        }
    }
}

}  // namespace artkit
