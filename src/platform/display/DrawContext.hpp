#pragma once

#include <functional>
#include <vector>

#include "platform/display/Colour.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Mask.hpp"
#include "platform/render/Bitmap.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {

// Texture coordinates of a picture's part, 0..1.
struct TextureRegion {
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// What display objects draw with: geometry in their own frame, a transform to output pixels.
class DrawContext {
public:
    DrawContext(Renderer& renderer, double pixelScale)
        : renderer_(renderer), pixelScale_(pixelScale) {}

    Renderer& renderer() { return renderer_; }
    // Output pixels per content unit: how finely curves and texts are made.
    double pixelScale() const { return pixelScale_; }

    // A convex polygon, filled from its centre; a gradient spans paintBox.
    void fillConvex(const Affine& toPixels, const std::vector<Point>& outline, const Paint& paint,
                    const Bounds& paintBox, double alpha);
    // A line of the given width along the points, closed back to the first when asked.
    void strokePath(const Affine& toPixels, const std::vector<Point>& points, bool closed,
                    double width, const Colour& colour, double alpha);
    // A picture (or its region) stretched over a box of the own frame, multiplied by the tint.
    void drawBitmap(const Affine& toPixels, const BitmapPtr& bitmap, const Bounds& box,
                    const TextureRegion& region, const Colour& tint, double alpha,
                    Blend blend = Blend::Normal);
    // What `content` draws, seen through the mask; maskToPixels places the mask's own frame.
    // Only the pixels the mask can show are worked on.
    void drawMasked(const Mask& mask, const Affine& maskToPixels,
                    const std::function<void()>& content);

private:
    Renderer& renderer_;
    double pixelScale_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
