#pragma once

#include <memory>

#include "gvkit/Parallax.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVGridController;

// Makes parallax stacks of tile-grid layers.
class GVParallax : public Module {
public:
    explicit GVParallax(std::shared_ptr<GVGridController> grids);

    // The operation `new`. `layers` (required) lists the layer options, which also carry each
    // layer's grid options; the options are completed in place with velocity 1 and orientation
    // {x = -1, y = 0} (one direction table shared by every parallax built without one). The
    // parallax is on the stage.
    ParallaxPtr newParallax(const TablePtr& options) const;

private:
    std::shared_ptr<GVGridController> grids_;
    TablePtr defaults_;
};

}  // namespace gv
