#pragma once

#include <cairo.h>

#include <string>

#include "artkit/Colour.hpp"

namespace artkit {

// The two game fonts, loaded from assets/fonts so the artwork letters match the game's texts.
enum class Font { Display, Rounded };  // cartonsix.ttf, cartwheel.ttf

enum class Align { Left, Centre, Right };

struct TextStyle {
    Font font = Font::Display;
    double size = 20;
    Colour fill{1, 1, 1, 1};
    Colour outline{0, 0, 0, 0};  // transparent: no outline
    double outlineWidth = 0;
    Align align = Align::Centre;
    double maxWidth = 0;  // > 0: the size shrinks until the text fits
    Colour shadow{0, 0, 0, 0};
    double shadowOffset = 0;
};

// Draws `text` with its baseline centre (or left/right end) at x and its visual middle at y.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);

// The advance width of `text` at the style's size (before any shrinking).
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

// Releases the font faces (the generators call it once at the end, so leak checks stay quiet).
void releaseFonts();

}  // namespace artkit
