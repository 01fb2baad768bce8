#pragma once

#include <optional>
#include <string>
#include <vector>

#include "artkit/Canvas.hpp"
#include "artkit/OutputTree.hpp"

namespace artkit {

// Where a trimmed frame's stored rectangle lies in its untrimmed picture.
struct Trim {
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

// One frame of an atlas: its name, its stored size in base pixels and how it is drawn. An
// untrimmed frame is drawn in its own box (0, 0)-(width, height); a trimmed one in the coordinates
// of its untrimmed picture, of which only the stored rectangle is kept.
struct FrameArt {
    std::string name;
    int width = 0;
    int height = 0;
    std::optional<Trim> trim;
    Drawing draw;
};

// Packs the frames, renders the base atlas and its "-ipad" twin at exactly twice every number and
// writes both images and both descriptors ("<folder>/<name>.png", "<name>-ipad.png",
// "<name>.json", "<name>-ipad.json"). Frames are numbered in the character-code order of names.
void writeAtlas(OutputTree& out, const std::string& folder, const std::string& name,
                std::vector<FrameArt> frames);

// Renders a single picture at base size and at twice the size ("-ipad" before the extension);
// ".jpg" files are written as JPEG, everything else as PNG.
void writePicture(OutputTree& out, const std::string& file, int width, int height,
                  const Drawing& draw);

}  // namespace artkit
