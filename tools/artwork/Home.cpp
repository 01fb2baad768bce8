/*
 * Draws the home screen's artwork: four buttons, each in a released and a pressed frame, and the
 * 480 x 320 background. homeFrames describes each button as a HomeButton, which homeButton turns
 * into two trimmed frames; the background goes through frame untrimmed. The drawings are handed
 * over as callbacks, so what they use has to be held by value. In menuPicture the order of calls
 * is the order of paint, from the street up to the prisoner.
 */
#include <cmath>

#include "Frames.hpp"
#include "Street.hpp"
#include "Ui.hpp"

namespace art {

using namespace artkit;

namespace {

struct HomeButton {
    std::string name;
    ButtonLook look;
    int upWidth, upHeight;  // stored size of the released frame
    Trim upTrim;
    // Unlike the released size, this is also the size at which the pressed button is drawn.
    int downWidth, downHeight;
    Trim downTrim;
};

// The menu picture: the title on a wall of the night street, a prisoner sneaking past, all of it
// dark but for the spot round (153, 96) that the scene's spotlight trembles over.
void menuPicture(cairo_t* cr) {
    StreetLayout layout;
    layout.width = 480;
    layout.height = 320;
    layout.houseBottom = 190;
    layout.kerb = 290;
    layout.seed = 21;
    layout.lamps = 3;
    drawStreet(cr, layout);
    // A poster wall behind the title.
    roundedRect(cr, 62, 28, 184, 88, 8, hex(0xe9dcc0), 2.5);
    roundedRectPath(cr, 68, 34, 172, 76, 6);
    strokeOnly(cr, hex(0xb44a3a), 2);
    cairo_save(cr);
    // The origin moves to the poster's middle, so the title and the line below it tilt together by
    // 5 degrees; the restore keeps that tilt off the prisoner.
    cairo_translate(cr, 154, 70);
    cairo_rotate(cr, radians(-5));
    drawTitle(cr, "Zorvane!", 0, -4, 50, hex(0xffd23a), 176);
    TextStyle sub;
    sub.font = Font::Rounded;
    sub.size = 13;
    sub.fill = hex(0x2a2f52);
    drawText(cr, "Catch the escaped prisoners!", 0, 30, sub);
    cairo_restore(cr);
    // Painted last so that the figure overlaps the poster: with feet at 196 and scale 0.95 the
    // head's top is near y 105, above the poster's lower edge at 116.
    drawHuman(cr, prisoner(), walking(0, Expression::Sneaky), 140, 196, 0.95);
}

// Both callbacks copy `b` and the look, because `b` refers to a temporary in homeFrames that is
// gone once this call returns.
void homeButton(std::vector<FrameArt>& frames, const HomeButton& b) {
    const ButtonLook look = b.look;
    frames.push_back(
        trimmedFrame(b.name + "_up", b.upWidth, b.upHeight, b.upTrim, [look, b](cairo_t* cr) {
            // The trim's source size is used, not the stored size: More is stored as 97 x 78 but
            // drawn 97 x 77.
            drawButton(cr, 0, 0, b.upTrim.sourceWidth, b.upTrim.sourceHeight, look, false);
        }));
    frames.push_back(trimmedFrame(b.name + "_down", b.downWidth, b.downHeight, b.downTrim,
                                  [look, b](cairo_t* cr) {
                                      ButtonLook pressed = look;
                                      pressed.labelSize *= 0.92;
                                      // The pressed button is smaller and set off by its trim, so
                                      // it seems to sink: Share is 71 high from y 4 and still ends
                                      // at 75, the released button's bottom.
                                      drawButton(cr, b.downTrim.sourceX, b.downTrim.sourceY,
                                                 b.downWidth, b.downHeight, pressed, true);
                                  }));
}

ButtonLook homeLook(const Colour& body, const std::string& label, const Icon& icon, double size) {
    ButtonLook look;
    look.body = body;
    look.label = label;
    look.icon = icon;
    look.labelSize = size;
    look.radius = 22;
    return look;
}

}  // namespace

std::vector<FrameArt> homeFrames() {
    std::vector<FrameArt> frames;
    homeButton(frames, {"button_fb",
                        homeLook(hex(0x4a66c8), "Share", shareIcon, 24),
                        102,
                        75,
                        {0, 0, 102, 75},
                        99,
                        71,
                        {0, 4, 102, 75}});
    homeButton(frames, {"button_more",
                        homeLook(orange(), "More", nullptr, 26),
                        97,
                        78,
                        {0, 0, 97, 77},
                        82,
                        55,
                        {0, 14, 97, 77}});
    homeButton(frames, {"button_options",
                        homeLook(blue(), "Options", gearIcon, 30),
                        180,
                        87,
                        {0, 0, 179, 87},
                        157,
                        65,
                        {8, 14, 179, 87}});
    homeButton(frames, {"button_play",
                        homeLook(green(), "Play", playIcon, 38),
                        177,
                        90,
                        {0, 0, 177, 90},
                        173,
                        84,
                        {0, 6, 177, 90}});
    frames.push_back(frame("mainmenubg", 480, 320, menuPicture));
    return frames;
}

}  // namespace art
