#include "platform/render/Renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/core/Console.hpp"

namespace platform {

namespace {

// Triangles in the first portion of a frame handed to the rasteriser, and the most in any: small
// at first, so that its threads start early; larger later, as every hand-over costs its threads
// some work of their own (measured: a few per cent more CPU per frame).
constexpr int kFirstHandOver = 384;
constexpr int kLargestHandOver = 2048;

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
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) == "opengles2") {
        glReadPixels_ =
            reinterpret_cast<decltype(glReadPixels_)>(SDL_GL_GetProcAddress("glReadPixels"));
        glGetError_ = reinterpret_cast<decltype(glGetError_)>(SDL_GL_GetProcAddress("glGetError"));
        glFlush_ = reinterpret_cast<decltype(glFlush_)>(SDL_GL_GetProcAddress("glFlush"));
    }
    handOverAt_ = kFirstHandOver;
}

Renderer::~Renderer() {
    releaseLayers();
    if (frame_) SDL_DestroyTexture(frame_);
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
        if (frame_) makeFrameTarget();
    }
}

void Renderer::makeFrameTarget() {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = makeTarget();
    stack_.clear();
    selectTarget(frame_, clip());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void Renderer::beginFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ++frames_;
    if (frames_ % 120 == 0) sweepTextures();
    stack_.clear();
    selectTarget(baseTarget(), clip());
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
    unhandedTriangles_ = 0;
    handOverAt_ = kFirstHandOver;
}

void Renderer::handOverIfDue() {
    if (!glFlush_) return;
    const int batched = static_cast<int>(indices_.size() / 3);
    if (unhandedTriangles_ + batched < handOverAt_) return;
    flush();
    SDL_RenderFlush(renderer_);
    glFlush_();
    unhandedTriangles_ = 0;
    handOverAt_ = std::min(handOverAt_ * 2, kLargestHandOver);
}

Renderer::TextureEntry* Renderer::entryFor(const BitmapPtr& bitmap) {
    if (!bitmap) return nullptr;
    // Runs of draws from one atlas ask for the same texture again and again.
    if (bitmap->id() == lastBitmapId_) return lastEntry_;
    auto it = textures_.find(bitmap->id());
    if (it == textures_.end()) {
        const std::uint8_t* pixels = bitmap->data();
        if (!pixels) return nullptr;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              bitmap->width(), bitmap->height());
        if (!texture) return nullptr;
        SDL_UpdateTexture(texture, nullptr, pixels, bitmap->width() * 4);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // The texture has them now: a picture from a file need not keep a second copy.
        bitmap->releasePixels();
        it = textures_.emplace(bitmap->id(), TextureEntry{bitmap, texture, false}).first;
    }
    lastBitmapId_ = bitmap->id();
    lastEntry_ = &it->second;
    return lastEntry_;
}

void Renderer::sweepTextures() {
    endBatch();
    lastBitmapId_ = 0;
    lastEntry_ = nullptr;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.bitmap.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::endBatch() {
    // Textures are about to go: a new one may come at the same address, so no batch may be
    // taken for the one before.
    flush();
    batchTexture_ = nullptr;
    batchEntry_ = nullptr;
    batchBlend_ = Blend::Normal;
}

void Renderer::setBatch(SDL_Texture* texture, TextureEntry* entry, Blend blend) {
    if (texture == batchTexture_ && blend == batchBlend_) return;
    flush();
    batchTexture_ = texture;
    batchEntry_ = entry;
    batchBlend_ = blend;
}

void Renderer::sampleNearest(TextureEntry& entry, bool nearest) {
    if (entry.nearest == nearest) return;
    // SDL changes a texture's filter at once, behind the draws it still holds: run those first.
    // Changing the filter also binds the texture behind SDL's record of the bound one; binding
    // through SDL keeps that record true for whatever is drawn next.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(entry.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (SDL_GL_BindTexture(entry.texture, nullptr, nullptr) == 0) {
        SDL_GL_UnbindTexture(entry.texture);
    }
    entry.nearest = nearest;
}

void Renderer::flush() {
    if (indices_.empty()) {
        batchExact_ = true;
        return;
    }
    if (batchEntry_) sampleNearest(*batchEntry_, batchExact_);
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
    ++geometryCalls_;
    unhandedTriangles_ += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
    batchExact_ = true;
}

bool Renderer::visible(const RenderVertex* vertices, int vertexCount, Blend blend) const {
    // Under normal blending a source of alpha 0 leaves colour and alpha as they were.
    if (blend == Blend::Normal &&
        std::all_of(vertices, vertices + vertexCount, [](const auto& v) { return v.a == 0; })) {
        return false;
    }
    // Only pixels whose centres lie inside a triangle are drawn: none beyond its box.
    float xMin = vertices[0].x, xMax = vertices[0].x, yMin = vertices[0].y, yMax = vertices[0].y;
    for (int i = 1; i < vertexCount; ++i) {
        xMin = std::min(xMin, vertices[i].x);
        xMax = std::max(xMax, vertices[i].x);
        yMin = std::min(yMin, vertices[i].y);
        yMax = std::max(yMax, vertices[i].y);
    }
    const PixelRect area = clip();
    // NaN coordinates fail every comparison and are kept, as before.
    return !(xMax <= static_cast<float>(area.x) || xMin >= static_cast<float>(area.right()) ||
             yMax <= static_cast<float>(area.y) || yMin >= static_cast<float>(area.bottom()));
}

bool Renderer::mapsTexelsToPixels(const RenderVertex (&q)[4], const Bitmap& texture) const {
    // Unturned: the left and right edges vertical, the top and bottom horizontal.
    if (q[0].x != q[3].x || q[1].x != q[2].x || q[0].y != q[1].y || q[3].y != q[2].y) return false;
    if (q[0].u != q[3].u || q[1].u != q[2].u || q[0].v != q[1].v || q[3].v != q[2].v) return false;
    const auto whole = [](float p) { return p == std::floor(p); };
    if (!whole(q[0].x) || !whole(q[1].x) || !whole(q[0].y) || !whole(q[3].y)) return false;
    // Texture coordinates are fractions of the texture: in texels they must be whole as well
    // (to well within a texel, which is all a pixel centre needs) and span as many as pixels.
    constexpr double kTolerance = 1.0 / 1024;
    const auto nearWhole = [&](double t) { return std::abs(t - std::round(t)) < kTolerance; };
    const double w = texture.width(), h = texture.height();
    const double u0 = double{q[0].u} * w, u1 = double{q[1].u} * w;
    const double v0 = double{q[0].v} * h, v1 = double{q[3].v} * h;
    if (!nearWhole(u0) || !nearWhole(u1) || !nearWhole(v0) || !nearWhole(v1)) return false;
    const double width = double{q[1].x} - double{q[0].x};
    const double height = double{q[3].y} - double{q[0].y};
    return width != 0 && height != 0 &&
           std::abs(std::abs(u1 - u0) - std::abs(width)) < kTolerance &&
           std::abs(std::abs(v1 - v0) - std::abs(height)) < kTolerance;
}

void Renderer::append(const RenderVertex* vertices, int vertexCount, const int* indices,
                      int indexCount) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::drawTriangles(const BitmapPtr& texture, const RenderVertex* vertices,
                             int vertexCount, const int* indices, int indexCount, Blend blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!visible(vertices, vertexCount, blend)) {
        ++culledDraws_;
        return;
    }
    TextureEntry* entry = entryFor(texture);
    if (texture && !entry) return;
    setBatch(entry ? entry->texture : nullptr, entry, blend);
    handOverIfDue();
    // Free triangles may be anything: linear filtering for the batch.
    batchExact_ = false;
    append(vertices, vertexCount, indices, indexCount);
}

void Renderer::drawQuad(const BitmapPtr& texture, const RenderVertex (&corners)[4], Blend blend) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!visible(corners, 4, blend)) {
        ++culledDraws_;
        return;
    }
    TextureEntry* entry = entryFor(texture);
    if (texture && !entry) return;
    setBatch(entry ? entry->texture : nullptr, entry, blend);
    handOverIfDue();
    if (batchExact_ && texture) batchExact_ = mapsTexelsToPixels(corners, *texture);
    append(corners, 4, kQuad, 6);
}

PixelRect Renderer::clip() const {
    if (!stack_.empty()) return stack_.back().bounds;
    return PixelRect{0, 0, width_, height_};
}

void Renderer::selectTarget(SDL_Texture* target, const PixelRect& clip) {
    flush();
    SDL_SetRenderTarget(renderer_, target);
    // Drawing elsewhere hands over what was drawn before.
    unhandedTriangles_ = 0;
    // No scissor test when the clip is the whole output anyway.
    const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
    const bool whole = clip == PixelRect{0, 0, width_, height_};
    SDL_RenderSetClipRect(renderer_, whole ? nullptr : &rect);
}

void Renderer::clearRect(const PixelRect& rect) {
    if (rect.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRect(renderer_, &area);
}

SDL_Texture* Renderer::makeTarget() {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!texture) throw sdlError("no render target");
    // Targets are only ever copied pixel for pixel.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

void Renderer::releaseLayers() {
    endBatch();
    for (auto& layer : layers_) {
        SDL_DestroyTexture(layer.content);
        if (layer.mask) SDL_DestroyTexture(layer.mask);
    }
    layers_.clear();
    stack_.clear();
}

void Renderer::pushLayer(const PixelRect& bounds) {
    const PixelRect within = bounds.intersect(clip());
    const std::size_t depth = stack_.size();
    if (layers_.size() <= depth) layers_.push_back(Layer{makeTarget(), nullptr});
    SDL_Texture* content = layers_[depth].content;
    stack_.push_back(Level{content, within});
    selectTarget(content, within);
    clearRect(within);
}

// Masks: the mask is drawn into the mask layer (cleared inside the bounds first, so that what
// the mask does not cover hides the content), then the content layer's colour and alpha are
// multiplied by the mask layer's alpha inside the bounds.
void Renderer::beginMaskLayer() {
    if (stack_.empty()) return;
    const Level& top = stack_.back();
    // Made when first needed: masks that cover their whole bounds multiply the layer directly.
    Layer& layer = layers_[stack_.size() - 1];
    if (!layer.mask) layer.mask = makeTarget();
    selectTarget(layer.mask, top.bounds);
    clearRect(top.bounds);
}

void Renderer::applyMaskLayer() {
    if (stack_.empty() || !layers_[stack_.size() - 1].mask) return;
    const Level& top = stack_.back();
    selectTarget(top.target, top.bounds);
    copyRect(layers_[stack_.size() - 1].mask, top.bounds, Blend::MultiplyAlpha);
}

void Renderer::popLayer() {
    if (stack_.empty()) return;
    const Level top = stack_.back();
    stack_.pop_back();
    selectTarget(stack_.empty() ? baseTarget() : stack_.back().target, clip());
    copyRect(top.target, top.bounds, Blend::Premultiplied);
}

void Renderer::copyRect(SDL_Texture* texture, const PixelRect& rect, Blend blend) {
    if (rect.empty()) return;
    const auto x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
    const auto x1 = static_cast<float>(rect.right()), y1 = static_cast<float>(rect.bottom());
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const RenderVertex quad[4] = {{x0, y0, 255, 255, 255, 255, x0 / w, y0 / h},
                                  {x1, y0, 255, 255, 255, 255, x1 / w, y0 / h},
                                  {x1, y1, 255, 255, 255, 255, x1 / w, y1 / h},
                                  {x0, y1, 255, 255, 255, 255, x0 / w, y1 / h}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    setBatch(texture, nullptr, blend);
    append(quad, 4, kQuad, 6);
    flush();
}

void Renderer::present() {
    flush();
    if (mode_ == Mode::Offscreen) {
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

void Renderer::finish() {
    flush();
    std::uint8_t pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

std::shared_ptr<Bitmap> Renderer::readPixels() {
    flush();
    auto frame = Bitmap::fromWriter(width_, height_, [&](std::uint8_t* rgba) {
        if (readFrameDirectly(rgba)) return true;
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, width_ * 4) ==
               0;
    });
    // Frames that are read back are drawn into an RGBA target from the next one on: the
    // window's pixels come back converted and flipped row by row.
    if (mode_ == Mode::Offscreen && !frame_ && stack_.empty()) makeFrameTarget();
    return frame;
}

bool Renderer::readFrameDirectly(std::uint8_t* rgba) {
    // Only the RGBA frame target, which SDL keeps bound while it is the target: its rows come
    // top first and need no conversion.
    if (!glReadPixels_ || !glGetError_ || !frame_ || !stack_.empty()) return false;
    constexpr unsigned kRgba = 0x1908, kUnsignedByte = 0x1401;
    SDL_RenderFlush(renderer_);
    for (int i = 0; i < 8 && glGetError_() != 0; ++i) {
    }
    glReadPixels_(0, 0, width_, height_, kRgba, kUnsignedByte, rgba);
    return glGetError_() == 0;
}

}  // namespace platform
