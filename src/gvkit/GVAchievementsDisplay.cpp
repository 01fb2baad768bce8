/*
 * Prepares one table of banner defaults when constructed, then completes each caller's options
 * from it to create a banner on the stage. Every banner shares the style and tween objects given
 * to the constructor. The screen position is read once, so later changes of the metrics do not
 * move the defaults.
 */
#include "gvkit/GVAchievementsDisplay.hpp"

#include "gvkit/GVTable.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Stage.hpp"

namespace gv {

namespace {

// Times are in milliseconds, and x and y are where the move ends.
TablePtr animation(double time, double delay, double x, double y) {
    return Table::of({{"animationType", GVAchievementsDisplay::kAnimationTypeMove},
                      {"animationTime", time},
                      {"animationDelay", delay},
                      {"x", x},
                      {"y", y}});
}

}  // namespace

GVAchievementsDisplay::GVAchievementsDisplay(std::shared_ptr<GVStyle> style,
                                             std::shared_ptr<GVTransitionImproved> tweens)
    : style_(std::move(style)), tweens_(std::move(tweens)) {
    check(style_ && tweens_, "GVAchievementsDisplay", "load",
          "GVStyle and GVTransitionImproved are required");
    setGlobal("kachievementsDisplayAnimationTypeMove", kAnimationTypeMove);

    const auto& metrics = platform::display::stage().metrics();
    const double centerX = globalNumber("centerX", metrics.contentCenterX());
    const double screenTop = globalNumber("screenTop", metrics.screenOriginY);
    // The default box is 50 high and placed by its centre. With screenTop 0 it starts at y -25,
    // covering -50 to 0, just above the screen; animateIn takes it to 25, covering 0 to 50, and
    // animateOut returns it to -25.
    defaults_ = Table::of({
        {"notificationX", centerX},
        {"notificationY", screenTop - 25},
        {"boxStyle", 1},
        {"boxWidth", 200},
        {"boxHeight", 50},
        {"titleStyle", 1},
        {"titleXOffset", 0},
        {"titleYOffset", 0},
        {"titleReferencePoint", "center"},
        {"descriptionStyle", 1},
        {"descriptionXOffset", 0},
        {"descriptionYOffset", 0},
        {"descriptionReferencePoint", "center"},
        {"imageXOffset", 0},
        {"imageYOffset", 0},
        {"referencePoint", "center"},
        {"animateIn", animation(1000, 0, centerX, screenTop + 25)},
        {"animateOut", animation(1000, 500, centerX, screenTop - 25)},
        {"displayNotification", true},
    });
}

std::shared_ptr<AchievementsBanner> GVAchievementsDisplay::newBanner(const TablePtr& options) {
    const auto completed = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    auto banner = AchievementsBanner::create(completed, style_, tweens_);
    platform::display::stage().root()->insert(banner);
    return banner;
}

}  // namespace gv
