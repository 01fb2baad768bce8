#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;
class TransitionControls;

// The on-screen banner of completed achievements: a group that hosts one notification box at a
// time. A box slides in, holds and slides out as its animations say; completions that arrive
// meanwhile wait in the queue. The banner hears the "achievements" events of its manager (a
// given object, else the engine-wide event) and, while it shows completions itself, asks the
// manager not to have the game network show its own banner.
//
// Removing the banner (or a group it lies in) drops its queue and its listener, and hands the
// manager's banner flag back if the banner had taken it.
class AchievementsBanner : public platform::Group {
public:
    static constexpr const char* kTransitionName = "notificationTransition";

    // `options` is the completed option table (see GVAchievementsDisplay::newBanner).
    static std::shared_ptr<AchievementsBanner> create(const TablePtr& options,
                                                      std::shared_ptr<GVStyle> style,
                                                      std::shared_ptr<GVTransitionImproved> tweens);
    ~AchievementsBanner() override;

    // Each in order.
    void displayAchievements(const TablePtr& achievements);
    // Shows the achievement now, or queues it while a box is on screen. A box that cannot be built
    // is reported as a warning and the queue goes on.
    void displayAchievement(const TablePtr& achievement);
    // Slides the current box out, removes it and shows the next queued achievement.
    void hideAchievement();
    // A new box for the achievement, not yet placed. The achievement's `info` must be present.
    platform::GroupPtr newNotificationForAchievement(const TablePtr& achievement);
    // Runs the animation description ({animationType, animationTime, animationDelay, x, y}) on the
    // object under the tween name; without an animator for its type the completion runs at once.
    void animate(const platform::DisplayObjectPtr& object, const std::string& name,
                 const TablePtr& description, std::function<void()> completion);
    // Whether completion events are shown; the manager is told the opposite as its banner flag.
    void setDisplayNotification(bool flag);
    void enqueueAchievement(const TablePtr& achievement);
    // The oldest queued achievement, taken out of the queue; nothing when it is empty.
    TablePtr dequeueAchievement();
    void checkAchievementsQueue();
    // What the banner does with an "achievements" event.
    void achievementsManagerListener(const TablePtr& event);
    // The listener registered with the manager; it calls achievementsManagerListener.
    const FunctionPtr& achievementsManagerListenerClosure() const { return listener_; }

    const std::deque<TablePtr>& queue() const { return queue_; }
    const platform::GroupPtr& notification() const { return notification_; }
    bool displayNotification() const { return displayNotification_; }
    // The given manager object, else the global `GVAchievementsManager` (nil without either).
    const Value& achievementsManager() const { return manager_; }
    const TablePtr& options() const { return options_; }
    const std::shared_ptr<TransitionControls>& transitions() const { return transitions_; }

    // The options by name ("boxWidth", "animateIn" ...), then the group's own fields.
    Value get(std::string_view name) const override;

private:
    // When the banner is removed: its tweens, queue and listener go, and the manager gets back
    // the banner flag the banner took.
    void onRemoved();
    AchievementsBanner() = default;
    void listen();
    void stopListening();
    void tellManager(bool showBanner);
    platform::DisplayObjectPtr styledText(const Value& label, const char* prefix);

    TablePtr options_;
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    std::shared_ptr<TransitionControls> transitions_;
    std::deque<TablePtr> queue_;
    platform::GroupPtr notification_;
    Value manager_;
    // A given manager that dispatches its own events; the global dispatcher otherwise.
    std::weak_ptr<platform::DisplayObject> source_;
    FunctionPtr listener_;
    bool listening_ = false;
    bool displayNotification_ = true;
    // The banner told the manager not to show a banner of its own.
    bool tookManagerFlag_ = false;
};

}  // namespace gv
