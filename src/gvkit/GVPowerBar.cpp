#include "gvkit/GVPowerBar.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVPowerBar";
constexpr const char* kNew = "new";

// The ends of the travel along one axis, around the background's position: from the near edge
// plus the first inset to the far edge minus the second, against the orientation's sign.
void axisEnds(int sign, double position, double size, double insetStart, double insetEnd,
              double& initial, double& final) {
    initial = position + insetStart - sign * size / 2;
    final = position - insetEnd + sign * size / 2;
}

// The image of a required descriptor.
platform::DisplayObjectPtr barImage(GVStyle& style, const TablePtr& options, const char* key) {
    requireOption(options, key, kModule, kNew);
    return requiredImage(style, options->get(key), kModule, kNew, key);
}

}  // namespace

GVPowerBar::GVPowerBar(std::shared_ptr<GVStyle> style,
                       std::shared_ptr<GVTransitionImproved> tweens)
    : style_(std::move(style)),
      tweens_(std::move(tweens)),
      defaults_(Table::of({
          {"markerInsetLeft", 0},
          {"markerInsetTop", 0},
          {"markerInsetRight", 0},
          {"markerInsetBottom", 0},
          {"speed", 0.25},
          {"animationTimes", 10},
          {"orientation", Table::of({{"x", 0}, {"y", 1}})},
      })) {
    check(style_ && tweens_, kModule, "load", "GVStyle and GVTransitionImproved must load first");
}

std::shared_ptr<PowerBar> GVPowerBar::newPowerBar(const TablePtr& options) {
    // The two images have no defaults: completing a caller's descriptor from a default one would
    // turn an image file's descriptor into one of a sheet frame.
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    // A speed of 0 would never move the marker, a negative one would end every sweep at once.
    const Value speed = o->get("speed");
    check(speed.isNumber() && speed.asNumber() > 0, kModule, kNew,
          "speed must be a number above 0, got " + GVUtil::injectiveToString(speed));

    PowerBar::Parts parts;
    parts.background = barImage(*style_, o, "backgroundImage");
    const double bx = parts.background->x();
    const double by = parts.background->y();
    const auto orientation = o->table("orientation");
    auto& t = parts.track;
    axisEnds(orientationSign(orientation, "x"), bx, parts.background->contentWidth(),
             o->numberOr("markerInsetLeft", 0), o->numberOr("markerInsetRight", 0), t.initialX,
             t.finalX);
    axisEnds(orientationSign(orientation, "y"), by, parts.background->contentHeight(),
             o->numberOr("markerInsetTop", 0), o->numberOr("markerInsetBottom", 0), t.initialY,
             t.finalY);
    parts.marker = barImage(*style_, o, "markerImage");
    parts.speed = speed.asNumber();
    parts.animationTimes = o->numberOr("animationTimes", 10);
    parts.tweens = tweens_;
    auto bar = PowerBar::create(std::move(parts));
    platform::display::stageGroup()->insert(bar);
    return bar;
}

}  // namespace gv
