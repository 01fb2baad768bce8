#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Json.hpp"
#include "platform/display/Group.hpp"
#include "platform/render/Bitmap.hpp"

// Small pictures, descriptors and display objects made by the tests themselves.
namespace fixtures {

// A group that counts the moves that reach its own translate step.
struct MoveCountingGroup : platform::Group {
    int moves = 0;
    void translate(double dx, double dy) override {
        ++moves;
        platform::Group::translate(dx, dy);
    }
};

using Paint = std::function<platform::Bitmap::Pixel(int x, int y)>;

// A picture painted pixel by pixel.
inline platform::BitmapPtr bitmap(int width, int height, const Paint& paint) {
    return platform::Bitmap::fromWriter(width, height, [&](std::uint8_t* out) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto p = paint(x, y);
                std::copy(p.begin(), p.end(), out);
                out += 4;
            }
        }
        return true;
    });
}

// The number of pixels that differ between two pictures of one size.
inline int differingPixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
        }
    }
    return count;
}

inline void writePng(const std::filesystem::path& file, int width, int height, const Paint& paint) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto p = paint(x, y);
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    }
    std::filesystem::create_directories(file.parent_path());
    auto bitmap = platform::Bitmap::fromPixels(width, height, std::move(pixels));
    std::string error;
    if (!bitmap || !bitmap->savePNG(file, &error)) {
        throw std::runtime_error("fixture " + file.string() + ": " + error);
    }
}

inline Paint solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return [=](int, int) { return platform::Bitmap::Pixel{r, g, b, a}; };
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) throw std::runtime_error("fixture " + file.string());
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A 4 x 1 strip of 16 x 16 frames: red, green, blue, yellow.
inline Paint fourColourStrip() {
    return [](int x, int) {
        switch (x / 16) {
            case 0:
                return platform::Bitmap::Pixel{255, 0, 0, 255};
            case 1:
                return platform::Bitmap::Pixel{0, 255, 0, 255};
            case 2:
                return platform::Bitmap::Pixel{0, 0, 255, 255};
            default:
                return platform::Bitmap::Pixel{255, 255, 0, 255};
        }
    };
}

// The descriptor of that strip: frames "a" to "d"; "d" is trimmed (16 x 16 stored inside a
// 32 x 32 picture at (8, 4)).
inline std::string fourColourDescriptor() {
    return R"({"sheet": {"frames": [
        {"x": 0, "y": 0, "width": 16, "height": 16},
        {"x": 16, "y": 0, "width": 16, "height": 16},
        {"x": 32, "y": 0, "width": 16, "height": 16},
        {"x": 48, "y": 0, "width": 16, "height": 16,
         "sourceX": 8, "sourceY": 4, "sourceWidth": 32, "sourceHeight": 32}],
        "sheetContentWidth": 64, "sheetContentHeight": 16},
      "frameIndex": {"a": 1, "b": 2, "c": 3, "d": 4}})";
}

}  // namespace fixtures
