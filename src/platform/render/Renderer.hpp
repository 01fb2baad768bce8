#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Bitmap.hpp"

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

// A rectangle of output pixels.
struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The whole pixels that the box from (x0, y0) to (x1, y1) touches; nothing when it is empty
    // or not a number.
    static PixelArea covering(double x0, double y0, double x1, double y1);
    // The pixels whose centres lie inside the box (a centre on an edge is left out).
    static PixelArea centredIn(double x0, double y0, double x1, double y1);
    PixelArea intersection(const PixelArea& other) const;
};

// How a draw combines with what is already in the target.
enum class Blend {
    Normal,         // straight alpha over
    Premultiplied,  // colours already multiplied by their alpha
    Copy,           // replaces the target's pixels
    MultiplyAlpha,  // multiplies the target (colour and alpha) by the source alpha: masks
};

// The SDL_Renderer over OpenGL ES 2: a resizable window, or an offscreen surface through SDL's
// "offscreen" video driver (EGL and Mesa's software rasteriser, no display needed). Draw calls with
// the same texture and blend mode are batched into one geometry call.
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

    // Offscreen layers for masking, one per nesting depth, each as large as the output. Drawing
    // goes to the layer on top of the stack, or to the output when the stack is empty.
    void pushLayer();
    // A layer of which only the area (within the layer below) is cleared, drawn and composed:
    // a masked group's work is the size of its mask, not of the output.
    void pushLayer(PixelArea area);
    // Multiplies the top layer by the alpha of the mask layer underneath the mask draw, see .cpp.
    void beginMaskLayer();
    void applyMaskLayer();
    // Pops the top layer and draws it (premultiplied) into the one below.
    void popLayer();
    std::size_t layerDepth() const { return stack_.size(); }

    // Finishes pending draws.
    void flush();
    void present();
    // Waits until everything drawn so far is in the output (reads one pixel back).
    void finish();
    // The current output as a bitmap (call before present).
    std::shared_ptr<Bitmap> readPixels();
    // Number of frames begun.
    std::uint64_t frameCount() const { return frames_; }

private:
    struct TextureEntry {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
    };
    struct Layer {
        SDL_Texture* content = nullptr;
        SDL_Texture* mask = nullptr;
    };

    SDL_Texture* textureFor(const BitmapPtr& bitmap);
    void sweepTextures();
    void setBatch(SDL_Texture* texture, Blend blend);
    void selectTarget(SDL_Texture* target);
    SDL_Texture* makeTarget();
    // Draws the texture's pixels of the area onto the same pixels of the target.
    void drawArea(SDL_Texture* texture, Blend blend, const PixelArea& area);
    void clearArea(const PixelArea& area);
    PixelArea outputArea() const { return PixelArea{0, 0, width_, height_}; }
    void releaseLayers();

    Mode mode_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t frames_ = 0;

    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    std::uint64_t lastBitmapId_ = 0;
    SDL_Texture* lastTexture_ = nullptr;

    SDL_Texture* batchTexture_ = nullptr;
    Blend batchBlend_ = Blend::Normal;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;

    std::vector<Layer> layers_;  // pool, by depth
    struct OpenLayer {
        SDL_Texture* content = nullptr;
        PixelArea area;
    };
    std::vector<OpenLayer> stack_;
    bool drawingMask_ = false;
};

}  // namespace platform
