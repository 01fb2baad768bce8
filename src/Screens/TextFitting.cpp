/*
 * Scales a text down to the room left of a limit.
 */
#include "Screens/TextFitting.hpp"

namespace zorvane {

void fitTextLeftOf(platform::Text& text, double right) {
    // Back to full size first, or the bounds would measure an earlier shrink.
    text.setScale(1, 1);
    const auto bounds = text.contentBounds();
    const double room = right - bounds.xMin;
    if (bounds.width() > room && room > 0) {
        const double scale = room / bounds.width();
        text.setScale(scale, scale);
    }
}

}  // namespace zorvane
