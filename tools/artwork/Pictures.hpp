#pragma once

#include "artkit/OutputTree.hpp"

namespace art {

// The single pictures (backgrounds, masks, tutorial pages, panels) and the library's images.
void writePictures(artkit::OutputTree& out);

}  // namespace art
