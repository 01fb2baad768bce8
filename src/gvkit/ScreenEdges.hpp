#pragma once

#include "gvkit/GlobalNumber.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

// The visible area in content coordinates.
struct ScreenEdges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The screen metric globals as GVScreenDimensions publishes them (screenLeft, screenTop,
// screenRight, screenBottom), each read now; the stage's letterbox stands in for an absent one.
inline ScreenEdges screenEdges() {
    const auto& m = platform::Runtime::current().service<platform::Stage>().metrics();
    return ScreenEdges{
        globalNumber("screenLeft", m.screenOriginX),
        globalNumber("screenTop", m.screenOriginY),
        globalNumber("screenRight", m.screenOriginX + m.actualContentWidth),
        globalNumber("screenBottom", m.screenOriginY + m.actualContentHeight),
    };
}

}  // namespace gv
