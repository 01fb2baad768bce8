#pragma once

#include <cairo.h>

#include <vector>

#include "artkit/Colour.hpp"

// Cartoon drawing helpers over cairo: filled shapes with a dark outline, limbs, bursts, stripes.
namespace artkit {

struct Point {
    double x = 0;
    double y = 0;
};

// The common outline colour of every drawing: a deep night blue, never pure black.
Colour ink();

void setColour(cairo_t* cr, const Colour& colour);

// Paths (nothing is painted).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDegrees = -90);

// Fills the current path and strokes it with `line`; the path is consumed.
void fillStroke(cairo_t* cr, const Colour& fill, const Colour& line, double lineWidth);
// Fills the current path only; the path is consumed.
void fillOnly(cairo_t* cr, const Colour& fill);
// Strokes the current path only; the path is consumed.
void strokeOnly(cairo_t* cr, const Colour& colour, double width);
// Strokes the current path `width` wide in `colour` over a `rimWidth` wide stroke in `rim`, with
// round caps and joins (a rope, a wire, a tick with its outline); the path is consumed.
void rimmedStroke(cairo_t* cr, const Colour& colour, double width, double rimWidth,
                  const Colour& rim = ink());
// Fills the current path with a vertical gradient from `top` to `bottom` between y0 and y1.
void fillVertical(cairo_t* cr, const Colour& top, const Colour& bottom, double y0, double y1);

// Shapes painted with the ink outline.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Colour& fill,
             double lineWidth);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Colour& fill, double lineWidth);
// A thick rounded stroke from a to b (a limb, a rope, a stick) with an ink rim.
void limb(cairo_t* cr, Point a, Point b, double width, const Colour& fill, double lineWidth);
// A smooth limb through a middle point (an elbow or a knee).
void bentLimb(cairo_t* cr, Point a, Point mid, Point b, double width, const Colour& fill,
              double lineWidth);
// A plain stroked line in the given colour with round caps.
void line(cairo_t* cr, Point a, Point b, double width, const Colour& colour);

// Clips to the current path (consumed) and paints horizontal bands of height `band`, alternating
// the two colours from y0 on.
void stripesInPath(cairo_t* cr, const Colour& first, const Colour& second, double y0, double y1,
                   double band);

// Radial glow: `colour` at the centre fading to transparent at `radius`.
void glow(cairo_t* cr, double cx, double cy, double radius, const Colour& colour);

// Short motion or emphasis strokes radiating around a centre.
void rays(cairo_t* cr, double cx, double cy, double inner, double outer, int count,
          double startDegrees, double spanDegrees, double width, const Colour& colour);

// Degrees to radians.
double radians(double degrees);
// The point at `length` from `from` in direction `degrees` (0 = down, positive turns towards -x,
// which is "forward" for figures that face left).
Point along(Point from, double degrees, double length);

}  // namespace artkit
