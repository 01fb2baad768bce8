/*
 * Draws the artwork of the pause, game-over, end-of-play, options and credits atlases, plus the
 * coin that other artwork can share. Each public frame function lists the frames of one atlas,
 * pairing names and sizes with the local drawing functions or with a ButtonLook built by `look`.
 * The local pictures use fixed pixel coordinates that belong to the size given in those lists, so
 * the two must change together. Later calls paint over earlier ones, which the ribbon, the cell
 * and the coins depend on.
 */
#include <cmath>

#include "Frames.hpp"
#include "Ui.hpp"

namespace art {

using namespace artkit;

namespace {

// `size` is the label's size; Restart and Resume pass 20 in place of the default 22. An icon of
// nullptr leaves the label alone on the button.
ButtonLook look(const Colour& body, const std::string& label, const Icon& icon, double size = 22) {
    ButtonLook l;
    l.body = body;
    l.label = label;
    l.icon = icon;
    l.labelSize = size;
    l.radius = 16;
    return l;
}

// The two tails are painted first and hang lower by `fold`; the band then covers their inner ends.
// A tail reaches 1.6 folds inwards while the band starts at 1 fold, so 0.6 of a fold is hidden and
// no gap shows.
void ribbon(cairo_t* cr, double x, double y, double w, double h, const Colour& colour) {
    const double fold = h * 0.35;
    for (double side : {-1.0, 1.0}) {
        const double ex = side < 0 ? x : x + w;
        // `side` mirrors one outline for both ends: positive multiples of it point outwards. The
        // third point, pulled back inwards at half height, cuts the notch.
        polygonPath(cr, {{ex - side * fold * 1.6, y + fold},
                         {ex + side * fold * 0.6, y + fold},
                         {ex - side * fold * 0.1, y + h / 2 + fold},
                         {ex + side * fold * 0.6, y + h + fold},
                         {ex - side * fold * 1.6, y + h + fold}});
        fillStroke(cr, colour.shaded(0.7), ink(), 2.2);
    }
    roundedRect(cr, x + fold, y, w - 2 * fold, h, 6, colour, 2.6);
    roundedRectPath(cr, x + fold + 4, y + 4, w - 2 * fold - 8, h - 8, 4);
    strokeOnly(cr, hex(0xffffff, 0.35), 1.5);
}

void pauseTitle(cairo_t* cr) {
    ribbon(cr, 6, 16, 256, 56, hex(0xd8323c));
    // (134, 44) is the middle of the ribbon's band: 6 + 256 / 2 and 16 + 56 / 2.
    drawTitle(cr, "Paused", 134, 44, 46, hex(0xffffff), 180);
}

// The icon stands above the word here, so both are drawn by hand over a button without label or
// icon. They must therefore follow the pressed face themselves, by `dy`.
void shareButton(cairo_t* cr, bool pressed) {
    ButtonLook l;
    l.body = hex(0x4a66c8);
    l.radius = 18;
    drawButton(cr, 0, 0, 82, 75, l, pressed);
    const double dy = pressed ? 4 : 0;
    shareIcon(cr, 41, 28 + dy, 26);
    TextStyle t;
    t.size = 15;
    t.outline = ink();
    t.outlineWidth = 1.6;
    drawText(cr, "Share", 41, 53 + dy, t);
}

void bestPlaque(cairo_t* cr) {
    ribbon(cr, 4, 14, 187, 58, hex(0x2b4fb0));
    // The small stars lie 57.5 to either side of the ribbon's middle at 97.5, where the larger
    // star goes.
    for (double x : {40.0, 155.0}) {
        starPath(cr, x, 16, 9, 4, 5);
        fillStroke(cr, hex(0xf3c63b), ink(), 1.4);
    }
    starPath(cr, 97.5, 12, 12, 5.5, 5);
    fillStroke(cr, hex(0xf3c63b), ink(), 1.6);
}

void coinsPlaque(cairo_t* cr) {
    roundedRect(cr, 24, 14, 102, 44, 14, hex(0xfbe7a8), 2.4);
    roundedRectPath(cr, 28, 18, 94, 16, 8);
    fillOnly(cr, hex(0xffffff, 0.45));
    // The coins overlap the plate's left end, each lying over the ones before it. They reach no
    // further than about x 45, which leaves the rest of the plate clear.
    drawCoin(cr, 22, 46, 15);
    drawCoin(cr, 30, 34, 15);
    drawCoin(cr, 18, 22, 14);
}

void jailedPrisoner(cairo_t* cr) {
    // A cell window in a stone wall, the caught prisoner behind its bars.
    roundedRect(cr, 4, 4, 149, 92, 10, hex(0x6c7388), 2.6);
    cairo_save(cr);
    roundedRectPath(cr, 5.5, 5.5, 146, 89, 9);
    // Odd rows are shifted by 14 to stagger the stones, so their last stone runs to 8 + 4 * 29 +
    // 14 + 26 = 164, past the wall's edge at 153. The clip cuts it off, and the restore lifts the
    // clip again.
    cairo_clip(cr);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const double x = 8 + col * 29 + (row % 2) * 14;
            roundedRectPath(cr, x, 8 + row * 22, 26, 19, 3);
            fillOnly(cr, hex(0x7d8499));
        }
    }
    cairo_restore(cr);
    roundedRect(cr, 28, 14, 100, 76, 6, hex(0x161a2e), 2.2);
    Human p = prisoner();
    cairo_save(cr);
    roundedRectPath(cr, 28, 14, 100, 76, 6);
    cairo_clip(cr);
    // The feet are placed at y 128, below the window's bottom at 90, so that the clip leaves just
    // the upper part of the figure in view.
    drawHuman(cr, p, standing(Expression::Scared), 78, 128, 0.95);
    cairo_restore(cr);
    // The bars come after the restore and so lie over the prisoner. Each is a wide dark line under
    // a narrower steel one, which leaves 1.25 pixels of outline on either side.
    for (int i = 0; i < 6; ++i) {
        const double x = 36 + i * 17;
        line(cr, {x, 14}, {x, 90}, 5.5, ink());
        line(cr, {x, 14}, {x, 90}, 3, hex(0xaab3c4));
    }
    line(cr, {28, 50}, {128, 50}, 5.5, ink());
    line(cr, {28, 50}, {128, 50}, 3, hex(0xaab3c4));
}

void timesUp(cairo_t* cr) {
    glow(cr, 66, 52, 60, hex(0xffe680, 0.5));
    rays(cr, 66, 52, 44, 58, 9, -170, 160, 3, hex(0xffe680));
    // A fraction of 0 gives an empty dial with the hand back at twelve.
    drawClockFace(cr, 66, 56, 38, 0);
    for (double side : {-1.0, 1.0}) ellipse(cr, 66 + side * 30, 18, 11, 8, hex(0xf3c63b), 2);
    drawTitle(cr, "Time's", 66, 104, 28, hex(0xffd23a), 128);
    drawTitle(cr, "up!", 66, 126, 28, hex(0xffd23a), 128);
}

void tooManyMistakes(cairo_t* cr) {
    glow(cr, 73, 56, 62, hex(0xff5050, 0.45));
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 30 + i * 43, 54 + (i == 1 ? -12 : 0));
        cairo_rotate(cr, radians((i - 1) * 12.0));
        cairo_scale(cr, 1.5, 1.5);
        // Moves the middle of the cross, (12.5, 14.5), to the origin. Cairo applies the latest
        // transform first, so the cross is centred, then enlarged, tilted and put in place;
        // without this step it would swing away from its spot. The corner (5, 5.5) becomes (-7.5,
        // -9), then (-11.25, -13.5) before the tilt.
        cairo_translate(cr, -12.5, -14.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 5, 5.5);
        cairo_line_to(cr, 20, 23.5);
        cairo_move_to(cr, 20, 5.5);
        cairo_line_to(cr, 5, 23.5);
        rimmedStroke(cr, hex(0xff3040), 5, 8.5);
        cairo_restore(cr);
    }
    drawTitle(cr, "Too many", 73, 110, 27, hex(0xff5a5a), 140);
    drawTitle(cr, "mistakes!", 73, 140, 27, hex(0xff5a5a), 140);
}

// The state shows in the body's colour, the knob's side and the word; the button itself is drawn
// released in both frames. The knob's places, 94 and 32, mirror each other across the width of
// 126.
void switchButton(cairo_t* cr, bool on) {
    ButtonLook l;
    l.body = on ? green() : hex(0x7a8294);
    l.radius = 30;
    drawButton(cr, 0, 0, 126, 65, l, false);
    // A knob on the side of the state, the word on the other.
    const double knobX = on ? 94 : 32;
    ellipse(cr, knobX, 28, 21, 21, hex(0xf4f6fa), 2.2);
    ellipsePath(cr, knobX - 6, 21, 8, 5);
    fillOnly(cr, hex(0xffffff));
    TextStyle t;
    t.size = 26;
    t.outline = ink();
    t.outlineWidth = 2.2;
    drawText(cr, on ? "ON" : "OFF", on ? 46 : 82, 28, t);
}

}  // namespace

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy + r * 0.12, r, r, hex(0xc98a12), r * 0.14);
    ellipse(cr, cx, cy, r, r, hex(0xf7c72e), r * 0.14);
    ellipse(cr, cx, cy, r * 0.7, r * 0.7, hex(0xfbd956), r * 0.08);
    TextStyle t;
    t.size = r * 1.1;
    t.fill = hex(0xc98a12);
    drawText(cr, "Z", cx, cy, t);
    ellipsePath(cr, cx - r * 0.45, cy - r * 0.45, r * 0.22, r * 0.14);
    fillOnly(cr, hex(0xffffff, 0.7));
}

std::vector<FrameArt> pauseFrames() {
    std::vector<FrameArt> frames;
    addButtonPair(frames, "button_exit", "button_exit_down", 126, 65,
                  look(red(), "Exit", homeIcon));
    addButtonPair(frames, "button_restart", "button_restart_down", 126, 65,
                  look(orange(), "Restart", restartIcon, 20));
    addButtonPair(frames, "button_resume", "button_resume_down", 126, 65,
                  look(green(), "Resume", playIcon, 20));
    frames.push_back(frame("pause_title", 268, 92, pauseTitle));
    return frames;
}

std::vector<FrameArt> gameOverFrames() {
    std::vector<FrameArt> frames;
    addPressablePair(frames, "buttongo_face", "buttongo_face_down", 82, 75, shareButton);
    addButtonPair(frames, "buttongo_menu", "buttongo_menu_down", 126, 65,
                  look(blue(), "Menu", homeIcon));
    addButtonPair(frames, "buttongo_retry", "buttongo_retry_down", 126, 65,
                  look(green(), "Retry", restartIcon));
    frames.push_back(frame("go_best", 195, 89, bestPlaque));
    frames.push_back(frame("go_coins", 129, 70, coinsPlaque));
    frames.push_back(frame("go_prisoner", 157, 100, jailedPrisoner));
    return frames;
}

std::vector<FrameArt> endOfPlayFrames() {
    return {frame("timesup", 132, 139, timesUp),
            frame("toomanymistakes", 146, 172, tooManyMistakes)};
}

std::vector<FrameArt> optionsFrames() {
    std::vector<FrameArt> frames;
    addBackButtonPair(frames);
    addButtonPair(frames, "button_credits", "button_credits_down", 126, 65,
                  look(purple(), "Credits", nullptr));
    // Off and on are two separate states, not a released and pressed pair, so they are added as
    // single frames.
    frames.push_back(frame("button_off", 126, 65, [](cairo_t* cr) { switchButton(cr, false); }));
    frames.push_back(frame("button_on", 126, 65, [](cairo_t* cr) { switchButton(cr, true); }));
    return frames;
}

std::vector<FrameArt> creditsFrames() {
    std::vector<FrameArt> frames;
    // The options atlas adds the same pair under the same names, so each of the two atlases
    // carries its own copy.
    addBackButtonPair(frames);
    return frames;
}

}  // namespace art
