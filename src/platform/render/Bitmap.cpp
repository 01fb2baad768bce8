#include "platform/render/Bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace platform {

namespace {
std::uint64_t nextBitmapId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::atomic<std::size_t>& liveBytes() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}
}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(width),
      height_(height),
      pixels_(std::make_unique_for_overwrite<std::uint8_t[]>(byteCount())),
      id_(nextBitmapId()) {
    liveBytes() += byteCount();
}

Bitmap::~Bitmap() {
    liveBytes() -= byteCount();
}

std::size_t Bitmap::byteCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

std::shared_ptr<Bitmap> Bitmap::fromWriter(int width, int height,
                                           const std::function<bool(std::uint8_t*)>& write) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::shared_ptr<Bitmap>(new Bitmap(width, height));
    if (!write(bitmap->pixels_.get())) return nullptr;
    return bitmap;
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
    auto bitmap = fromSurface(surface);
    if (bitmap) bitmap->source_ = file;
    return bitmap;
}

const std::uint8_t* Bitmap::data() const {
    if (!pixels_ && !source_.empty()) {
        // Read the file again; a file that has gone or changed its size gives nothing.
        const auto again = load(source_, nullptr);
        if (again && again->width_ == width_ && again->height_ == height_) {
            pixels_ = std::move(again->pixels_);
        }
    }
    return pixels_.get();
}

void Bitmap::releasePixels() const {
    if (!source_.empty()) pixels_.reset();
}

std::shared_ptr<Bitmap> Bitmap::decode(std::string_view bytes, std::string* error) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "too large";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    return fromSurface(surface);
}

std::shared_ptr<Bitmap> Bitmap::fromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // Straight into the bitmap where SDL can convert the pixels as they are; palettes and colour
    // keys go through a converted copy of the surface.
    const Uint32 format = surface->format->format;
    if (SDL_ISPIXELFORMAT_INDEXED(format) || SDL_HasColorKey(surface)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        return rgba ? fromSurface(rgba) : nullptr;
    }
    SDL_LockSurface(surface);
    auto bitmap = fromWriter(surface->w, surface->h, [&](std::uint8_t* pixels) {
        return SDL_ConvertPixels(surface->w, surface->h, format, surface->pixels, surface->pitch,
                                 SDL_PIXELFORMAT_RGBA32, pixels, surface->w * 4) == 0;
    });
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    return fromWriter(width, height, [&](std::uint8_t* pixels) {
        std::memcpy(pixels, rgba.data(), rgba.size());
        return true;
    });
}

Bitmap::Pixel Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !data()) return Pixel{0, 0, 0, 0};
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)) *
                    4;
    return Pixel{pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

std::shared_ptr<Bitmap> Bitmap::luminanceAsAlpha() const {
    const std::uint8_t* in = data();
    if (!in) return nullptr;
    return fromWriter(width_, height_, [&](std::uint8_t* out) {
        for (std::size_t i = 0; i < byteCount(); i += 4) {
            const double luminance = 0.299 * in[i] + 0.587 * in[i + 1] + 0.114 * in[i + 2];
            out[i] = out[i + 1] = out[i + 2] = 255;
            out[i + 3] = static_cast<std::uint8_t>(luminance * in[i + 3] / 255.0 + 0.5);
        }
        return true;
    });
}

bool Bitmap::savePNG(const std::filesystem::path& file, std::string* error) const {
    if (!data()) {
        if (error) *error = "the picture's file can no longer be read";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.get(), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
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
