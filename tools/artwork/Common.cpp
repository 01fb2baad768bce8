/*
 * Provides the helpers that the artwork sources share: building frame records, making up/down
 * pairs for pressable art, fitting a figure into a frame and drawing small marks. The frame
 * builders only store a drawing callback, so whatever it captures has to stay valid until it runs.
 * The marks draw straight away, centred on the given point and scaled by size.
 */
#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

// Leaves the trim empty; trimmedFrame is the variant that fills it in.
FrameArt frame(std::string name, int width, int height, Drawing draw) {
    return FrameArt{std::move(name), width, height, std::nullopt, std::move(draw)};
}

FrameArt trimmedFrame(std::string name, int width, int height, Trim trim, Drawing draw) {
    return FrameArt{std::move(name), width, height, trim, std::move(draw)};
}

void addPressablePair(std::vector<FrameArt>& frames, const std::string& up, const std::string& down,
                      int w, int h, const PressableDrawing& draw) {
    // Each callback holds its own copy of draw and fixes the pressed flag, so the two frames
    // differ in nothing but name and that flag.
    frames.push_back(frame(up, w, h, [draw](cairo_t* cr) { draw(cr, false); }));
    frames.push_back(frame(down, w, h, [draw](cairo_t* cr) { draw(cr, true); }));
}

void addButtonPair(std::vector<FrameArt>& frames, const std::string& up, const std::string& down,
                   int w, int h, const ButtonLook& look) {
    // look is a reference parameter, so it is copied into the callback, which can run after the
    // caller's object is gone.
    addPressablePair(frames, up, down, w, h, [w, h, look](cairo_t* cr, bool pressed) {
        drawButton(cr, 0, 0, w, h, look, pressed);
    });
}

void addBackButtonPair(std::vector<FrameArt>& frames) {
    addPressablePair(frames, "button_back_up", "button_back_down", 62, 45,
                     [](cairo_t* cr, bool pressed) {
                         ButtonLook look;
                         look.body = hex(0x24a5a8);
                         look.icon = arrowIcon;
                         look.radius = 14;
                         drawButton(cr, 0, 0, 62, 45, look, pressed);
                     });
}

Joints figureInFrame(cairo_t* cr, const Human& human, const Pose& pose, double w, double h,
                     double rigHeight, double shift) {
    // The feet stand 1.5 above the bottom edge, and a figure rigHeight units tall ends 1 below the
    // top, hence 2.5 in all. A height of 83 with a rig of 104 gives about 0.77. rigHeight must not
    // be zero.
    const double unit = (h - 2.5) / rigHeight;
    return drawHuman(cr, human, pose, w / 2 + shift, h - 1.5, unit);
}

void angerMark(cairo_t* cr, double x, double y, double size) {
    const Colour red = hex(0xe8283c);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, radians(45 + 90 * i));
        cairo_new_path(cr);
        cairo_move_to(cr, size * 0.18, -size * 0.45);
        // Both control points sit on the same corner, which bends the stroke into a rounded right
        // angle; the loop repeats it at 45, 135, 225 and 315 degrees.
        cairo_curve_to(cr, size * 0.18, -size * 0.18, size * 0.18, -size * 0.18, size * 0.45,
                       -size * 0.18);
        rimmedStroke(cr, red, size * 0.2, size * 0.34);
        cairo_restore(cr);
    }
}

void exclamation(cairo_t* cr, double x, double y, double size, const Colour& colour) {
    // The bar runs from -0.5 to 0.18 of size and the dot ends at 0.49, so size is close to the
    // height of the whole mark.
    polygonPath(cr, {{x - size * 0.16, y - size * 0.5},
                     {x + size * 0.16, y - size * 0.5},
                     {x + size * 0.08, y + size * 0.18},
                     {x - size * 0.08, y + size * 0.18}});
    fillStroke(cr, colour, ink(), size * 0.09);
    ellipse(cr, x, y + size * 0.38, size * 0.11, size * 0.11, colour, size * 0.09);
}

void sparkle(cairo_t* cr, double x, double y, double size, const Colour& colour) {
    starPath(cr, x, y, size, size * 0.28, 4);
    fillStroke(cr, colour, ink().withAlpha(0.6), size * 0.12);
}

Human prisoner() {
    Human h;
    h.skin = hex(0xf0c08a);
    h.shirt = hex(0xf2f0e4);
    // The stripes cover the torso; the sleeves are painted in their own plain colour.
    h.shirtStripe = hex(0x262838);
    h.stripeBand = 4.6;
    h.sleeves = hex(0xf2f0e4);
    h.trousers = hex(0x2d3042);
    h.shoes = hex(0x3b2a20);
    h.hair = hex(0x4a3020);
    h.hat = Hat::PrisonerCap;
    h.stubble = true;
    return h;
}

}  // namespace art
