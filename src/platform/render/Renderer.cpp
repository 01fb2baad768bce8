#include "platform/render/Renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Console.hpp"

namespace platform {

namespace {

SDL_BlendMode sdlBlend(Blend blend) {
    switch (blend) {
        case Blend::Normal:
            return SDL_BLENDMODE_BLEND;
        case Blend::Copy:
            return SDL_BLENDMODE_NONE;
        case Blend::Premultiplied:
            return SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case Blend::MultiplyAlpha:
            // The target keeps its colour and alpha scaled by the mask's alpha; since layers hold
            // premultiplied colour, scaling the colour as well keeps them premultiplied.
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                              SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    }
    return SDL_BLENDMODE_BLEND;
}

std::runtime_error sdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// The video subsystem and the GL library stay loaded for the rest of the process once loaded:
// unloading Mesa's driver and loading it again (tests make many renderers) leaks inside it.
void keepVideoLoaded() {
    static const bool kept = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_LoadLibrary(nullptr);
        return true;
    }();
    (void)kept;
}

}  // namespace

namespace {

// A pixel edge far beyond any output, and inside int.
int pixelEdge(double v) {
    constexpr double kLimit = 1 << 24;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

PixelArea between(double left, double top, double right, double bottom) {
    const int x = pixelEdge(left), y = pixelEdge(top);
    return PixelArea{x, y, std::max(0, pixelEdge(right) - x), std::max(0, pixelEdge(bottom) - y)};
}

}  // namespace

PixelArea PixelArea::covering(double x0, double y0, double x1, double y1) {
    if (!(x0 <= x1 && y0 <= y1)) return PixelArea{};
    return between(std::floor(x0), std::floor(y0), std::ceil(x1), std::ceil(y1));
}

PixelArea PixelArea::centredIn(double x0, double y0, double x1, double y1) {
    if (!(x0 <= x1 && y0 <= y1)) return PixelArea{};
    // Pixel i has its centre at i + 0.5.
    return between(std::floor(x0 - 0.5) + 1, std::floor(y0 - 0.5) + 1, std::ceil(x1 - 0.5),
                   std::ceil(y1 - 0.5));
}

PixelArea PixelArea::intersection(const PixelArea& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    if (right <= left || bottom <= top) return PixelArea{left, top, 0, 0};
    return PixelArea{left, top, right - left, bottom - top};
}

Renderer::Renderer(Mode mode, int width, int height, const std::string& title) : mode_(mode) {
    if (mode == Mode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Naming a driver switches SDL's batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    keepVideoLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdlError("SDL video could not start");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mode == Mode::Window) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw sdlError("no window");
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        // A desktop without GLES 2: take SDL's default accelerated renderer instead.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) print("renderer: OpenGL ES 2 is not available, using SDL's default");
    }
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw sdlError("no renderer");
    }
    refreshOutputSize();
}

Renderer::~Renderer() {
    releaseLayers();
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::refreshOutputSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != width_ || h != height_) {
        flush();
        releaseLayers();
        width_ = w;
        height_ = h;
    }
}

void Renderer::beginFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ++frames_;
    if (frames_ % 120 == 0) sweepTextures();
    stack_.clear();
    selectTarget(nullptr);
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
}

SDL_Texture* Renderer::textureFor(const BitmapPtr& bitmap) {
    if (!bitmap) return nullptr;
    // Runs of draws from one atlas ask for the same texture again and again.
    if (bitmap->id() == lastBitmapId_) return lastTexture_;
    auto it = textures_.find(bitmap->id());
    if (it != textures_.end()) {
        lastBitmapId_ = bitmap->id();
        lastTexture_ = it->second.texture;
        return lastTexture_;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          bitmap->width(), bitmap->height());
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, bitmap->data(), bitmap->width() * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures_.emplace(bitmap->id(), TextureEntry{bitmap, texture});
    return texture;
}

void Renderer::sweepTextures() {
    flush();
    lastBitmapId_ = 0;
    lastTexture_ = nullptr;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.bitmap.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::setBatch(SDL_Texture* texture, Blend blend) {
    if (texture == batchTexture_ && blend == batchBlend_) return;
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void Renderer::flush() {
    if (indices_.empty()) return;
    const SDL_BlendMode mode = sdlBlend(batchBlend_);
    if (batchTexture_) {
        SDL_SetTextureBlendMode(batchTexture_, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    const int stride = static_cast<int>(sizeof(RenderVertex));
    const RenderVertex& first = vertices_.front();
    SDL_RenderGeometryRaw(renderer_, batchTexture_, &first.x, stride,
                          reinterpret_cast<const SDL_Color*>(&first.r), stride, &first.u, stride,
                          static_cast<int>(vertices_.size()), indices_.data(),
                          static_cast<int>(indices_.size()), static_cast<int>(sizeof(int)));
    vertices_.clear();
    indices_.clear();
}

void Renderer::drawTriangles(const BitmapPtr& texture, const RenderVertex* vertices,
                             int vertexCount, const int* indices, int indexCount, Blend blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* sdlTexture = textureFor(texture);
    if (texture && !sdlTexture) return;
    setBatch(sdlTexture, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::drawQuad(const BitmapPtr& texture, const RenderVertex (&corners)[4], Blend blend) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, corners, 4, kQuad, 6, blend);
}

void Renderer::selectTarget(SDL_Texture* target) {
    flush();
    SDL_SetRenderTarget(renderer_, target);
    // Setting a target drops the clip rectangle; drawing into a layer stays within its area.
    if (target && !stack_.empty()) {
        const PixelArea& area = stack_.back().area;
        const SDL_Rect clip{area.x, area.y, area.width, area.height};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

SDL_Texture* Renderer::makeTarget() {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!texture) throw sdlError("no render target");
    return texture;
}

void Renderer::releaseLayers() {
    for (auto& layer : layers_) {
        SDL_DestroyTexture(layer.content);
        SDL_DestroyTexture(layer.mask);
    }
    layers_.clear();
}

void Renderer::pushLayer() {
    pushLayer(outputArea());
}

void Renderer::pushLayer(PixelArea area) {
    // Nothing of a layer shows outside the one it is composed into.
    area = area.intersection(stack_.empty() ? outputArea() : stack_.back().area);
    const std::size_t depth = stack_.size();
    if (layers_.size() <= depth) layers_.push_back(Layer{makeTarget(), makeTarget()});
    stack_.push_back(OpenLayer{layers_[depth].content, area});
    selectTarget(layers_[depth].content);
    clearArea(area);
}

void Renderer::beginMaskLayer() {
    if (stack_.empty()) return;
    selectTarget(layers_[stack_.size() - 1].mask);
    clearArea(stack_.back().area);
}

void Renderer::applyMaskLayer() {
    if (stack_.empty()) return;
    const Layer& layer = layers_[stack_.size() - 1];
    selectTarget(layer.content);
    drawArea(layer.mask, Blend::MultiplyAlpha, stack_.back().area);
}

void Renderer::popLayer() {
    if (stack_.empty()) return;
    const OpenLayer top = stack_.back();
    stack_.pop_back();
    selectTarget(stack_.empty() ? nullptr : stack_.back().content);
    drawArea(top.content, Blend::Premultiplied, top.area);
}

void Renderer::clearArea(const PixelArea& area) {
    if (area.empty()) return;
    flush();
    // A clear would wipe the whole target, whatever the clip rectangle says.
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &rect);
}

void Renderer::drawArea(SDL_Texture* texture, Blend blend, const PixelArea& area) {
    if (area.empty() || width_ <= 0 || height_ <= 0) return;
    const auto x0 = static_cast<float>(area.x), y0 = static_cast<float>(area.y);
    const auto x1 = static_cast<float>(area.x + area.width);
    const auto y1 = static_cast<float>(area.y + area.height);
    const float u0 = x0 / static_cast<float>(width_), u1 = x1 / static_cast<float>(width_);
    const float v0 = y0 / static_cast<float>(height_), v1 = y1 / static_cast<float>(height_);
    const RenderVertex quad[4] = {{x0, y0, 255, 255, 255, 255, u0, v0},
                                  {x1, y0, 255, 255, 255, 255, u1, v0},
                                  {x1, y1, 255, 255, 255, 255, u1, v1},
                                  {x0, y1, 255, 255, 255, 255, u0, v1}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    setBatch(texture, blend);
    vertices_.insert(vertices_.end(), quad, quad + 4);
    for (int i : kQuad) indices_.push_back(i);
    flush();
}

void Renderer::present() {
    flush();
    SDL_RenderPresent(renderer_);
}

void Renderer::finish() {
    flush();
    std::uint8_t pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

std::shared_ptr<Bitmap> Renderer::readPixels() {
    flush();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) *
                                     static_cast<std::size_t>(height_) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             width_ * 4) != 0) {
        return nullptr;
    }
    return Bitmap::fromPixels(width_, height_, std::move(pixels));
}

}  // namespace platform
