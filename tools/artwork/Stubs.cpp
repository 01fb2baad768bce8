/*
 * Returns empty frame lists; link it instead of Statics.cpp, not with it.
 */
#include "Frames.hpp"
namespace art {

std::vector<FrameArt> staticFrames() { return {}; }
std::vector<FrameArt> mothFrames() { return {}; }
}
