#include "platform/render/Renderer.hpp"

#include <SDL.h>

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
    const std::size_t depth = stack_.size();
    if (layers_.size() <= depth) layers_.push_back(Layer{makeTarget(), makeTarget()});
    SDL_Texture* content = layers_[depth].content;
    stack_.push_back(content);
    selectTarget(content);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void Renderer::beginMaskLayer() {
    if (stack_.empty()) return;
    SDL_Texture* mask = layers_[stack_.size() - 1].mask;
    selectTarget(mask);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void Renderer::applyMaskLayer() {
    if (stack_.empty()) return;
    const Layer& layer = layers_[stack_.size() - 1];
    selectTarget(layer.content);
    drawFullScreen(layer.mask, Blend::MultiplyAlpha);
}

void Renderer::popLayer() {
    if (stack_.empty()) return;
    SDL_Texture* content = stack_.back();
    stack_.pop_back();
    selectTarget(stack_.empty() ? nullptr : stack_.back());
    drawFullScreen(content, Blend::Premultiplied);
}

void Renderer::drawFullScreen(SDL_Texture* texture, Blend blend) {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const RenderVertex quad[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                  {w, 0, 255, 255, 255, 255, 1, 0},
                                  {w, h, 255, 255, 255, 255, 1, 1},
                                  {0, h, 255, 255, 255, 255, 0, 1}};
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
