/*
 * Paints a night street from a StreetLayout, back to front: sky, house fronts, pavement with an
 * optional road, then lamps. A single Dice seeded from the layout is passed by reference through
 * sky, houses and house, so the same layout gives the same picture. Adding, removing or reordering
 * a draw changes all the random scenery that follows it. Pavement and lamps use no random numbers.
 * vignette stands apart and darkens a finished picture.
 */
#include "Street.hpp"

#include <cmath>
#include <vector>

#include "artkit/Draw.hpp"

namespace art {

using namespace artkit;

double Dice::real() {
    // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. The shift
    // drops the low 8 bits, the least random ones in such a generator, and the other 24 are
    // divided by 2 to the 24th, so the result stays below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 16777216.0;
}

namespace {

void sky(cairo_t* cr, const StreetLayout& l, Dice& dice) {
    cairo_rectangle(cr, 0, 0, l.width, l.houseBottom);
    fillVertical(cr, hex(0x080c26), hex(0x1e2d66), 0, l.houseBottom);
    // A star takes three draws, for x, y and opacity, so 120 numbers are used up before the first
    // house. Another star count would change the houses too.
    for (int i = 0; i < 40; ++i) {
        const double x = dice.between(0, l.width);
        const double y = dice.between(0, l.houseBottom * 0.6);
        ellipsePath(cr, x, y, 0.8, 0.8);
        fillOnly(cr, hex(0xffffff, dice.between(0.4, 0.9)));
    }
    glow(cr, l.width * 0.82, 26, 36, hex(0xfff6c8, 0.35));
    ellipse(cr, l.width * 0.82, 26, 14, 14, hex(0xfff3c4), 0.01);
    // A disc in a sky colour, shifted right and up, covers part of the moon and leaves a crescent.
    ellipsePath(cr, l.width * 0.82 + 6, 22, 12, 12);
    fillOnly(cr, hex(0x1a2656, 0.9));
}

void house(cairo_t* cr, double x, double w, double top, double bottom, const Colour& wall,
           Dice& dice) {
    // The wall reaches 4 units below the pavement line; the pavement is painted later and hides
    // its lower end.
    roundedRect(cr, x, top, w, bottom - top + 4, 2, wall, 2);
    // Roof edge and chimney.
    roundedRect(cr, x - 3, top - 5, w + 6, 7, 2, wall.shaded(0.6), 1.6);
    // The draw is made whether or not a chimney appears, so the windows' numbers don't depend on
    // the outcome.
    if (dice.real() < 0.6) roundedRect(cr, x + w * 0.7, top - 16, 10, 12, 1, wall.shaded(0.7), 1.4);
    // Windows: lit ones warm, the others dark glass.
    const int columns = std::max(2, static_cast<int>(w / 28));
    // Columns share the width evenly: a house 62 wide gets 2 of 31, one 104 wide gets 3 of about
    // 34.7. A window takes 56% of its column with 22% left on both sides.
    const double cell = w / columns;
    // Rows stop before they reach the door zone, the lowest 26 units. With top 30 and bottom 125,
    // rows start at 40 and 70; one at 100 would need 122 to be below 99.
    for (double y = top + 10; y + 22 < bottom - 26; y += 30) {
        for (int c = 0; c < columns; ++c) {
            const double wx = x + c * cell + cell * 0.22;
            const bool lit = dice.real() < 0.45;
            roundedRect(cr, wx, y, cell * 0.56, 20, 2, lit ? hex(0xffd27a) : hex(0x1b2450), 1.4);
            if (lit) glow(cr, wx + cell * 0.28, y + 10, 18, hex(0xffc060, 0.25));
            line(cr, {wx + cell * 0.28, y}, {wx + cell * 0.28, y + 20}, 1.2, ink());
            line(cr, {wx, y + 10}, {wx + cell * 0.56, y + 10}, 1.2, ink());
        }
    }
    // A door at the foot of the house.
    const double dx = x + w * dice.between(0.2, 0.6);
    roundedRect(cr, dx, bottom - 26, 16, 27, 3, wall.shaded(0.45), 1.6);
    ellipse(cr, dx + 12, bottom - 13, 1.3, 1.3, hex(0xf3c63b), 0.5);
}

void houses(cairo_t* cr, const StreetLayout& l, Dice& dice) {
    const Colour walls[] = {hex(0x3b3f78), hex(0x5a3a6a), hex(0x2f5468),
                            hex(0x6a4a3a), hex(0x47406e), hex(0x365a52)};
    // Starts off the left edge and goes on until x passes the width, so cut-off houses fill both
    // ends.
    double x = -10;
    int i = 0;
    while (x < l.width) {
        const double w = dice.between(62, 104);
        const double top = dice.between(l.houseBottom * 0.18, l.houseBottom * 0.4);
        house(cr, x, w, top, l.houseBottom, walls[i % 6].shaded(dice.between(0.8, 1.0)), dice);
        // Neighbours may overlap by up to 2 or leave a gap of up to 3. As a house is at least 62
        // wide, x always grows and the loop ends.
        x += w + dice.between(-2, 3);
        ++i;
    }
}

void pavement(cairo_t* cr, const StreetLayout& l) {
    // With the kerb at or beyond the bottom edge, the pavement fills the rest of the picture and
    // the road block below is skipped.
    const double bottom = std::min(l.kerb, l.height);
    cairo_rectangle(cr, 0, l.houseBottom, l.width, bottom - l.houseBottom);
    fillVertical(cr, hex(0x3a4468), hex(0x4a5578), l.houseBottom, bottom);
    // Paving slabs: rows growing taller towards the viewer.
    double y = l.houseBottom;
    double rowH = 12;
    int row = 0;
    while (y < bottom) {
        line(cr, {0, y}, {l.width, y}, 1.2, hex(0x262d4a, 0.8));
        const double slab = rowH * 2.6;
        // Odd rows start half a slab in, so the joints are staggered: the second row is 13.44
        // high, its slabs 34.9 wide, and its first joint is at about 17.5.
        for (double x = (row % 2) * slab / 2; x < l.width; x += slab) {
            line(cr, {x, y}, {x, std::min(y + rowH, bottom)}, 1.0, hex(0x262d4a, 0.7));
        }
        y += rowH;
        rowH *= 1.12;
        ++row;
    }
    line(cr, {0, l.houseBottom + 1}, {l.width, l.houseBottom + 1}, 3, hex(0x1a1f38));
    if (l.kerb < l.height) {
        cairo_rectangle(cr, 0, l.kerb, l.width, l.height - l.kerb);
        fillVertical(cr, hex(0x262a3c), hex(0x1c2030), l.kerb, l.height);
        cairo_rectangle(cr, 0, l.kerb, l.width, 6);
        fillOnly(cr, hex(0x6a7390));
        for (double x = 20; x < l.width; x += 70) {
            cairo_rectangle(cr, x, l.kerb + (l.height - l.kerb) * 0.55, 36, 4);
            fillOnly(cr, hex(0xe8e2c0, 0.7));
        }
    }
}

void lamp(cairo_t* cr, double x, double baseY, double height) {
    const double top = baseY - height;
    glow(cr, x - 10, top + 6, height * 0.75, hex(0xffd27a, 0.3));
    // A pool of light on the ground.
    cairo_save(cr);
    cairo_translate(cr, x - 8, baseY);
    // Squashes the round glow into a flat pool around the lamp's foot. The translation must come
    // first, and the restore keeps the post from being squashed too.
    cairo_scale(cr, 1.0, 0.3);
    glow(cr, 0, 0, height * 0.6, hex(0xffd27a, 0.35));
    cairo_restore(cr);
    limb(cr, {x, baseY}, {x, top + 4}, 4, hex(0x23283c), 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, x, top + 6);
    cairo_curve_to(cr, x, top - 6, x - 14, top - 6, x - 16, top + 2);
    rimmedStroke(cr, hex(0x23283c), 3, 5);
    polygonPath(cr, {{x - 22, top + 2}, {x - 10, top + 2}, {x - 12, top + 12}, {x - 20, top + 12}});
    fillStroke(cr, hex(0xffe7a0), ink(), 1.4);
    roundedRect(cr, x - 6, baseY - 4, 12, 5, 2, hex(0x23283c), 1.2);
}

}  // namespace

void drawStreet(cairo_t* cr, const StreetLayout& l) {
    Dice dice(l.seed);
    sky(cr, l, dice);
    houses(cr, l, dice);
    pavement(cr, l);
    for (int i = 0; i < l.lamps; ++i) {
        // Puts a lamp near the middle of its equal share of the width: 76, 204, 332 and 460 for 4
        // lamps on 512. With no lamps the loop, and so the division, doesn't run.
        const double x = l.width * (i + 0.5) / l.lamps + 12;
        lamp(cr, x, l.houseBottom + 14, l.houseBottom * 0.75);
    }
}

void vignette(cairo_t* cr, double w, double h, double strength) {
    // Clear inside the small circle, then darker up to the large one. For 512 x 384 the radii are
    // 115.2 and 384, and a corner, 320 from the centre, gets about 76% of strength.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.3,
                                                           w / 2, h / 2, std::max(w, h) * 0.75);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 0, 0, 0.05, 0);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 0, 0, 0.05, strength);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up just the one from creation.
    cairo_pattern_destroy(pattern);
}

}  // namespace art
