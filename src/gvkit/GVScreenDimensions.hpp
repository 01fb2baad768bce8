#pragma once

#include "platform/core/Module.hpp"

namespace gv {

// The visible part of the content coordinates, computed once when the module loads and published
// as the globals centerX, centerY, screenX, screenY, screenWidth, screenHeight, screenLeft,
// screenRight, screenTop and screenBottom. The display's declared content size is kept in
// GV.old.display ({contentWidth, contentHeight}); from then on the display reports the visible size
// as its content size. On a "Kindle Fire" the bottom edge is 10 units higher and the centre 5.
class GVScreenDimensions : public Module {
public:
    static constexpr const char* kKindleFire = "Kindle Fire";
    static constexpr double kKindleFireMargin = 10;

    GVScreenDimensions();
};

}  // namespace gv
