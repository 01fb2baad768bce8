#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Bitmap.hpp"
#include "platform/render/PixelRect.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// One vertex of the triangles the renderer draws: a position in output pixels, a colour that
// multiplies the texture (0-255 channels) and texture coordinates in 0..1.
struct RenderVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// How a draw combines with what is already in the target.
enum class Blend {
    Normal,         // straight alpha over
    Premultiplied,  // colours already multiplied by their alpha
    Copy,           // replaces the target's pixels
    MultiplyAlpha,  // multiplies the target (colour and alpha) by the source alpha: masks
};

// The SDL_Renderer over OpenGL ES 2: a resizable window, or an offscreen surface through SDL's
// "offscreen" video driver (EGL and Mesa's software rasteriser, no display needed). Offscreen, the
// frame is drawn into an RGBA target, which reads back without conversion. Draw calls with the
// same texture and blend mode are batched into one geometry call.
//
// Everything the renderer leaves out is left out exactly: geometry outside the pixels drawing can
// reach, transparent geometry under normal blending, layer pixels no mask can show. A batch whose
// quads all map texels one to one onto whole pixels, unturned, is sampled nearest, which gives the
// picture linear filtering gives there for less work.
//
// A software rasteriser starts on a frame's triangles only when they are handed over; until then
// it sits idle while this thread sets up the rest. So the draws of a frame go over in growing
// portions, and the rasteriser's threads work on one while the next is being made.
class Renderer {
public:
    enum class Mode { Window, Offscreen };

    // Throws std::runtime_error when no renderer can be made.
    Renderer(Mode mode, int width, int height, const std::string& title = "Zorvane!");
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Mode mode() const { return mode_; }
    SDL_Window* window() const { return window_; }
    // Output size in pixels (follows window resizes).
    int width() const { return width_; }
    int height() const { return height_; }
    void refreshOutputSize();

    // Starts a frame: clears the output to the colour.
    void beginFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void drawTriangles(const BitmapPtr& texture, const RenderVertex* vertices, int vertexCount,
                       const int* indices, int indexCount, Blend blend = Blend::Normal);
    // A textured quad from four corners (top-left, top-right, bottom-right, bottom-left).
    void drawQuad(const BitmapPtr& texture, const RenderVertex (&corners)[4],
                  Blend blend = Blend::Normal);

    // The pixels drawing can reach now: the top layer's bounds, or the whole output.
    PixelRect clip() const;

    // Offscreen layers for masking, one per nesting depth, each as large as the output but used
    // only inside its bounds (cut to the bounds of the layer below): cleared there, drawing
    // clipped to them, composed from them. Drawing goes to the layer on top of the stack, or to
    // the output when the stack is empty.
    void pushLayer(const PixelRect& bounds);
    void pushLayer() { pushLayer(clip()); }
    // Multiplies the top layer by the alpha of what is drawn between these two calls, see .cpp.
    void beginMaskLayer();
    void applyMaskLayer();
    // Pops the top layer and draws it (premultiplied) into the one below.
    void popLayer();
    std::size_t layerDepth() const { return stack_.size(); }

    // Finishes pending draws.
    void flush();
    // Shows the frame in the window; offscreen, hands the frame's draws to the rasteriser.
    void present();
    // Waits until everything drawn so far is in the output (reads one pixel back).
    void finish();
    // The current output as a bitmap (call before present).
    std::shared_ptr<Bitmap> readPixels();
    // Number of frames begun.
    std::uint64_t frameCount() const { return frames_; }
    // Geometry calls handed to SDL so far, and draws left out because they could not be seen.
    std::uint64_t geometryCalls() const { return geometryCalls_; }
    std::uint64_t culledDraws() const { return culledDraws_; }

private:
    struct TextureEntry {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
        bool nearest = false;
    };
    struct Layer {
        SDL_Texture* content = nullptr;
        SDL_Texture* mask = nullptr;
    };
    struct Level {
        SDL_Texture* target = nullptr;
        PixelRect bounds;
    };

    TextureEntry* entryFor(const BitmapPtr& bitmap);
    void sweepTextures();
    void setBatch(SDL_Texture* texture, TextureEntry* entry, Blend blend);
    void endBatch();
    void sampleNearest(TextureEntry& entry, bool nearest);
    bool visible(const RenderVertex* vertices, int vertexCount, Blend blend) const;
    bool mapsTexelsToPixels(const RenderVertex (&corners)[4], const Bitmap& texture) const;
    void append(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount);
    SDL_Texture* baseTarget() const { return frame_; }
    void selectTarget(SDL_Texture* target, const PixelRect& clip);
    void clearRect(const PixelRect& rect);
    SDL_Texture* makeTarget();
    void makeFrameTarget();
    void copyRect(SDL_Texture* texture, const PixelRect& rect, Blend blend);
    void releaseLayers();
    bool readFrameDirectly(std::uint8_t* rgba);
    void handOverIfDue();

    Mode mode_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t geometryCalls_ = 0;
    std::uint64_t culledDraws_ = 0;

    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    std::uint64_t lastBitmapId_ = 0;
    TextureEntry* lastEntry_ = nullptr;

    SDL_Texture* batchTexture_ = nullptr;
    TextureEntry* batchEntry_ = nullptr;
    Blend batchBlend_ = Blend::Normal;
    bool batchExact_ = true;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;

    SDL_Texture* frame_ = nullptr;  // offscreen, once frames are read back: the frame
    // OpenGL's own read-back, straight into the bitmap (SDL reads into a buffer of its own and
    // copies from there); null where the renderer is not OpenGL ES.
    void (*glReadPixels_)(int, int, int, int, unsigned, unsigned, void*) = nullptr;
    unsigned (*glGetError_)() = nullptr;
    void (*glFlush_)() = nullptr;
    // Triangles given to SDL since the rasteriser last had the draws handed over, and how many
    // more may go before the next hand-over (it doubles each time, up to a frame's worth).
    int unhandedTriangles_ = 0;
    int handOverAt_ = 0;
    std::vector<Layer> layers_;  // pool, by depth
    std::vector<Level> stack_;
};

}  // namespace platform
