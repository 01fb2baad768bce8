#include "artkit/Atlas.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "artkit/Packer.hpp"

namespace artkit {

namespace {

constexpr int kPadding = 2;
constexpr int kJpegQuality = 88;

void renderFrames(Canvas& canvas, const std::vector<FrameArt>& frames, const Packing& packing) {
    cairo_t* cr = canvas.cr();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameArt& frame = frames[i];
        cairo_save(cr);
        cairo_translate(cr, packing.positions[i].x, packing.positions[i].y);
        cairo_rectangle(cr, 0, 0, frame.width, frame.height);
        cairo_clip(cr);
        if (frame.trim) cairo_translate(cr, -frame.trim->sourceX, -frame.trim->sourceY);
        frame.draw(cr);
        cairo_restore(cr);
    }
}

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
        if (!names.insert(frame.name).second) {
            throw std::runtime_error(name + ": frame name used twice: " + frame.name);
        }
        sizes.push_back({frame.width, frame.height});
    }
    const Packing packing = pack(sizes, kPadding);

    for (int factor : {1, 2}) {
        Canvas canvas(packing.width * factor, packing.height * factor, factor);
        renderFrames(canvas, frames, packing);
        const std::string base = folder + "/" + name + (factor == 2 ? "-ipad" : "");
        canvas.writePng(out.file(base + ".png"));
        writeJson(out.file(base + ".json"), descriptor(frames, packing, factor));
    }
}

void writePicture(OutputTree& out, const std::string& file, int width, int height,
                  const Drawing& draw) {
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
