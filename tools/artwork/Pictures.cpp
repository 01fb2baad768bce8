/*
 * Composes the game's full-size pictures and writes them to the output tree. writePictures pairs
 * each output file with its size and a drawing function, and most of those functions start from a
 * darkened street, then add panels, titles and text. The tutorial pages also borrow atlas frames
 * by name through stamp, so they show the same art as the game. Coordinates are fixed numbers that
 * fit the size given in writePictures, so a size and its drawing function have to change together.
 */
#include "Pictures.hpp"

#include <cmath>

#include "Frames.hpp"
#include "Street.hpp"
#include "Ui.hpp"
#include "artkit/Atlas.hpp"
#include "artkit/Canvas.hpp"

namespace art {

using namespace artkit;

namespace {

// Draws a named atlas frame centred on (cx, cy) at `scale`.
void stamp(cairo_t* cr, const std::vector<FrameArt>& frames, const std::string& name, double cx,
           double cy, double scale) {
    // The first frame with the name is used and the search ends there. A name that matches nothing
    // draws nothing and reports nothing, so renaming a frame leaves an empty spot in the tutorial.
    for (const FrameArt& f : frames) {
        if (f.name != name) continue;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, scale, scale);
        // Cairo applies the latest transformation to the points first, so the offsets are
        // subtracted before scaling. For a trimmed frame, the point (sourceX + width / 2, sourceY
        // + height / 2) of its drawing lands on (cx, cy).
        cairo_translate(cr, -f.width / 2.0, -f.height / 2.0);
        if (f.trim) cairo_translate(cr, -f.trim->sourceX, -f.trim->sourceY);
        f.draw(cr);
        cairo_restore(cr);
        return;
    }
}

// A lit disc on black with a soft rim whose half-way point lies at `radius`.
void discMask(cairo_t* cr, double size, double radius, double softness) {
    cairo_rectangle(cr, 0, 0, size, size);
    fillOnly(cr, hex(0x000000));
    // The gradient runs from white to black across twice the softness. With radius 100 and
    // softness 6 it is white up to 94, mid-grey at 100 and black from 106 on.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(size / 2, size / 2, radius - softness,
                                                           size / 2, size / 2, radius + softness);
    cairo_pattern_add_color_stop_rgb(pattern, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(pattern, 1, 0, 0, 0);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    // The arc ends where the gradient reaches black, so its edge merges with the black square
    // behind it.
    cairo_arc(cr, size / 2, size / 2, radius + softness, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one taken at
    // creation.
    cairo_pattern_destroy(pattern);
}

// The outline grows with the letters: size 15 gets 1.8, size 22 gets 2.64.
TextStyle bodyText(double size, Align align = Align::Centre) {
    TextStyle t;
    t.font = Font::Rounded;
    t.size = size;
    t.fill = hex(0xffffff);
    t.outline = ink();
    t.outlineWidth = size * 0.12;
    t.align = align;
    return t;
}

// Covers 512 by 384 whatever the picture's size, so the 480 by 320 tutorial pages show only its
// top-left part. The darkness is the alpha of a dark wash over the street, and the text and panels
// must be drawn after it to stay bright.
void background(cairo_t* cr, std::uint32_t seed, double darkness) {
    StreetLayout layout;
    layout.seed = seed;
    drawStreet(cr, layout);
    cairo_rectangle(cr, 0, 0, 512, 384);
    fillOnly(cr, hex(0x060a20, darkness));
    vignette(cr, 512, 384, 0.75);
}

// One rule of the tutorial: a picture on the left of a card, its text on the right.
void ruleCard(cairo_t* cr, double x, double y, double w, double h,
              const std::function<void(cairo_t*, double, double)>& picture,
              const std::string& line1, const std::string& line2) {
    // Everything is placed from the card's left edge and middle. A card at (20, 52) that is 72
    // high has its middle at 88, so the picture is centred on (66, 88) and the text lines sit at
    // 78 and 99, both starting at 112.
    drawPanel(cr, x, y, w, h, 14);
    picture(cr, x + 46, y + h / 2);
    drawText(cr, line1, x + 92, y + h / 2 - 10, bodyText(15, Align::Left));
    drawText(cr, line2, x + 92, y + h / 2 + 11, bodyText(15, Align::Left));
}

void tutorialPage(cairo_t* cr, int page) {
    background(cr, 11 + static_cast<std::uint32_t>(page), 0.45);
    drawTitle(cr, page == 1 ? "How to play" : "Watch out", 240, 26, 34, hex(0xffd23a));
    // These lists have to stay alive until the cards are drawn, because the picture lambdas below
    // capture them by reference. That holds as ruleCard calls its picture before it returns.
    const std::vector<FrameArt> enemies = bystanderFrames();
    const std::vector<FrameArt> prisoners = prisonerFrames();
    const std::vector<FrameArt> statics = staticFrames();
    const std::vector<FrameArt> bombs = bombFrames();
    const std::vector<FrameArt> moth = mothFrames();
    const std::vector<FrameArt> buffs = powerUpFrames();
    // Any page other than 1 gets the second set. The cards are 72 high and start 80 apart, which
    // leaves gaps of 8.
    if (page == 1) {
        ruleCard(
            cr, 20, 52, 440, 72,
            [&](cairo_t* c, double cx, double cy) {
                glow(c, cx, cy, 34, hex(0xfff2b0, 0.6));
                stamp(c, prisoners, "prisonerwalk00", cx, cy, 0.85);
            },
            "Tap the escaped prisoners", "in the spotlight: +1 point, +4 seconds");
        ruleCard(
            cr, 20, 132, 440, 72,
            [&](cairo_t* c, double cx, double cy) {
                stamp(c, enemies, "npc1_idle", cx - 22, cy, 0.7);
                stamp(c, enemies, "npc2_idle", cx, cy + 2, 0.75);
                stamp(c, enemies, "npc5_idle", cx + 22, cy + 6, 0.7);
            },
            "Never tap the passers-by:", "three mistakes and the round is over");
        ruleCard(
            cr, 20, 212, 440, 72,
            [&](cairo_t* c, double cx, double cy) {
                stamp(c, statics, "trashcan_prisoner00", cx - 14, cy, 0.8);
                stamp(c, statics, "manhole_prisoner00", cx + 22, cy + 18, 0.7);
            },
            "Prisoners peek out of trash cans", "and manholes: be quick!");
    } else {
        ruleCard(
            cr, 20, 52, 440, 72,
            [&](cairo_t* c, double cx, double cy) {
                stamp(c, bombs, "bomb00", cx + 4, cy + 6, 1.0);
                stamp(c, bombs, "bombhold04", cx - 8, cy - 18, 0.5);
            },
            "Hold a bomb down until it is", "disarmed, or it blows up a life");
        ruleCard(
            cr, 20, 132, 440, 72,
            [&](cairo_t* c, double cx, double cy) { stamp(c, moth, "moth00", cx, cy, 0.5); },
            "A moth blocks the view:", "tap it ten times to chase it off");
        ruleCard(
            cr, 20, 212, 440, 72,
            [&](cairo_t* c, double cx, double cy) {
                stamp(c, buffs, "clockman_idle", cx - 26, cy + 4, 0.75);
                stamp(c, buffs, "badgeman_idle", cx, cy + 6, 0.75);
                stamp(c, buffs, "markerman_idle", cx + 24, cy + 2, 0.6);
            },
            "Catch the helpers: +10 seconds,", "a life back, or marked prisoners");
    }
}

void optionsPanel(cairo_t* cr) {
    drawPanel(cr, 0, 0, 342, 258, 24);
    // Captions end a little left of each switch (switches start at x 160, 220 and 265 of the
    // screen; the panel's left edge is at x 0, its top at y 15).
    struct Caption {
        std::string text;
        double right, y;
    };
    // Right-aligned text ends at the given x, 10 units before its switch: 150 for the switch at
    // 160, 210 for 220 and 255 for 265. Moving a switch on the screen means moving its caption
    // here.
    for (const Caption& c :
         {Caption{"Music", 150, 40}, Caption{"Sounds", 210, 95}, Caption{"Reminder", 255, 155}}) {
        drawText(cr, c.text, c.right, c.y, bodyText(22, Align::Right));
    }
    TextStyle hint = bodyText(12);
    hint.fill = hex(0xc8d6ff);
    drawText(cr, "a weekly nudge to come back", 150, 185, hint);
}

void optionsBackground(cairo_t* cr) {
    background(cr, 5, 0.55);
    // "Settings" in the free top-right corner of the screen (content (411, 36)).
    drawTitle(cr, "Settings", 438, 60, 38, hex(0xffd23a), 128);
}

void creditsPicture(cairo_t* cr) {
    background(cr, 9, 0.55);
    drawPanel(cr, 76, 46, 360, 270, 24);
    drawTitle(cr, "Zorvane!", 256, 92, 44, hex(0xffd23a));
    const char* lines[] = {"A game by the Zorvane team", "", "Code, artwork and sounds:",
                           "made with our own tools",    "", "Fonts: free fonts under the",
                           "SIL Open Font Licence",      "", "Thanks for playing!"};
    double y = 134;
    for (const char* line : lines) {
        // An entry without characters is not drawn, but y still moves on by 19, which leaves a
        // blank row. The nine entries run from 134 to 286, inside the panel that ends at 316.
        if (*line != '\0') drawText(cr, line, 256, y, bodyText(16));
        y += 19;
    }
}

void gameOverBackground(cairo_t* cr) {
    background(cr, 3, 0.5);
    // Prison searchlights sweeping the sky.
    for (double x : {60.0, 452.0}) {
        cairo_save(cr);
        cairo_translate(cr, x, 384);
        // Positive angles turn clockwise on the screen, so the left beam leans right and the right
        // beam leans left. At 20 degrees a length of 420 still rises about 395, past the top of
        // the 384-high picture.
        cairo_rotate(cr, radians(x < 256 ? 20 : -20));
        polygonPath(cr, {{-6, 0}, {6, 0}, {60, -420}, {-60, -420}});
        // Set while the rotation is in force, the gradient follows the tilted beam and fades from
        // a quarter opaque at the lamp to nothing at the far end.
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, -420);
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.95, 0.75, 0.25);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.95, 0.75, 0);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        cairo_restore(cr);
    }
}

void continueHint(cairo_t* cr) {
    TextStyle t = bodyText(15);
    t.font = Font::Display;
    // The text is centred on the middle of the 139 by 21 picture.
    drawText(cr, "Tap to continue", 69.5, 10.5, t);
}

// A bar-shaped window for the library's bars: a white pill on black, one unit in from the edge.
void barMask(cairo_t* cr, double width, double height) {
    cairo_rectangle(cr, 0, 0, width, height);
    fillOnly(cr, hex(0x000000));
    // The radius is half the pill's height, which makes the ends full half circles: a 120 by 16
    // mask gets a 118 by 14 pill with radius 7.
    roundedRectPath(cr, 1, 1, width - 2, height - 2, (height - 2) / 2);
    fillOnly(cr, hex(0xffffff));
}

// A bitmap mask: its size in content units is its size in pixels, so it has no "-ipad" twin.
void writeMask(OutputTree& out, const std::string& file, int width, int height) {
    Canvas canvas(width, height);
    // The canvas has to be painted before it is written. The sizes are captured by value and widen
    // from int to double for barMask.
    renderPicture(canvas, [=](cairo_t* cr) { barMask(cr, width, height); });
    canvas.writePng(out.file(file));
}

void closeButton(cairo_t* cr) {
    // A radius of 21 around (22, 22) leaves one unit free on each side of the 44 by 44 picture.
    drawRoundButton(cr, 22, 22, 21, red(), closeIcon, false);
}

}  // namespace

void writePictures(OutputTree& out) {
    // Uses the default layout without a wash or vignette, unlike the screens that call background.
    writePicture(out, "assets/ScreenGame/bg.jpg", 512, 384, [](cairo_t* cr) {
        StreetLayout layout;
        drawStreet(cr, layout);
    });
    writePicture(out, "assets/ScreenGame/circlemask.png", 256, 256,
                 [](cairo_t* cr) { discMask(cr, 256, 100, 6); });
    writePicture(out, "assets/ScreenHome/lightmask.png", 256, 256,
                 [](cairo_t* cr) { discMask(cr, 256, 96, 10); });
    writePicture(out, "assets/ScreenTutorial/tutorial1.jpg", 480, 320,
                 [](cairo_t* cr) { tutorialPage(cr, 1); });
    writePicture(out, "assets/ScreenTutorial/tutorial2.jpg", 480, 320,
                 [](cairo_t* cr) { tutorialPage(cr, 2); });
    writePicture(out, "assets/ScreenTutorial/tut_continue.png", 139, 21, continueHint);
    writePicture(out, "assets/ScreenGameOver/go_bg.jpg", 512, 384, gameOverBackground);
    writePicture(out, "assets/ScreenOptions/optionsbg.jpg", 512, 384, optionsBackground);
    writePicture(out, "assets/ScreenOptions/options.png", 342, 258, optionsPanel);
    writePicture(out, "assets/ScreenCredits/credits.jpg", 512, 384, creditsPicture);
    writePicture(out, "src/gvkit/GVAssets/GVClose_button.png", 44, 44, closeButton);
    // The bar masks go through writeMask instead of writePicture, because their pixel size has to
    // equal their content size.
    writeMask(out, "assets/General/mask_life_bar.png", 120, 16);
    writeMask(out, "assets/General/mask_loading_bar.png", 200, 20);
}

}  // namespace art
