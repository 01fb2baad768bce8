#pragma once

#include <memory>

#include "gvkit/AnimatedLabel.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// The floating label's constructor.
class GVAnimatedLabel : public Module {
public:
    GVAnimatedLabel(std::shared_ptr<GVStyle> style, std::shared_ptr<GVTransitionImproved> engine);

    // Options, completed in the caller's table: label [""], defaultStyle [1] and shadowStyle
    // [none] (text styles of GVStyle's default sheet), shadowOffset [{x = -1, y = 1}, one table
    // shared by every label built without one], x, y [the screen centre when the module loaded].
    std::shared_ptr<AnimatedLabel> newAnimatedLabel(const TablePtr& options);

private:
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> engine_;
    TablePtr defaults_;
};

}  // namespace gv
