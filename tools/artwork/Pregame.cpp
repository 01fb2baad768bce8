/*
 * Builds the atlas frames of the screen shown before a round: item cards, mode cards, buttons,
 * counters and switches. The cards reuse the figures and tools drawn elsewhere, scaled down, and
 * finish with caption, which adds a title at the top and text at the bottom. pregameFrames pairs
 * each drawing with its name and size. The cards work out their centre from their own width value,
 * so that value has to equal the width given to the frame.
 */
#include <cmath>

#include "Frames.hpp"
#include "Ui.hpp"

namespace art {

using namespace artkit;

namespace {

void caption(cairo_t* cr, const std::string& title, double w, const std::vector<std::string>& lines,
             double bottom) {
    drawTitle(cr, title, w / 2, 14, 20, hex(0xffd23a), w - 6);
    TextStyle t;
    t.font = Font::Rounded;
    t.size = 11.5;
    t.fill = hex(0xffffff);
    t.maxWidth = w - 6;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are counted up from the bottom, 13 units apart, so the last one sits exactly at
        // bottom. Two lines with bottom 138 land at 125 and 138; adding a third would start the
        // text at 112, closer to the picture.
        drawText(cr, lines[i], w / 2, bottom - 13.0 * static_cast<double>(lines.size() - 1 - i), t);
    }
}

void itemMarker(cairo_t* cr) {
    const double w = 129;
    glow(cr, 64, 70, 44, hex(0xf7f04a, 0.35));
    drawHuman(cr, prisoner(), standing(Expression::Surprised), 58, 106, 0.62);
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 90);
    cairo_curve_to(cr, 40, 60, 80, 58, 96, 86);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The stroke is translucent and comes after the prisoner, so the figure shows through the
    // marker's colour.
    strokeOnly(cr, hex(0xf7e84a, 0.7), 7);
    drawMarkerPen(cr, 100, 60, 50, 15, 35, false);
    caption(cr, "Marker", w, {"Mark every prisoner", "for 10 seconds"}, 138);
}

void itemDisarmer(cairo_t* cr) {
    const double w = 150;
    drawRoundBomb(cr, 58, 86, 22);
    drawWireCutters(cr, 98, 74, 54, 35);
    polygonPath(cr, {{112, 38}, {100, 58}, {110, 58}, {98, 80}, {124, 52}, {114, 52}, {124, 38}});
    fillStroke(cr, hex(0xff8a1f), ink(), 1.5);
    caption(cr, "Disarmer", w, {"Bombs are disarmed", "in a flash"}, 146);
}

void itemZapper(cairo_t* cr) {
    const double w = 88;
    cairo_save(cr);
    cairo_translate(cr, 44, 78);
    cairo_scale(cr, 0.42, 0.42);
    // Applied to the points first, this moves (86, 96) of the zapper's drawing to the origin; it
    // is then shrunk to 42 percent and placed at (44, 78).
    cairo_translate(cr, -86, -96);
    // A small copy of the switched-on zapper.
    for (const FrameArt& f : zapperFrames()) {
        // Picks the frame by name, so if that name changes the card simply shows no zapper.
        if (f.name == "buzapper_01") f.draw(cr);
    }
    cairo_restore(cr);
    // Drawn after the restore, so its position and scale are in card units and not shrunk a second
    // time.
    drawMothShape(cr, 62, 108, 0.22, 1, true);
    caption(cr, "Zapper", w, {"No more", "moths"}, 138);
}

void itemMode(cairo_t* cr, double w, const std::string& title, int mode,
              const std::vector<std::string>& lines) {
    const double cx = w / 2, cy = 72;
    if (mode == 0) {
        ellipse(cr, cx, cy, 40, 40, hex(0x0c1030), 2);
        glow(cr, cx - 8, cy + 2, 30, hex(0xfff2b0, 0.8));
        drawHuman(cr, prisoner(), walking(1, Expression::Sneaky), cx - 6, cy + 26, 0.5);
        drawTitle(cr, "60s", cx + 24, cy - 28, 18, hex(0xffffff));
    } else if (mode == 1) {
        ellipse(cr, cx, cy, 40, 40, hex(0x7ec8f0), 2);
        starPath(cr, cx + 10, cy - 12, 20, 13, 12, 0);
        fillStroke(cr, hex(0xffd23a), ink(), 1.6);
        ellipse(cr, cx + 10, cy - 12, 11, 11, hex(0xffe680), 1.4);
        drawHuman(cr, prisoner(), walking(0, Expression::Sneaky), cx - 14, cy + 30, 0.45);
    } else {
        // Any mode other than 0 or 1 ends up here. The two ellipses are 13 wide to each side and
        // centred 13 left and right of cx, so they touch at cx and form a lying figure eight.
        ellipse(cr, cx, cy, 40, 40, hex(0x3a2a6a), 2);
        for (double side : {-1.0, 1.0}) {
            ellipsePath(cr, cx + side * 13, cy, 13, 9);
            rimmedStroke(cr, hex(0xffd23a), 4.5, 7.5);
        }
    }
    caption(cr, title, w, lines, 140);
}

void panel(cairo_t* cr) {
    drawPanel(cr, 0, 0, 244, 256, 22);
    roundedRectPath(cr, 20, 44, 204, 150, 14);
    fillOnly(cr, hex(0x000000, 0.25));
}

void coinBuy(cairo_t* cr, bool pressed) {
    ButtonLook l;
    l.body = hex(0xe9a91a);
    l.radius = 16;
    drawButton(cr, 0, 0, 110, 58, l, pressed);
    // The coin is painted over the button, so it has to be moved separately: it sits 4 units lower
    // when pressed.
    drawCoin(cr, 26, pressed ? 28 : 24, 14);
}

void coinsHolder(cairo_t* cr) {
    roundedRect(cr, 10, 5, 63, 24, 12, hex(0x141c44, 0.85), 2);
    drawCoin(cr, 15, 17, 13);
}

void checkbox(cairo_t* cr, bool ticked) {
    roundedRect(cr, 8, 8, 47, 43, 10, ticked ? green() : hex(0xf2f4f8), 2.6);
    roundedRectPath(cr, 12, 11, 39, 12, 6);
    fillOnly(cr, hex(0xffffff, 0.35));
    if (ticked) {
        cairo_new_path(cr);
        cairo_move_to(cr, 19, 29);
        cairo_line_to(cr, 29, 40);
        cairo_line_to(cr, 50, 12);
        // The tick is stroked last, over the box and its highlight. Its long arm ends at (50, 12),
        // within the box that spans 8 to 55 across.
        rimmedStroke(cr, hex(0xffffff), 6, 10);
    }
}

ButtonLook smallButton(const Colour& body, const std::string& label, double size) {
    ButtonLook l;
    l.body = body;
    l.label = label;
    l.labelSize = size;
    l.radius = 12;
    return l;
}

}  // namespace

std::vector<FrameArt> pregameFrames() {
    std::vector<FrameArt> frames;
    addBackButtonPair(frames);
    // One function draws both states from its pressed flag, and its button size of 110 by 58 has
    // to match the size given here.
    addPressablePair(frames, "button_coinbuy_up", "button_coinbuy_down", 110, 58, coinBuy);
    addButtonPair(frames, "button_howto", "button_howto_down", 77, 38,
                  smallButton(blue(), "How to", 18));
    addButtonPair(frames, "button_play_up", "button_play_down", 87, 43,
                  smallButton(green(), "Play", 24));
    frames.push_back(frame("coins", 75, 34, coinsHolder));
    frames.push_back(frame("counter_bombdisarmer", 19, 42,
                           [](cairo_t* cr) { drawWireCutters(cr, 9.5, 20, 38, 25); }));
    frames.push_back(frame("counter_marker", 12, 43,
                           [](cairo_t* cr) { drawMarkerPen(cr, 6, 24, 30, 10, 0, true); }));
    frames.push_back(frame("item_daytime", 112, 150, [](cairo_t* cr) {
        // The width appears twice, for the frame and for centring its contents; changing only one
        // would push the picture and caption off centre.
        itemMode(cr, 112, "Daytime", 1, {"No spotlight:", "they walk in and out"});
    }));
    frames.push_back(frame("item_disarmer", 150, 158, itemDisarmer));
    frames.push_back(frame("item_endless", 145, 152, [](cairo_t* cr) {
        itemMode(cr, 145, "Endless", 2, {"No clock: play on", "until 3 mistakes"});
    }));
    frames.push_back(frame("item_marker", 129, 150, itemMarker));
    frames.push_back(frame("item_normal", 140, 150, [](cairo_t* cr) {
        itemMode(cr, 140, "Normal", 0, {"Catch them in the", "light before time's up"});
    }));
    frames.push_back(frame("item_zapper", 88, 149, itemZapper));
    frames.push_back(frame("itempanel", 244, 256, panel));
    frames.push_back(frame("toggle_off", 63, 57, [](cairo_t* cr) { checkbox(cr, false); }));
    frames.push_back(frame("toggle_on", 63, 57, [](cairo_t* cr) { checkbox(cr, true); }));
    return frames;
}

}  // namespace art
