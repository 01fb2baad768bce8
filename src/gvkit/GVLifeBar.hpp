#pragma once

#include <memory>
#include <string>

#include "gvkit/LifeBar.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// Life bars, loaded by the module path "gvkit.GVLifeBar". Loading it publishes the global
// kLifeBarAnimationMove, holding its own name.
class GVLifeBar : public Module {
public:
    GVLifeBar(std::shared_ptr<GVStyle> style, std::shared_ptr<GVTransitionImproved> tweens);

    // `new` is `newLifeBar` here, as `new` is a C++ keyword.
    // Options, completed in place: backgroundImage, foregroundImage (image descriptors centred on
    // the bar), fillImages (the layers' descriptors, at least one), mask [generalResourcesFolder
    // followed by "mask_life_bar"; ".png" is added to a name without an extension], initialValue
    // [0], barValue [0] (what one layer holds), totalValue, x, y [0], fillInset [{left, top,
    // right, bottom = 0}], fillOffset [{x, y = 0}] (where the fill group's centre stands),
    // fillReferencePoint (required), speed [1], orientation [{x = 1, y = 0}], animation
    // [kLifeBarAnimationMove, or a function], transition ["linear"].
    std::shared_ptr<LifeBar> newLifeBar(const TablePtr& options);

    // The same options with the mask [... "mask_loading_bar"] and: totalValue [0], labelStyle
    // [1] (a style id of the "text" section), labelOffset [{x = 0, y = 0}], labelFormat
    // ["%s/%s"] (two text conversions: the value's format, then the total's text),
    // valueLabelFormat ["%d"], totalLabelFormat ["%d"], labelReferencePoint ["center"].
    std::shared_ptr<LabeledLifeBar> newLabeled(const TablePtr& options);

private:
    LifeBar::Parts buildParts(const TablePtr& options, const char* operation);

    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    TablePtr defaults_;
    TablePtr labeledDefaults_;
};

}  // namespace gv
