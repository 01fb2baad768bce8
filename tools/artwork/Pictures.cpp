#include "Pictures.hpp"

namespace art {

void writePictures(artkit::OutputTree&) {}

}  // namespace art
