#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Screens/ScreenGame/EnemyInfo.hpp"
#include "gvkit/PausableTimer.hpp"
#include "gvkit/Tween.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace zorvane {

class Game;

// One figure of a round: a display group holding its sprite (and a bomb's hold display) that
// lives by itself once started: it walks or waits, peeks, and finally leaves through an exit
// animation, after which it may be removed. The round controller applies the rules of a tap and
// the stage decides escapes; the character only moves. Every wait is a tracked pausable timer
// and every motion a pausable tween, so `pause` freezes it whole. Its callbacks hold it weakly and
// do nothing once it has been removed.
class Enemy : public platform::Group {
public:
    // `new`: the character showing its first animation, inserted into `group` when one is given;
    // `enemyAnimation` starts it. The sprite starts at (x, y), the parent's origin when absent.
    static std::shared_ptr<Enemy> create(EnemyInfo info, const std::shared_ptr<Game>& game,
                                         const platform::GroupPtr& group,
                                         std::optional<double> x = std::nullopt,
                                         std::optional<double> y = std::nullopt);
    ~Enemy() override;

    // The next behaviour animation: the named one, else the follow-up of the last, else a drawn
    // one that may be drawn.
    void enemyAnimation(const std::optional<std::string>& name = std::nullopt);
    // Starts the exit once: the capture when captured, else the escape or explosion.
    void removeAnimation(bool captured);
    // Its own reaction to a tap, after the round controller has applied the tap's rules.
    void touch();
    void pause();
    void resume();
    // Shows or hides a walking prisoner's mark; other characters ignore it.
    void markSelf(bool on);
    // Destroys the character (in place of the display layer's removal of the group); any later
    // call does nothing.
    void removeSelf();

    // No more touches reach the round controller (a moth taken by the zapper).
    void stopTouches();

    // The template fields as they stand now (a static's change with each animation).
    const EnemyInfo& info() const { return info_; }
    bool isBomb() const;
    int tapsToDefeat() const { return tapsToDefeat_; }
    void setTapsToDefeat(int taps) { tapsToDefeat_ = taps; }
    // The clock value at which a finger began to hold a bomb; written by the round controller.
    std::optional<double> bombHoldTime() const { return bombHoldTime_; }
    void setBombHoldTime(std::optional<double> ms) { bombHoldTime_ = ms; }

    bool paused() const { return paused_; }
    bool removing() const { return removing_; }
    bool canRemove() const { return canRemove_; }
    bool destroyed() const { return destroyed_; }
    double createdTime() const { return createdTime_; }
    double initialY() const { return initialY_; }
    const std::optional<std::string>& nextAnimation() const { return nextAnimation_; }
    const platform::SpritePtr& sprite() const { return sprite_; }
    const platform::SpritePtr& holdSprite() const { return holdSprite_; }
    const std::shared_ptr<platform::Image>& mark() const { return mark_; }
    bool markFollowing() const { return static_cast<bool>(markFollower_); }
    // The running tweens, the step timer and the moth's hit timer.
    std::vector<gv::TweenPtr> transitions() const;
    const gv::PausableTimerPtr& stepTimer() const { return timer_; }
    const gv::PausableTimerPtr& hitTimer() const { return bossTimerHit_; }

    // The sprite's scale for its height on the screen: 0.8 at the top, 1 at y = 280.
    static double depthScale(double y);

protected:
    Enemy() = default;

private:
    std::weak_ptr<Enemy> weakSelf();
    std::shared_ptr<Game> game() const { return game_.lock(); }
    void build(const std::shared_ptr<Game>& game, const platform::GroupPtr& group,
               std::optional<double> x, std::optional<double> y);
    void makeHoldSprite();
    void resetHoldSprite();
    const EnemyAnimationInfo* chooseAnimation(const std::optional<std::string>& name);
    void takeStaticFields(const EnemyAnimationInfo& animation);
    void walkTo(double x, double y, const EnemyAnimationInfo& animation);
    void face(double x);
    void exitAnimation(const std::string& name);
    void walkOff();
    void startExitTween(const EnemyAnimationInfo& animation, double turn);
    void startStepTimer(double delay, std::function<void(Enemy&)> then);
    // What the step timer of a behaviour animation does: the next behaviour animation.
    static std::function<void(Enemy&)> nextBehaviour(std::optional<double> finalYDelta);
    void addTransition(const gv::TweenPtr& tween);
    void cancelTransitions();
    void cancelTimers();
    void showTapEffect();
    void stopMarkFollower();

    EnemyInfo info_;
    std::weak_ptr<Game> game_;
    platform::SpritePtr sprite_;
    platform::SpritePtr holdSprite_;
    std::shared_ptr<platform::Image> mark_;
    gv::FunctionPtr markFollower_;
    gv::FunctionPtr touchListener_;
    std::vector<std::weak_ptr<gv::Tween>> transitions_;
    gv::PausableTimerPtr timer_;
    gv::PausableTimerPtr bossTimerHit_;
    std::optional<std::string> nextAnimation_;
    std::optional<std::string> capturedAnimation_;  // statics: what a tap on this animation starts
    std::optional<double> bombHoldTime_;
    int tapsToDefeat_ = 1;
    double createdTime_ = 0;
    double pausedTime_ = 0;
    double initialY_ = 0;
    double initialXScale_ = 1;
    double initialYScale_ = 1;
    bool paused_ = false;
    bool removing_ = false;
    bool canRemove_ = false;
    bool destroyed_ = false;
};

using EnemyPtr = std::shared_ptr<Enemy>;

}  // namespace zorvane
