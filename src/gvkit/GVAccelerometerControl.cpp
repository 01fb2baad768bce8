#include "gvkit/GVAccelerometerControl.hpp"

#include "gvkit/GVTable.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {
constexpr const char* kOrientations = "suportedOrientations";
}

GVAccelerometerControl::GVAccelerometerControl() {
    const auto& m = platform::display::stage().metrics();
    const double left = globalNumber("screenLeft", m.screenOriginX);
    const double top = globalNumber("screenTop", m.screenOriginY);
    defaults_ = Table::of({
        {"xMin", left},
        {"xMax", globalNumber("screenRight", left + m.actualContentWidth)},
        {"yMin", top},
        {"yMax", globalNumber("screenBottom", top + m.actualContentHeight)},
        {"xAcceleration", 1},
        {"yAcceleration", 1},
        {"xGravityOffset", 0},
        {"yGravityOffset", 0},
        {"xInstantOffset", 0},
        {"yInstantOffset", 0},
        {"frequency", 10},
    });
    defaultOrientations_ = Table::list({"portrait", "portraitUpsideDown"});
}

AccelerometerControlPtr GVAccelerometerControl::newAccelerometerControl(const TablePtr& options) {
    const auto completed = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    // A given list of orientations is taken as it stands, not completed element by element from
    // the default list: {} stays empty (and is refused), {"landscapeLeft"} does not gain
    // "portraitUpsideDown".
    if (completed->get(kOrientations).isNil()) completed->set(kOrientations, defaultOrientations_);
    return AccelerometerControl::create(completed);
}

}  // namespace gv
