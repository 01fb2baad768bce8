#pragma once

#include <memory>

#include "gvkit/TimedButton.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// Cool-down buttons, loaded by the module path "gvkit.GVTimedButton".
class GVTimedButton : public Module {
public:
    GVTimedButton(std::shared_ptr<GVStyle> style, std::shared_ptr<GVTransitionImproved> tweens);

    // `new` is `newTimedButton` here, as `new` is a C++ keyword.
    // Options, completed in place: enabledButtonParams and disabledButtonParams (required; the
    // options of the two states for GVStyle's newStateButton), fillImage (required; an image
    // descriptor), fillMask (required; the image file of the bitmap mask over the fill),
    // fillInitialOffsetX [0], fillInitialOffsetY [-50], fillFinalOffsetX [0], fillFinalOffsetY
    // [-50], fillOffsetX, fillOffsetY [0] (where the fill's centre stands), delayTime [1000 ms],
    // orientation [{x = 0, y = -1}] (the signs count: the fill starts one image size back from
    // its initial offset along them and travels forward).
    std::shared_ptr<TimedButton> newTimedButton(const TablePtr& options);

private:
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    TablePtr defaults_;
    TablePtr machineDefinition_;
};

}  // namespace gv
