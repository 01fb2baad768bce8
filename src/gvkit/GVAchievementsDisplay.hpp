#pragma once

#include <memory>

#include "gvkit/AchievementsBanner.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// Makes the on-screen banners of completed achievements. Loading it publishes
// `kachievementsDisplayAnimationTypeMove` (1, the only animation type) and fixes the defaults that
// name screen metrics at their values of that moment.
class GVAchievementsDisplay : public Module {
public:
    static constexpr double kAnimationTypeMove = 1;

    GVAchievementsDisplay(std::shared_ptr<GVStyle> style,
                          std::shared_ptr<GVTransitionImproved> tweens);

    // The operation `new`. Completes the options in place (absent options count as empty):
    // notificationX [centerX], notificationY [screenTop - 25], boxStyle [1], boxWidth [200],
    // boxHeight [50], titleStyle and descriptionStyle [1], their XOffset and YOffset [0] and
    // ReferencePoint ["center"], titleWidth, titleHeight, descriptionWidth, descriptionHeight
    // [absent], imageXOffset and imageYOffset [0], referencePoint ["center"], animateIn {type 1,
    // 1000 ms, no delay, to (centerX, screenTop + 25)}, animateOut {type 1, 1000 ms after 500 ms,
    // to (centerX, screenTop - 25)}, displayNotification [true], achievementsManager [absent: the
    // global `GVAchievementsManager` and the engine-wide event]. The banner lies on the stage,
    // above the scenes, until the game puts it into a group of its own.
    std::shared_ptr<AchievementsBanner> newBanner(const TablePtr& options = nullptr);

    const TablePtr& defaults() const { return defaults_; }

private:
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    TablePtr defaults_;
};

}  // namespace gv
