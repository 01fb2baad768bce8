/*
 * Builds a floating label from a styled text and an optional shadow. The options are completed
 * from defaults fixed at load time, the texts are made by the style module, and AnimatedLabel
 * receives both together with the transition engine.
 */
#include "gvkit/GVAnimatedLabel.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

GVAnimatedLabel::GVAnimatedLabel(std::shared_ptr<GVStyle> style,
                                 std::shared_ptr<GVTransitionImproved> engine)
    : style_(std::move(style)), engine_(std::move(engine)) {
    // Each label is built with both modules, so their absence is reported here rather than at the
    // first label.
    check(style_ && engine_, "GVAnimatedLabel", "load",
          "GVStyle and GVTransitionImproved must load first");
    const auto& metrics = platform::display::stage().metrics();
    defaults_ = Table::of({{"label", ""},
                           {"defaultStyle", 1},
                           {"shadowOffset", Table::of({{"x", -1}, {"y", 1}})},
                           {"x", globalNumber("centerX", metrics.contentCenterX())},
                           {"y", globalNumber("centerY", metrics.contentCenterY())}});
}

std::shared_ptr<AnimatedLabel> GVAnimatedLabel::newAnimatedLabel(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_);
    // The text sits at the label's origin, and the default shadow at (-1, 1) from it; the label's
    // own position is set afterwards.
    auto text = style_->newText(Table::of(
        {{"style", o->get("defaultStyle")}, {"label", o->get("label")}, {"x", 0}, {"y", 0}}));
    platform::DisplayObjectPtr shadow;
    // shadowStyle has no default, so a shadow is made just when the caller names one.
    if (o->has("shadowStyle")) {
        const auto offset = o->table("shadowOffset");
        shadow = style_->newText(Table::of({{"style", o->get("shadowStyle")},
                                            {"label", o->get("label")},
                                            {"x", offset ? offset->numberOr("x", 0) : 0},
                                            {"y", offset ? offset->numberOr("y", 0) : 0}}));
    }
    auto label = AnimatedLabel::create(engine_, std::move(text), std::move(shadow));
    platform::display::stageGroup()->insert(label);
    // Set before the position so that x and y place the label's centre.
    label->setReferencePoint(platform::ReferencePoint::Center);
    label->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    return label;
}

}  // namespace gv
