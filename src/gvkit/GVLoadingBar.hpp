#pragma once

#include <memory>

#include "gvkit/LoadingBar.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// Loading bars, loaded by the module path "gvkit.GVLoadingBar". Loading it publishes the globals
// kLoadingBarAnimationMove and kLoadingBarAnimationScale, each holding its own name.
class GVLoadingBar : public Module {
public:
    GVLoadingBar(std::shared_ptr<GVStyle> style, std::shared_ptr<GVTransitionImproved> tweens);

    // `new` is `newLoadingBar` here, as `new` is a C++ keyword.
    // Options, completed in place: initialValue [0], maxValue [100], minValue [0], x, y
    // [centerX, screenTop when the module loaded], fillOffsetX, fillOffsetY [0] (where the fill
    // group's centre stands), fillInsetLeft, fillInsetTop, fillInsetRight, fillInsetBottom [0],
    // backgroundImage and foregroundImage (image descriptors centred on the bar), fillImages
    // (required: a list of {image = a descriptor, speed = a factor}), mask (an image file; without
    // one the fill is not clipped), fillReferencePoint (required: the reference point of every
    // fill image), speed [1], orientation [{x = 1, y = 0}] (the signs count: the direction in
    // which the fill grows), animation [kLoadingBarAnimationMove; or kLoadingBarAnimationScale
    // or a function], transition ["linear"].
    std::shared_ptr<LoadingBar> newLoadingBar(const TablePtr& options);

private:
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    TablePtr defaults_;
};

}  // namespace gv
