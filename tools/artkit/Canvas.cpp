/*
 * Draws on an in-memory cairo image through one scaled context and saves the pixels as PNG or
 * JPEG. The constructor fixes the scale, renderPicture runs a drawing inside a saved state, and
 * both writers flush the surface before reading it. The PNG writer hands the surface to cairo,
 * while the JPEG writer converts it row by row for libjpeg.
 */
#include "artkit/Canvas.hpp"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace artkit {

Canvas::Canvas(int pixelWidth, int pixelHeight, double scale)
    : width_(pixelWidth),
      height_(pixelHeight),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight)),
      cr_(cairo_create(surface_)) {
    // Cairo reports a bad size through the surface status, not through a null pointer, so this
    // check is what rejects an unusable canvas.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a canvas of the requested size");
    }
    cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::writePng(const std::filesystem::path& file) const {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, file.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void Canvas::writeJpeg(const std::filesystem::path& file, int quality) const {
    cairo_surface_flush(surface_);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + file.string());

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that field is set first; the quality must come
    // after, or this call would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    // Cairo keeps premultiplied native-endian ARGB words; premultiplied on black is the colour.
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows lie stride bytes apart, which may be more than width_ * 4, so y is multiplied by the
    // stride.
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> row(static_cast<std::size_t>(width_) * 3);
    for (int y = 0; y < height_; ++y) {
        const auto* words =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t px = words[x];
            const auto i = static_cast<std::size_t>(x) * 3;
            // The alpha byte is dropped: half-transparent white is stored as 0x80808080 and
            // becomes the grey 128, 128, 128.
            row[i] = static_cast<unsigned char>((px >> 16) & 0xff);
            row[i + 1] = static_cast<unsigned char>((px >> 8) & 0xff);
            row[i + 2] = static_cast<unsigned char>(px & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

void renderPicture(Canvas& canvas, const Drawing& draw) {
    cairo_save(canvas.cr());
    draw(canvas.cr());
    cairo_restore(canvas.cr());
}

}  // namespace artkit
