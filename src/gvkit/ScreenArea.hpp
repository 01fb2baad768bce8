#pragma once

#include "gvkit/GlobalNumber.hpp"
#include "platform/display/Display.hpp"

namespace gv {

// The visible area in content coordinates, read from the screen-metric globals (the display's
// own metrics stand in while they are not published yet).
struct ScreenArea {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width = 0, height = 0;
    double centerX = 0, centerY = 0;

    static ScreenArea current() {
        const auto& m = platform::display::stage().metrics();
        ScreenArea area;
        area.left = globalNumber("screenLeft", m.screenOriginX);
        area.top = globalNumber("screenTop", m.screenOriginY);
        area.width = globalNumber("screenWidth", m.actualContentWidth);
        area.height = globalNumber("screenHeight", m.actualContentHeight);
        area.right = globalNumber("screenRight", area.left + area.width);
        area.bottom = globalNumber("screenBottom", area.top + area.height);
        area.centerX = globalNumber("centerX", m.contentCenterX());
        area.centerY = globalNumber("centerY", m.contentCenterY());
        return area;
    }
};

}  // namespace gv
