#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "artkit/Draw.hpp"
#include "artkit/Text.hpp"

// The look of every button and panel: a rounded body with a raised lower edge and a label drawn
// in; the pressed picture sits lower with the edge pushed in and darker colours.
namespace art {

using Icon = std::function<void(cairo_t*, double cx, double cy, double size)>;

struct ButtonLook {
    artkit::Colour body;
    std::string label;
    double labelSize = 22;
    Icon icon;           // drawn left of the label, or alone when the label is empty
    double radius = -1;  // -1: half the height (a pill)
    artkit::Colour labelColour{1, 1, 1, 1};
};

void drawButton(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look,
                bool pressed);

// A round button (pause, close, back arrow), pressed or not.
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, const artkit::Colour& body,
                     const Icon& icon, bool pressed);

// A dark translucent panel with a light rim.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, double radius);

// Big title letters with a thick outline and a drop shadow.
void drawTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size,
               const artkit::Colour& fill, double maxWidth = 0);

// Icons.
void arrowIcon(cairo_t* cr, double cx, double cy, double size);  // pointing left
void pauseIcon(cairo_t* cr, double cx, double cy, double size);
void playIcon(cairo_t* cr, double cx, double cy, double size);
void shareIcon(cairo_t* cr, double cx, double cy, double size);
void gearIcon(cairo_t* cr, double cx, double cy, double size);
void closeIcon(cairo_t* cr, double cx, double cy, double size);
void restartIcon(cairo_t* cr, double cx, double cy, double size);
void homeIcon(cairo_t* cr, double cx, double cy, double size);

// Common colours of the buttons.
artkit::Colour green();
artkit::Colour orange();
artkit::Colour red();
artkit::Colour blue();
artkit::Colour purple();
artkit::Colour grey();

}  // namespace art
