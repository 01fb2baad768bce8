/*
 * Builds loading bars from an options table. The constructor prepares the defaults; newLoadingBar
 * completes the options with them, splits the fill list into image descriptors and speeds, has the
 * frame made, and works out through axisTravel where the fill starts and ends on both axes. The
 * finished bar is positioned, put on the stage and then given its initial value. The style and
 * tween modules must be loaded before the constructor runs.
 */
#include "gvkit/GVLoadingBar.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVLoadingBar";
constexpr const char* kNew = "new";

// The ends of the fill's travel along one axis and its scales there: it starts one image size
// back against the orientation, shrunk to nothing on the side it grows from.
void axisTravel(int sign, double size, double insetStart, double insetEnd, double& initial,
                double& final, double& initialScale, double& finalScale) {
    // With sign 1, size 100, start inset 5 and end inset 3, the position runs from -5 - 100 = -105
    // to 3 and the scale from 0.001 to 1. With sign 0 the size drops out: the position runs from
    // -5 to 3 and both scales are 1.
    initial = -insetStart - sign * size;
    final = insetEnd;
    initialScale = sign > 0 ? 0.001 : 1;
    finalScale = sign < 0 ? 0.001 : 1;
}

}  // namespace

GVLoadingBar::GVLoadingBar(std::shared_ptr<GVStyle> style,
                           std::shared_ptr<GVTransitionImproved> tweens)
    : style_(std::move(style)), tweens_(std::move(tweens)) {
    check(style_ && tweens_, kModule, "load", "GVStyle and GVTransitionImproved must load first");
    setGlobal(kLoadingBarAnimationMove, kLoadingBarAnimationMove);
    setGlobal(kLoadingBarAnimationScale, kLoadingBarAnimationScale);
    const auto& metrics = platform::display::stage().metrics();
    defaults_ = Table::of({
        {"initialValue", 0},
        {"maxValue", 100},
        {"minValue", 0},
        {"x", globalNumber("centerX", metrics.contentCenterX())},
        {"y", globalNumber("screenTop", metrics.screenOriginY)},
        {"fillOffsetX", 0},
        {"fillOffsetY", 0},
        {"fillInsetLeft", 0},
        {"fillInsetTop", 0},
        {"fillInsetRight", 0},
        {"fillInsetBottom", 0},
        {"speed", 1},
        {"orientation", Table::of({{"x", 1}, {"y", 0}})},
        {"animation", kLoadingBarAnimationMove},
        {"transition", "linear"},
    });
}

std::shared_ptr<LoadingBar> GVLoadingBar::newLoadingBar(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    const auto entries = o->table("fillImages");
    // The defaults hold no fillImages, so an omitted list fails here as well as an empty one.
    check(entries && entries->length() > 0, kModule, kNew,
          "the option fillImages is required (a list of at least one fill image)");
    const auto point = requiredReferencePoint(o, "fillReferencePoint", kModule, kNew);
    std::vector<Value> descriptors;
    LoadingBar::Parts parts;
    for (std::size_t i = 1; i <= entries->length(); ++i) {
        // Table positions count from 1, so the number in the error message is the caller's own
        // index.
        const auto entry = entries->at(i).toTable();
        check(entry != nullptr, kModule, kNew, "fill image " + std::to_string(i) + " is no table");
        descriptors.push_back(entry->get("image"));
        // Pushed for every entry, even one without a speed, so that speeds and descriptors keep
        // matching positions.
        parts.speeds.push_back(entry->number("speed"));
    }
    parts.frame = FillBar::makeFrame(
        *style_, o, descriptors, point,
        {o->numberOr("fillOffsetX", 0), o->numberOr("fillOffsetY", 0)}, "fill image", kModule,
        kNew);

    const auto& last = parts.frame.images.back();
    const auto& orientation = parts.frame.orientation;
    auto& t = parts.frame.travel;
    // The size of the last fill image alone sets the travel, on both axes.
    axisTravel(orientationSign(orientation, "x"), last->contentWidth(),
               o->numberOr("fillInsetLeft", 0), o->numberOr("fillInsetRight", 0), t.initialX,
               t.finalX, t.initialXScale, t.finalXScale);
    axisTravel(orientationSign(orientation, "y"), last->contentHeight(),
               o->numberOr("fillInsetTop", 0), o->numberOr("fillInsetBottom", 0), t.initialY,
               t.finalY, t.initialYScale, t.finalYScale);
    parts.frame.tweens = tweens_;
    parts.minValue = o->numberOr("minValue", 0);
    parts.maxValue = o->numberOr("maxValue", 100);
    parts.speed = o->numberOr("speed", 1);
    auto bar = LoadingBar::create(std::move(parts));
    bar->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    platform::display::stageGroup()->insert(bar);
    bar->setValue(o->numberOr("initialValue", 0), false);
    return bar;
}

}  // namespace gv
