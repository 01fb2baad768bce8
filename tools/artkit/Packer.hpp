#pragma once

#include <vector>

namespace artkit {

struct PackedRect {
    int x = 0;
    int y = 0;
};

struct Packing {
    std::vector<PackedRect> positions;  // in the order of the sizes given
    int width = 0;
    int height = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

// Packs rectangles into one atlas, `padding` pixels apart and from the edges, so that linear
// filtering never bleeds one frame into another. Tries a range of atlas widths and keeps the
// smallest area; the result depends only on the input.
Packing pack(const std::vector<Size>& sizes, int padding);

}  // namespace artkit
