#pragma once

#include "platform/display/Text.hpp"

namespace zorvane {

// Draws a text placed by its left edge at full size, or smaller from the same left edge where it
// would run past `right`. Called again whenever the text or what bounds it has changed.
void fitTextLeftOf(platform::Text& text, double right);

}  // namespace zorvane
