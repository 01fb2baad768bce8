/*
 * Assembles cool-down buttons from an options table: a two-state button and a masked group holding
 * the fill image. newTimedButton checks the required options, builds these parts, works out the
 * fill's path from the image size and hands everything to TimedButton, together with the tween
 * engine. The default options and the machine definition are made once per module and used for
 * each button it creates.
 */
#include "gvkit/GVTimedButton.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVTimedButton";
constexpr const char* kNew = "new";

// The start of the fill along one axis: one image size back against the orientation.
double startOf(double offset, int sign, double size) {
    // For the default y values and an image 80 high, -50 - (-1 * 80) gives 30, so the fill travels
    // from 30 to -50, one image height; a sign of 0 leaves the offset unchanged.
    return offset - sign * size;
}

}  // namespace

GVTimedButton::GVTimedButton(std::shared_ptr<GVStyle> style,
                             std::shared_ptr<GVTransitionImproved> tweens)
    : style_(std::move(style)),
      tweens_(std::move(tweens)),
      defaults_(Table::of({
          {"fillInitialOffsetX", 0},
          {"fillInitialOffsetY", -50},
          {"fillFinalOffsetX", 0},
          {"fillFinalOffsetY", -50},
          {"fillOffsetX", 0},
          {"fillOffsetY", 0},
          {"delayTime", 1000},
          {"orientation", Table::of({{"x", 0}, {"y", -1}})},
      })),
      machineDefinition_(TimedButton::newMachineDefinition()) {
    // The check reads the members, since the constructor parameters have been moved from by now.
    check(style_ && tweens_, kModule, "load", "GVStyle and GVTransitionImproved must load first");
}

std::shared_ptr<TimedButton> GVTimedButton::newTimedButton(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    // These have no defaults, so they are checked before any display object is made.
    for (const char* key : {"enabledButtonParams", "disabledButtonParams", "fillImage", "fillMask"}) {
        requireOption(o, key, kModule, kNew);
    }
    check(o->get("fillMask").isString(), kModule, kNew,
          "the option fillMask must name an image file");

    TimedButton::Parts parts;
    parts.button = style_->newStateButton(Table::of(
        {{"states", Table::list({o->get("enabledButtonParams"), o->get("disabledButtonParams")})},
         {"initialState", 1}}));
    parts.button->setReferencePoint(platform::ReferencePoint::Center);
    parts.button->setPosition(0, 0);

    parts.fillGroup = platform::Group::create();
    parts.fillImage = requiredImage(*style_, o->get("fillImage"), kModule, kNew, "fillImage");
    parts.fillGroup->insert(parts.fillImage);
    parts.fillGroup->properties()->set("image", Value(parts.fillImage));
    parts.fillGroup->setMask(loadBitmapMask(o->get("fillMask").asString()));

    // The path depends on the size of the finished image, so it can be computed only from here on.
    const double w = parts.fillImage->contentWidth();
    const double h = parts.fillImage->contentHeight();
    const auto orientation = o->table("orientation");
    parts.travel = {startOf(o->numberOr("fillInitialOffsetX", 0), orientationSign(orientation, "x"), w),
                    startOf(o->numberOr("fillInitialOffsetY", 0), orientationSign(orientation, "y"), h),
                    o->numberOr("fillFinalOffsetX", 0), o->numberOr("fillFinalOffsetY", 0)};
    parts.fillGroup->setReferencePoint(platform::ReferencePoint::Center);
    parts.fillGroup->setPosition(o->numberOr("fillOffsetX", 0), o->numberOr("fillOffsetY", 0));

    parts.delayTime = o->numberOr("delayTime", 1000);
    parts.tweens = tweens_;
    parts.machineDefinition = machineDefinition_;
    auto button = TimedButton::create(std::move(parts));
    platform::display::stageGroup()->insert(button);
    return button;
}

}  // namespace gv
