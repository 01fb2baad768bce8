/*
 * Turns image files, encoded bytes, SDL surfaces and raw pixel vectors into tightly packed RGBA
 * bitmaps, and writes them out as PNG. Loading and decoding both funnel through the surface
 * conversion, which frees the surface it is given. Each bitmap is built by the one constructor,
 * which draws a fresh id and adds its bytes to a process-wide total that the destructor takes off
 * again. Failures come back as null or false.
 */
#include "platform/render/Bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace platform {

namespace {
// Counts from 1, so 0 is free for the renderer to mean that no bitmap was looked up last. The
// atomic keeps ids distinct across threads.
std::uint64_t nextBitmapId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::atomic<std::size_t>& liveBytes() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}
}  // namespace

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(nextBitmapId()) {
    liveBytes() += pixels_.size();
}

Bitmap::~Bitmap() {
    liveBytes() -= pixels_.size();
}

std::size_t Bitmap::liveBitmapBytes() {
    return liveBytes();
}

std::shared_ptr<Bitmap> Bitmap::load(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    return fromSurface(surface);
}

std::shared_ptr<Bitmap> Bitmap::decode(std::string_view bytes, std::string* error) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "too large";
        return nullptr;
    }
    // The stream reads the caller's bytes in place, and its length is an int, hence the size check
    // above.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    return fromSurface(surface);
}

std::shared_ptr<Bitmap> Bitmap::fromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    const int w = rgba->w, h = rgba->h;
    const auto rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // Copied row by row because a surface's pitch may exceed width * 4; the padding is dropped
        // here.
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::shared_ptr<Bitmap>(new Bitmap(w, h, std::move(pixels)));
}

std::shared_ptr<Bitmap> Bitmap::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    return std::shared_ptr<Bitmap>(new Bitmap(width, height, std::move(rgba)));
}

Bitmap::Pixel Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Pixel{0, 0, 0, 0};
    // Four bytes per pixel, rows in order: in a bitmap 10 wide, (3, 2) starts at (2 * 10 + 3) * 4
    // = 92.
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)) *
                    4;
    return Pixel{pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

std::shared_ptr<Bitmap> Bitmap::luminanceAsAlpha() const {
    std::vector<std::uint8_t> out(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const double luminance =
            0.299 * pixels_[i] + 0.587 * pixels_[i + 1] + 0.114 * pixels_[i + 2];
        out[i] = out[i + 1] = out[i + 2] = 255;
        // The weights sum to 1, so the result fits a byte; 0.5 rounds to nearest. Opaque pure red
        // gives 76.245, stored as 76; at alpha 128 it gives 38.
        out[i + 3] = static_cast<std::uint8_t>(luminance * pixels_[i + 3] / 255.0 + 0.5);
    }
    return std::shared_ptr<Bitmap>(new Bitmap(width_, height_, std::move(out)));
}

bool Bitmap::savePNG(const std::filesystem::path& file, std::string* error) const {
    // The surface borrows the pixels without copying, so freeing it leaves them alone; the cast is
    // needed because SDL takes a non-const pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const int result = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
