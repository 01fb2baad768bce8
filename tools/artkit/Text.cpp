/*
 * Loads two fonts through FreeType on first use and draws shadowed, outlined text with cairo. The
 * faces and the library handle live in one process-wide cache, used without locking by both
 * measuring and drawing. drawText settles the size, places the measured ink and then paints
 * shadow, outline and fill in that order. releaseFonts empties the cache, and a later use loads
 * the fonts again.
 */
#include "artkit/Text.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

#include "artkit/Draw.hpp"

namespace artkit {

namespace {

struct FontLibrary {
    FT_Library library = nullptr;
    cairo_font_face_t* faces[2] = {nullptr, nullptr};
};

FontLibrary& fonts() {
    static FontLibrary instance;
    return instance;
}

const cairo_user_data_key_t kFaceKey{};

void releaseFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Returns a borrowed pointer: the cache owns the face, so callers must not destroy it.
cairo_font_face_t* face(Font font) {
    FontLibrary& lib = fonts();
    const int slot = font == Font::Display ? 0 : 1;
    if (lib.faces[slot] != nullptr) return lib.faces[slot];
    if (lib.library == nullptr && FT_Init_FreeType(&lib.library) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    const std::string file = std::string(ZORVANE_SOURCE_DIR) + "/assets/fonts/" +
                             (slot == 0 ? "cartonsix.ttf" : "cartwheel.ttf");
    FT_Face ftFace = nullptr;
    if (FT_New_Face(lib.library, file.c_str(), 0, &ftFace) != 0) {
        throw std::runtime_error("cannot load font " + file);
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // Cairo needs the FreeType face for as long as its own face lives, so the release is tied to
    // the destruction of the cairo face.
    cairo_font_face_set_user_data(cairoFace, &kFaceKey, ftFace, releaseFace);
    lib.faces[slot] = cairoFace;
    return cairoFace;
}

void useFont(cairo_t* cr, const TextStyle& style, double size) {
    cairo_set_font_face(cr, face(style.font));
    cairo_set_font_size(cr, size);
    // Hinting off: glyph outlines scale exactly, so the twin looks like the base at twice the size.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    useFont(cr, style, style.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    return extents.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    double size = style.size;
    cairo_text_extents_t extents;
    for (;;) {
        useFont(cr, style, size);
        cairo_text_extents(cr, text.c_str(), &extents);
        // Text 100 wide with a limit of 92 shrinks to about 95 and then 90.25. Below size 4 the
        // loop gives up, and the text may stay too wide. The outline is not counted in the width.
        if (style.maxWidth <= 0 || extents.width <= style.maxWidth || size < 4) break;
        size *= 0.95;
    }
    // Alignment uses the inked box, not the advance: with x 100, bearing 2 and width 40, left is
    // 78 and the ink spans 80 to 120.
    double left = x - extents.x_bearing - extents.width / 2;
    if (style.align == Align::Left) left = x - extents.x_bearing;
    if (style.align == Align::Right) left = x - extents.x_bearing - extents.width;
    // y_bearing is negative for ink above the baseline: y 50, bearing -14 and height 14 give
    // baseline 57, so the ink spans 43 to 57.
    const double baseline = y - extents.y_bearing - extents.height / 2;

    if (style.shadow.a > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, left + style.shadowOffset * 0.3, baseline + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        // Stroking the shadow as well makes it as broad as the outlined letters above it.
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColour(cr, style.shadow);
            cairo_stroke_preserve(cr);
        }
        fillOnly(cr, style.shadow);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        cairo_set_line_width(cr, style.outlineWidth * 2);  // half of the stroke lies under the fill
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    fillOnly(cr, style.fill);
    cairo_restore(cr);
}

void releaseFonts() {
    FontLibrary& lib = fonts();
    for (auto*& f : lib.faces) {
        if (f != nullptr) cairo_font_face_destroy(f);
        f = nullptr;
    }
    // Cairo's caches can still hold the faces, so they are cleared before the FreeType library is
    // shut down. Cairo objects must no longer be in use at this point.
    cairo_debug_reset_static_data();
    if (lib.library != nullptr) FT_Done_FreeType(lib.library);
    lib.library = nullptr;
}

}  // namespace artkit
