#pragma once

#include "gvkit/AccelerometerControl.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes tilt controls. Publishes nothing; the default rectangle is the screen as the screen
// metrics give it when the module loads.
class GVAccelerometerControl : public Module {
public:
    GVAccelerometerControl();

    // The operation `new`. Completes the options in place (absent options count as empty):
    // xMin, xMax, yMin, yMax (screenLeft, screenRight, screenTop, screenBottom), xAcceleration
    // and yAcceleration 1, the four offsets 0, frequency 10 and suportedOrientations
    // {"portrait", "portraitUpsideDown"}. A list of orientations given is taken as it stands.
    AccelerometerControlPtr newAccelerometerControl(const TablePtr& options = nullptr);

private:
    TablePtr defaults_;
    TablePtr defaultOrientations_;
};

}  // namespace gv
