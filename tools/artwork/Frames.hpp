#pragma once

#include <string>
#include <vector>

#include "Figure.hpp"
#include "Ui.hpp"
#include "artkit/Atlas.hpp"
#include "artkit/Text.hpp"

// The frames of every atlas, one function per family of artwork.
namespace art {

using artkit::FrameArt;

FrameArt frame(std::string name, int width, int height, artkit::Drawing draw);
FrameArt trimmedFrame(std::string name, int width, int height, artkit::Trim trim,
                      artkit::Drawing draw);

// The frames of several families in one list, for an atlas that holds them all.
template <typename... Lists>
std::vector<FrameArt> joined(Lists&&... lists) {
    std::vector<FrameArt> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// A picture in its released and pressed states, as the frames `up` and `down` of w x h.
using PressableDrawing = std::function<void(cairo_t*, bool pressed)>;
void addPressablePair(std::vector<FrameArt>& frames, const std::string& up, const std::string& down,
                      int w, int h, const PressableDrawing& draw);
// A w x h button of the given look, as the frames `up` and `down`.
void addButtonPair(std::vector<FrameArt>& frames, const std::string& up, const std::string& down,
                   int w, int h, const ButtonLook& look);
// "button_back_up" and "button_back_down" (62 x 45), shared by the menu screens.
void addBackButtonPair(std::vector<FrameArt>& frames);

// Draws a human standing on the bottom of a w x h frame, scaled so that `rigHeight` rig units
// fill the frame's height; `shift` moves the feet sideways from the centre (base pixels).
Joints figureInFrame(cairo_t* cr, const Human& human, const Pose& pose, double w, double h,
                     double rigHeight, double shift = 0);

// Red marks of annoyance beside a head, and a speech-bubble exclamation.
void angerMark(cairo_t* cr, double x, double y, double size);
void exclamation(cairo_t* cr, double x, double y, double size, const artkit::Colour& colour);
void sparkle(cairo_t* cr, double x, double y, double size, const artkit::Colour& colour);

// The escaped prisoner's look, shared by every picture that shows one.
Human prisoner();

std::vector<FrameArt> prisonerFrames();   // prisoneridle ... prisonerfly
std::vector<FrameArt> bystanderFrames();  // npc1 .. npc7, four frames each
std::vector<FrameArt> catFrames();        // npc5
std::vector<FrameArt> dogFrames();        // npc6
std::vector<FrameArt> staticFrames();     // trash can, manhole, the mark
std::vector<FrameArt> mothFrames();
std::vector<FrameArt> bombFrames();
std::vector<FrameArt> powerUpFrames();
std::vector<FrameArt> zapperFrames();
std::vector<FrameArt> hudFrames();
std::vector<FrameArt> pauseFrames();
std::vector<FrameArt> gameOverFrames();
std::vector<FrameArt> endOfPlayFrames();
std::vector<FrameArt> homeFrames();
std::vector<FrameArt> optionsFrames();
std::vector<FrameArt> creditsFrames();
std::vector<FrameArt> pregameFrames();

// Pieces drawn in more than one place.
void drawCatHead(cairo_t* cr, double cx, double cy, double r, bool hissing);
void drawMothShape(cairo_t* cr, double cx, double cy, double scale, int wingPhase, bool dead);
void drawRoundBomb(cairo_t* cr, double cx, double cy, double r);
void drawClockFace(cairo_t* cr, double cx, double cy, double r, double fraction);
void drawMarkerPen(cairo_t* cr, double x, double y, double length, double width, double degrees,
                   bool capped);
void drawWireCutters(cairo_t* cr, double cx, double cy, double size, double openDegrees);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawBadge(cairo_t* cr, double cx, double cy, double r);

}  // namespace art
