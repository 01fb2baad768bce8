#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>

namespace artkit {

// A drawing surface of a fixed pixel size with its cairo context. Drawings are written in base
// units; `scale` (1 for the base image, 2 for the "-ipad" twin) maps them to pixels.
class Canvas {
public:
    Canvas(int pixelWidth, int pixelHeight, double scale = 1.0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* cr() const { return cr_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    [[nodiscard]] int pixelWidth() const { return width_; }
    [[nodiscard]] int pixelHeight() const { return height_; }

    void writePng(const std::filesystem::path& file) const;
    // Flattens the picture onto black (JPEG has no transparency).
    void writeJpeg(const std::filesystem::path& file, int quality) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Something drawn in base units inside a box of the given base size.
using Drawing = std::function<void(cairo_t*)>;

// Renders `draw` onto the whole canvas, leaving its cairo state as it was.
void renderPicture(Canvas& canvas, const Drawing& draw);

}  // namespace artkit
