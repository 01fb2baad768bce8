#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

// An immutable RGBA picture in memory (8 bits per channel, rows top to bottom, no padding). The
// renderer makes its texture on first use; hit-testing of masks reads its pixels.
class Bitmap {
public:
    using Pixel = std::array<std::uint8_t, 4>;

    // Loads a PNG or JPEG file; nothing (and the reason in `error`) when it cannot be read.
    static std::shared_ptr<Bitmap> load(const std::filesystem::path& file, std::string* error);
    // Decodes a PNG or JPEG file's bytes held in memory.
    static std::shared_ptr<Bitmap> decode(std::string_view bytes, std::string* error);
    // Takes ownership of the surface and converts it to RGBA.
    static std::shared_ptr<Bitmap> fromSurface(SDL_Surface* surface);
    static std::shared_ptr<Bitmap> fromPixels(int width, int height,
                                              std::vector<std::uint8_t> rgba);

    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* data() const { return pixels_.data(); }
    // The pixel at (x, y); transparent black outside the picture.
    Pixel pixel(int x, int y) const;
    // A serial number, unique for the run: the renderer's key for the texture.
    std::uint64_t id() const { return id_; }

    // A new bitmap whose alpha is this one's luminance times its alpha, colour white: a mask.
    std::shared_ptr<Bitmap> luminanceAsAlpha() const;

    bool savePNG(const std::filesystem::path& file, std::string* error = nullptr) const;

    // The pixel bytes of every bitmap alive: what the textures drawn from them take.
    static std::size_t liveBitmapBytes();

private:
    Bitmap(int width, int height, std::vector<std::uint8_t> rgba);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace platform
