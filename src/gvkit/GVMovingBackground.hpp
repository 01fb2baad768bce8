#pragma once

#include <memory>

#include "gvkit/MovingBackground.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVUtil;

// Makes endless image strips. Loading it publishes the module as the global GVMovingBackground.
class GVMovingBackground : public Module {
public:
    // Makes the module and publishes it.
    static std::shared_ptr<GVMovingBackground> load(std::shared_ptr<GVUtil> util);
    explicit GVMovingBackground(std::shared_ptr<GVUtil> util);

    // The operation `new`: `images` (a list of image infos, not empty; extended in place),
    // `sense` ({x, y} with exactly one component non-zero; normalised in place) and `velocity`
    // (content units per step along the sense). The strip is on the stage, laid out from the
    // right or bottom screen edge.
    MovingBackgroundPtr newMovingBackground(const TablePtr& options) const;

private:
    std::shared_ptr<GVUtil> util_;
};

}  // namespace gv
