/*
 * Drives one character of a round: a group whose child sprite walks or plays in place until it is
 * captured, dismissed or removed. build only sets it up; enemyAnimation then picks a record and
 * ends in a walk tween or a step timer, which leads to the next enemyAnimation. removeAnimation
 * breaks that loop and plays the exit, which ends by raising canRemove_, and removeSelf tears
 * everything down. Tweens move sprite_ and not the group, so sprite_ holds the current position.
 */
#include "Screens/ScreenGame/Enemy.hpp"

#include <cmath>
#include <numbers>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/ScreenGame/EnemyCatalogue.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"

namespace zorvane {

namespace {

// How far beyond the left or right screen edge a walk-off ends.
constexpr double kFacingMargin = 50;

std::vector<platform::SpriteSequence> sequencesOf(const EnemyInfo& info,
                                                  const EnemyCatalogue::Atlas& atlas) {
    std::vector<platform::SpriteSequence> sequences;
    for (const auto& a : info.animations) {
        platform::SpriteSequence s;
        s.name = a.name;
        // An animation's frames must follow one another in the atlas: a first index of 12 and
        // framesNumber 3 give 12, 13, 14. An image the atlas lacks falls back to frame 1.
        const std::size_t first = atlas.frameIndex(a.imageName).value_or(1);
        for (int i = 0; i < a.framesNumber; ++i) s.frames.push_back(first + std::size_t(i));
        s.time = a.time;
        s.loopCount = a.loopCount;
        sequences.push_back(std::move(s));
    }
    return sequences;
}

platform::SpriteSequence run(const EnemyCatalogue::Atlas& atlas, const std::string& name,
                             const std::string& firstFrame, int count, double time) {
    platform::SpriteSequence s{name, {}, time, 1};
    const std::size_t first = atlas.frameIndex(firstFrame).value_or(1);
    for (int i = 0; i < count; ++i) s.frames.push_back(first + std::size_t(i));
    return s;
}

double distance(const platform::DisplayObject& object, double x, double y) {
    return std::hypot(x - object.x(), y - object.y());
}

// The point a walk goes to: anywhere across the screen, on the street's band of heights.
platform::Point randomWalkPoint() {
    const auto s = game::screen();
    const double x = static_cast<double>(game::randomInteger(0, s.width)) + s.left;
    // The band stays 50 from the top and 35 from the bottom: a height of 320 with top 0 gives y
    // from 50 to 285.
    const double y = static_cast<double>(game::randomInteger(50, s.height - 35)) + s.top;
    return {x, y};
}

void play(const std::optional<std::string>& title) {
    if (title) game::playSound(*title);
}

}  // namespace

// Characters higher on the screen are drawn smaller, as if farther away: y 0 gives 0.8, 140 gives
// 0.9 and 280 gives 1.
double Enemy::depthScale(double y) {
    return 0.8 + 0.2 * y / 280;
}

// Construction has two steps because build calls sharedFromThis and weakSelf, which work only once
// a shared pointer owns the object.
std::shared_ptr<Enemy> Enemy::create(EnemyInfo info, const std::shared_ptr<Game>& game,
                                     const platform::GroupPtr& group, std::optional<double> x,
                                     std::optional<double> y) {
    auto enemy = std::shared_ptr<Enemy>(new Enemy());
    enemy->info_ = std::move(info);
    enemy->build(game, group, x, y);
    return enemy;
}

// For callbacks: the enemy holds its timers, so a strong reference captured in a listener could
// keep both alive.
std::weak_ptr<Enemy> Enemy::weakSelf() {
    return std::static_pointer_cast<Enemy>(shared_from_this());
}

bool Enemy::isBomb() const {
    return info_.enemyType == kBombType;
}

void Enemy::build(const std::shared_ptr<Game>& game, const platform::GroupPtr& group,
                  std::optional<double> x, std::optional<double> y) {
    const auto catalogue = EnemyCatalogue::get();
    const auto& atlas = catalogue->atlasFor(info_.enemyType);
    game_ = game;

    // The sprite, one sequence per animation, playing its first.
    sprite_ = platform::Sprite::create(atlas.sheet, sequencesOf(info_, atlas));
    sprite_->setPosition(x.value_or(0), y.value_or(0));
    // Kept for touch, which puts a static character back at this height.
    initialY_ = sprite_->y();
    sprite_->play();
    insert(sprite_);

    tapsToDefeat_ = info_.tapsToDefeat;
    createdTime_ = game::now();

    // The round controller hears every touch on the character; the mark is not part of it.
    touchListener_ = game ? game->touchListener() : nullptr;
    if (touchListener_) addEventListener("touch", gv::Value(touchListener_));
    if (group) group->insert(sharedFromThis());

    // A prisoner gets one of three capture sounds at random in place of the one in its info, and a
    // mark that stays hidden until markSelf shows it.
    if (info_.enemyType == kEnemyType) {
        static constexpr std::string_view kPrisonerSounds[] = {kPrisonerSound, kPrisonerSound2,
                                                               kPrisonerSound3};
        info_.capturedSound = std::string(kPrisonerSounds[game::randomInteger(1, 3) - 1]);
        const auto& enemies = catalogue->enemiesAtlas();
        mark_ = platform::display::newImage(game, enemies.sheet,
                                            enemies.frameIndex("marker").value_or(1));
        if (mark_) mark_->setVisible(false);
    }
    if (isBomb()) makeHoldSprite();

    // The scales are saved before the depth factor is applied. walkTo multiplies them by the
    // factor of its target, and starting from a scaled sprite would compound it with every walk.
    initialXScale_ = sprite_->xScale();
    initialYScale_ = sprite_->yScale();
    const double f = depthScale(sprite_->y());
    sprite_->setScale(initialXScale_ * f, initialYScale_ * f);
    play(info_.onEnterSound);
}

void Enemy::makeHoldSprite() {
    const auto& atlas = EnemyCatalogue::get()->atlasFor(kBombType);
    const double hold = info_.holdToDefeat.value_or(1000);
    holdSprite_ = platform::Sprite::create(
        atlas.sheet, {run(atlas, "slow", "bombhold00", 9, hold),
                      run(atlas, "fast", "bomb_tap", 2, hold / kFastBombRemoverFactor)});
    // With the sprite at y 200 and a hold display 40 high this gives 200 - 20 - 20 = 160.
    holdSprite_->setPosition(sprite_->x(), sprite_->y() - holdSprite_->contentHeight() / 2 - 20);
    insert(holdSprite_);
    resetHoldSprite();
}

// The hold display shows the fast disarm while one is in stock, and the disarm sounds to match.
void Enemy::resetHoldSprite() {
    // The stock is read on each call, and resume calls this, so a disarm used up in the meantime
    // shows next time.
    const bool fast = game::credit(kCreditFastBombRemove) > 0;
    holdSprite_->setSequence(fast ? "fast" : "slow");
    info_.capturedSound = std::string(fast ? KBombFastDesarmSound : KBombSlowDesarmSound);
}

Enemy::~Enemy() {
    // Once the runtime is gone there is no dispatcher left to unregister from.
    if (!platform::Runtime::currentOrNull()) return;
    cancelTimers();
    cancelTransitions();
    stopMarkFollower();
}

// The list holds weak references, so finished tweens drop out here without any bookkeeping on
// completion.
std::vector<gv::TweenPtr> Enemy::transitions() const {
    std::vector<gv::TweenPtr> live;
    for (const auto& weak : transitions_) {
        if (auto tween = weak.lock(); tween && tween->isRegistered()) live.push_back(tween);
    }
    return live;
}

void Enemy::addTransition(const gv::TweenPtr& tween) {
    std::erase_if(transitions_, [](const auto& weak) { return weak.expired(); });
    transitions_.push_back(tween);
}

void Enemy::cancelTransitions() {
    // The live tweens are copied and the list emptied first, so nothing that cancel sets off can
    // disturb the loop.
    const auto live = transitions();
    transitions_.clear();
    for (const auto& tween : live) tween->cancel();
}

void Enemy::cancelTimers() {
    game::cancelTimer(timer_);
    game::cancelTimer(bossTimerHit_);
}

// At most one step is pending, as a new one cancels the one before. The step runs only if the
// enemy still exists and is not destroyed.
void Enemy::startStepTimer(double delay, std::function<void(Enemy&)> then) {
    game::cancelTimer(timer_);
    auto listener = gv::makeProcedure([weak = weakSelf(), then = std::move(then)](const gv::Args&) {
        const auto self = weak.lock();
        if (self && !self->destroyed_) then(*self);
    });
    timer_ = game::timers().performWithDelay(delay, gv::Value(listener));
}

// Chooses by name, then by nextAnimation_, then at random among records with canPlay. A record
// found by name is taken even when its canPlay is false. The result points into info_.animations,
// so it holds only while that list is unchanged; null means nothing matched and nothing can be
// played.
const EnemyAnimationInfo* Enemy::chooseAnimation(const std::optional<std::string>& name) {
    const EnemyAnimationInfo* chosen = nullptr;
    if (name || nextAnimation_) {
        // A record of the name wins over the follow-up, wherever it stands in the list.
        for (const auto& a : info_.animations) {
            if (name && a.name == *name) {
                chosen = &a;
                break;
            }
            // No break here, because a later record may still match name.
            if (nextAnimation_ && a.name == *nextAnimation_) chosen = &a;
        }
        if (chosen) return chosen;
    }
    const bool anyDrawable = std::any_of(info_.animations.begin(), info_.animations.end(),
                                         [](const auto& a) { return a.canPlay; });
    // Without this the draw below would never end for a list with no playable record.
    if (!anyDrawable) return nullptr;
    const auto n = static_cast<double>(info_.animations.size());
    do {
        // The draw counts from 1: four records give 1 to 4, so indexes 0 to 3.
        chosen = &info_.animations[static_cast<std::size_t>(game::randomInteger(1, n) - 1)];
    } while (!chosen->canPlay);
    return chosen;
}

// A static character can change its role with each record, so its type, rewards and sounds are
// replaced on every run, and touch and markSelf then go by the new type.
void Enemy::takeStaticFields(const EnemyAnimationInfo& a) {
    info_.points = a.points;
    info_.enemyType = a.enemyType;
    info_.increaseTime = a.increaseTime;
    info_.increaseLife = a.increaseLife;
    info_.onEnterSound = a.onEnterSound;
    info_.capturedSound = a.capturedSound;
    info_.notCapturedSound = a.notCapturedSound;
    info_.hitSound = a.hitSound;
    tapsToDefeat_ = 1;
}

// One turn of the behaviour loop. name may refer to capturedAnimation_, which is reassigned below,
// so it must not be read after the choice.
void Enemy::enemyAnimation(const std::optional<std::string>& name) {
    if (destroyed_) return;
    const EnemyAnimationInfo* chosen = chooseAnimation(name);
    if (!chosen) return;
    // The record may be reached again through the list; keep a copy of what this run needs.
    const EnemyAnimationInfo a = *chosen;
    // Replaced on each run, so a follow-up serves once unless the new record names another.
    nextAnimation_ = a.nextAnimation;
    if (a.initialYDelta) sprite_->setY(sprite_->y() + *a.initialYDelta);
    if (info_.isStatic) {
        takeStaticFields(a);
        capturedAnimation_ = a.capturedAnimation;
    }
    sprite_->setSequence(a.name);
    sprite_->play();

    if (a.move) {
        const auto point = randomWalkPoint();
        walkTo(point.x, point.y, a);
        return;
    }
    // A record with time 1000 and delay 200 waits between 1200 and 1700, so characters with equal
    // records drift out of step.
    startStepTimer(a.time + a.delay + static_cast<double>(game::randomInteger(0, 500)),
                   nextBehaviour(a.finalYDelta));
}

// Applies the closing height shift just before the next run: an initialYDelta of -40 and a
// finalYDelta of 40 bring the sprite back to where it was.
std::function<void(Enemy&)> Enemy::nextBehaviour(std::optional<double> finalYDelta) {
    return [finalYDelta](Enemy& self) {
        if (finalYDelta) self.sprite_->setY(self.sprite_->y() + *finalYDelta);
        self.enemyAnimation();
    };
}

void Enemy::face(double x) {
    const double sx = sprite_->xScale();
    // A positive x scale counts as facing left, so a target to the right makes it negative. With
    // equal x the direction stays.
    if ((x > sprite_->x() && sx > 0) || (x < sprite_->x() && sx < 0)) {
        sprite_->setXScale(-sx);
        if (mark_) mark_->setXScale(-mark_->xScale());
    }
}

void Enemy::walkTo(double x, double y, const EnemyAnimationInfo& a) {
    // Turning comes first: the sign read below carries the new direction into the tween's target
    // scale, which would otherwise turn the sprite back on the way.
    face(x);
    const double f = depthScale(y);
    const double sign = sprite_->xScale() < 0 ? -1 : 1;
    gv::TweenParams params;
    params.x = x;
    params.y = y;
    params.xScale = initialXScale_ * sign * f;
    params.yScale = initialYScale_ * f;
    // Keeps the speed constant: 150 units at velocity 50 take 150 * 100 / 50 = 300.
    params.time = distance(*sprite_, x, y) * 100 / info_.velocity.value_or(1);
    params.onComplete = [weak = weakSelf(), delay = a.delay, finalYDelta = a.finalYDelta] {
        const auto self = weak.lock();
        if (self && !self->destroyed_) self->startStepTimer(delay, nextBehaviour(finalYDelta));
    };
    addTransition(game::improvedTransitions().to(sprite_, params));
}

// Only the first call counts, so a character cannot be both captured and missed. Tweens and timers
// are cancelled before exitAnimation because the exit adds its own, and a leftover step would
// restart the behaviour loop.
void Enemy::removeAnimation(bool captured) {
    if (removing_ || destroyed_) return;
    removing_ = true;
    if (info_.onEnterSound) game::stopSound(*info_.onEnterSound);
    cancelTransitions();
    cancelTimers();
    if (holdSprite_) holdSprite_->setVisible(false);
    if (captured) {
        play(info_.capturedSound);
        exitAnimation("captured");
    } else {
        play(info_.notCapturedSound);
        exitAnimation("notCaptured");
    }
}

void Enemy::walkOff() {
    const auto s = game::screen();
    const double x =
        game::randomInteger(1, 2) == 1 ? s.right + kFacingMargin : s.left - kFacingMargin;
    const double y = static_cast<double>(game::randomInteger(50, s.height - 35)) + s.top;
    face(x);
    if (info_.animation("walking")) {
        sprite_->setSequence("walking");
        sprite_->play();
    }
    // No scale is set, so the sprite keeps its present size and direction all the way out.
    gv::TweenParams params;
    params.x = x;
    params.y = y;
    params.time = distance(*sprite_, x, y) * 100 / info_.velocity.value_or(1);
    params.onComplete = [weak = weakSelf()] {
        if (const auto self = weak.lock()) self->canRemove_ = true;
    };
    addTransition(game::improvedTransitions().to(sprite_, params));
}

void Enemy::exitAnimation(const std::string& name) {
    const EnemyAnimationInfo* found = info_.animation(name);
    // Without a record there is nothing to play and the character may go at once, except in
    // daytime mode, where one that is not a bomb and was not captured walks off.
    if (!found) {
        if (game::isDaytimeMode() && !isBomb() && name == "notCaptured") {
            walkOff();
        } else {
            canRemove_ = true;
        }
        return;
    }
    // A copy, as the target is overwritten below for exits that stay in place.
    EnemyAnimationInfo a = *found;
    // Out of the dark stage: the exit shows above the darkness and every mark.
    if (const auto g = game()) g->insert(sharedFromThis());
    sprite_->setSequence(a.name);
    sprite_->play();
    const double turn = a.rotate ? a.rotation : 0;
    if (a.rotateToDestination && a.x && a.y) {
        // Leans the sprite along the line to the target: from (100, 200) to (150, 100) the ratio
        // is -50 / 100 and the angle about 26.6 degrees. If both differences are 0 the division
        // gives NaN and the rotation is left alone.
        const double angle =
            -(180 / std::numbers::pi) * std::atan((sprite_->x() - *a.x) / (sprite_->y() - *a.y));
        if (!std::isnan(angle)) {
            sprite_->setRotation(angle);
            if (mark_) mark_->setRotation(angle);
        }
    }
    if (a.initialYDelta) sprite_->setY(sprite_->y() + *a.initialYDelta);
    // Comes after the lean, which needs the record's own x and y, and after the height shift, so
    // the exit ends where the sprite now stands.
    if (!a.move) {
        a.x = sprite_->x();
        a.y = sprite_->y();
    }
    if (a.initialXScale) sprite_->setXScale(*a.initialXScale);
    if (a.initialYScale) sprite_->setYScale(*a.initialYScale);
    if (info_.removeLifeIfNotTouched) {
        if (const auto g = game()) g->decreaseLives(*info_.removeLifeIfNotTouched);
        // The game's answer to a lost life may have removed this character, and no tween may start
        // after that.
        if (destroyed_) return;
    }
    startExitTween(a, turn);
}

// Values the record leaves out default to the sprite's present ones and so do not change; turn is
// added to the present rotation, lean included. After the record's delay the exit goes on with
// nextAnimation or ends by raising canRemove_.
void Enemy::startExitTween(const EnemyAnimationInfo& a, double turn) {
    gv::TweenParams params;
    params.x = a.x.value_or(sprite_->x());
    params.y = a.y.value_or(sprite_->y());
    params.xScale = a.xScale.value_or(sprite_->xScale());
    params.yScale = a.yScale.value_or(sprite_->yScale());
    params.alpha = a.alpha.value_or(sprite_->alpha());
    params.rotation = sprite_->rotation() + turn;
    params.time = a.moveRotateTime.value_or(500);
    params.transition = a.ease.value_or("linear");
    params.onComplete = [weak = weakSelf(), delay = a.delay, next = a.nextAnimation] {
        const auto self = weak.lock();
        if (!self || self->destroyed_) return;
        self->startStepTimer(delay, [next](Enemy& me) {
            if (next) {
                me.exitAnimation(*next);
            } else {
                me.canRemove_ = true;
            }
        });
    };
    addTransition(game::improvedTransitions().to(sprite_, params));
}

// The reaction to a hit, which does not lower tapsToDefeat_: a boss with taps left is stunned for
// 300, a static character reacts and carries on, and others only play the hit sound.
void Enemy::touch() {
    if (destroyed_) return;
    play(info_.hitSound);
    if (info_.enemyType == kEnemyTypeBoss && tapsToDefeat_ > 0) {
        // The moth drops its wings for a moment, then flies on to a new point.
        cancelTimers();
        cancelTransitions();
        sprite_->setSequence("captured");
        auto listener = gv::makeProcedure([weak = weakSelf()](const gv::Args&) {
            const auto self = weak.lock();
            if (self && !self->destroyed_) self->enemyAnimation();
        });
        bossTimerHit_ = game::timers().performWithDelay(300, gv::Value(listener));
        return;
    }
    if (!info_.isStatic) return;
    // The sound and the tap effect come before enemyAnimation, which may replace capturedSound and
    // enemyType with those of the next record.
    play(info_.capturedSound);
    cancelTransitions();
    game::cancelTimer(timer_);
    if (capturedAnimation_) {
        enemyAnimation(capturedAnimation_);
        return;
    }
    showTapEffect();
    enemyAnimation(std::string("idle"));
    // The cancelled timer may still have owed a finalYDelta, so the height is set outright. Being
    // last, this also overrides a shift made by the new run.
    sprite_->setY(initialY_);
}

// What a tap on a peeking prisoner or cat leaves behind: it belongs to nobody, and goes by itself.
void Enemy::showTapEffect() {
    const auto g = game();
    if (!g) return;
    const auto& atlas = EnemyCatalogue::get()->enemiesAtlas();
    if (info_.enemyType == kEnemyType) {
        auto caught = platform::display::newSprite(
            g, atlas.sheet, {run(atlas, "caught", "prisonercaught00", 8, 500)});
        caught->setPosition(sprite_->x(), sprite_->y() - 30);
        caught->play();
        const auto s = game::screen();
        platform::TweenParams params;
        // The sprite stays for 500, then flies to the top left corner in 300 and is removed there.
        params.properties = {{"x", s.left}, {"y", s.top}};
        params.time = 300;
        params.delay = 500;
        params.onComplete = [weak = std::weak_ptr<platform::Sprite>(caught)] {
            if (const auto sprite = weak.lock()) sprite->removeSelf();
        };
        game::transitions().to(caught, params);
    } else if (info_.enemyType == kNPCType) {
        auto cat = platform::display::newSprite(g, atlas.sheet,
                                                {run(atlas, "caught", "npc5_caught", 1, 10)});
        cat->setPosition(sprite_->x(), sprite_->y());
        cat->play();
        auto remove =
            gv::makeProcedure([weak = std::weak_ptr<platform::Sprite>(cat)](const gv::Args&) {
                if (const auto sprite = weak.lock()) sprite->removeSelf();
            });
        game::timers().performWithDelay(400, gv::Value(remove));
    }
}

void Enemy::pause() {
    // A second pause would lose the first one's start, and with it the age clock.
    if (destroyed_ || paused_) return;
    for (const auto& tween : transitions()) tween->pause();
    if (timer_) timer_->pause();
    if (bossTimerHit_) bossTimerHit_->pause();
    sprite_->pause();
    pausedTime_ = game::now();
    paused_ = true;
    // While a bomb is held, its display runs on although the character itself stands still.
    if (bombHoldTime_ && holdSprite_) holdSprite_->play();
}

void Enemy::resume() {
    if (destroyed_ || !paused_) return;
    for (const auto& tween : transitions()) tween->resume();
    if (timer_) timer_->resume();
    if (bossTimerHit_) bossTimerHit_->resume();
    sprite_->play();
    // Moves the creation time forward by the length of the pause: created at 1000, paused at 4000
    // and resumed at 9000 gives 6000, so the age is still 3000.
    createdTime_ = game::now() - (pausedTime_ - createdTime_);
    paused_ = false;
    if (holdSprite_) {
        holdSprite_->pause();
        resetHoldSprite();
    }
}

void Enemy::markSelf(bool on) {
    if (!mark_ || info_.isStatic || info_.enemyType != kEnemyType || destroyed_) return;
    // Testing the visibility makes repeated calls do nothing, so at most one frame listener is
    // registered.
    if (on && !mark_->isVisible()) {
        mark_->setVisible(true);
        mark_->setPosition(sprite_->x(), sprite_->y());
        // The mark is not a child of the sprite, so its position is copied on each frame while it
        // shows.
        markFollower_ = gv::makeProcedure([weak = weakSelf()](const gv::Args&) {
            const auto self = weak.lock();
            if (self && self->mark_)
                self->mark_->setPosition(self->sprite_->x(), self->sprite_->y());
        });
        platform::Runtime::current().events().addEventListener("enterFrame",
                                                               gv::Value(markFollower_));
    } else if (!on && mark_->isVisible()) {
        mark_->setVisible(false);
        stopMarkFollower();
    }
}

// Removal takes the same function object that was added, which is why markFollower_ is kept until
// then.
void Enemy::stopMarkFollower() {
    if (!markFollower_) return;
    platform::Runtime::current().events().removeEventListener("enterFrame",
                                                              gv::Value(markFollower_));
    markFollower_.reset();
}

void Enemy::stopTouches() {
    if (touchListener_) removeEventListener("touch", gv::Value(touchListener_));
}

void Enemy::removeSelf() {
    if (destroyed_) return;
    // Set before the teardown, so a second call returns at once and callbacks that test the flag
    // do nothing.
    destroyed_ = true;
    stopMarkFollower();
    Group::removeSelf();
    cancelTransitions();
    cancelTimers();
    // The mark lies outside this group and would otherwise stay on the screen.
    if (mark_) mark_->removeSelf();
}

}  // namespace zorvane
