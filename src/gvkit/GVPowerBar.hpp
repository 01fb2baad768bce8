#pragma once

#include <memory>

#include "gvkit/PowerBar.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// Power bars, loaded by the module path "gvkit.GVPowerBar".
class GVPowerBar : public Module {
public:
    GVPowerBar(std::shared_ptr<GVStyle> style, std::shared_ptr<GVTransitionImproved> tweens);

    // `new` is `newPowerBar` here, as `new` is a C++ keyword.
    // Options, completed in place: backgroundImage and markerImage (image descriptors, both
    // required), markerInsetLeft, markerInsetTop,
    // markerInsetRight, markerInsetBottom [0] (they move the ends of the marker's travel), speed
    // [0.25 units per ms, above 0], animationTimes [10] (sweeps per start), orientation [{x = 0,
    // y = 1}] (the signs count: by default the marker runs from the top of the bar to its
    // bottom).
    std::shared_ptr<PowerBar> newPowerBar(const TablePtr& options);

private:
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    TablePtr defaults_;
};

}  // namespace gv
