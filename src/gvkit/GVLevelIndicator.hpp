#pragma once

#include <memory>

#include "gvkit/LevelIndicator.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;

// Level indicators, loaded by the module path "gvkit.GVLevelIndicator".
class GVLevelIndicator : public Module {
public:
    explicit GVLevelIndicator(std::shared_ptr<GVStyle> style);

    // Options, completed in place: levels [an empty list] of {emptyImage, fullImage} (image
    // descriptors), offset [{x = 0, y = 0}] (the step from one marker to the next; a `width` or
    // `height` in it is the whole span instead), initialLevel [1].
    std::shared_ptr<LevelIndicator> newDiscreteIndicator(const TablePtr& options);

private:
    std::shared_ptr<GVStyle> style_;
    TablePtr defaults_;
};

}  // namespace gv
