/*
 * Keeps a list of running tweens and moves them on from a frame step. to, from and dissolve each
 * build channels, one per animated property, and hand them to start(), which stamps the time and
 * frame and appends the tween. On later frames advance() passes each active tween to
 * advanceTween(), which waits out the delay, reads the start values, writes eased values and
 * finally completes. Ended tweens are only marked inactive at first; the list is swept when a pass
 * ends.
 */
#include "platform/tween/TweenService.hpp"

#include <algorithm>

#include "platform/runtime/CallbackGuard.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

TweenService::TweenService(Runtime& runtime) : runtime_(runtime) {
    stepId_ = runtime_.addFrameStep(FramePhase::Tweens, [this] { advance(); });
}

// The frame step captures this, so it must be gone before the service is.
TweenService::~TweenService() {
    runtime_.removeFrameStep(stepId_);
}

EngineTweenPtr TweenService::start(const std::shared_ptr<Animatable>& target, TweenParams params,
                                   std::vector<EngineTween::Channel> channels) {
    auto tween = std::make_shared<EngineTween>();
    tween->channels_ = std::move(channels);
    if (tween->channels_.empty()) {
        // Still a tween of the target: it keeps the target's lifetime rule and completes.
        tween->channels_.push_back({target, "", 0, true});
    }
    // Delay and run are both measured from this moment, not from the first frame that advances the
    // tween.
    tween->startTime_ = runtime_.getTimer();
    tween->time_ = params.time;
    tween->delay_ = params.delay;
    tween->easing_ =
        params.transition ? std::move(params.transition) : EasingFunction(linearEasing);
    tween->onStart_ = std::move(params.onStart);
    tween->onComplete_ = std::move(params.onComplete);
    // advance() skips the tween until the frame number has passed this one.
    tween->startFrame_ = runtime_.frameNumber();
    tweens_.push_back(tween);
    ++activeCount_;
    return tween;
}

EngineTweenPtr TweenService::to(const std::shared_ptr<Animatable>& target, TweenParams params) {
    std::vector<EngineTween::Channel> channels;
    for (const auto& [name, value] : params.properties) {
        channels.push_back({target, name, value, params.delta});
    }
    return start(target, std::move(params), std::move(channels));
}

// The jump happens here, before any delay. With a property at 10 and a value of 30, a plain tween
// jumps to 30 and ends at 10; with delta it jumps to 40 and its channel changes by -30, back to
// 10. Properties the target does not report are left out.
EngineTweenPtr TweenService::from(const std::shared_ptr<Animatable>& target, TweenParams params) {
    std::vector<EngineTween::Channel> channels;
    for (const auto& [name, value] : params.properties) {
        const auto current = target ? target->animatableProperty(name) : std::nullopt;
        if (!current) continue;
        if (params.delta) {
            target->setAnimatableProperty(name, *current + value);
            channels.push_back({target, name, -value, true});
        } else {
            target->setAnimatableProperty(name, value);
            channels.push_back({target, name, *current, false});
        }
    }
    return start(target, std::move(params), std::move(channels));
}

EngineTweenPtr TweenService::dissolve(const std::shared_ptr<Animatable>& first,
                                      const std::shared_ptr<Animatable>& second, double time,
                                      double delay) {
    // The second object turns transparent at once, even when a delay holds back the fade itself.
    if (second) second->setAnimatableProperty("alpha", 0);
    TweenParams params;
    params.time = time;
    params.delay = delay;
    std::vector<EngineTween::Channel> channels{{first, "alpha", 0, false},
                                               {second, "alpha", 1, false}};
    return start(first, std::move(params), std::move(channels));
}

void TweenService::cancel(const EngineTweenPtr& tween) {
    if (tween && tween->active_) finish(*tween);
}

// Call this once per tween, while it is active, or the count drops twice. The entry stays in the
// list until the next advance() ends.
void TweenService::finish(EngineTween& tween) {
    tween.active_ = false;
    tween.onStart_ = nullptr;
    --activeCount_;
}

void TweenService::advance() {
    const double now = runtime_.getTimer();
    const auto frame = runtime_.frameNumber();
    // The sweep sits in a destructor so that it also runs if the pass is left by an exception.
    struct Advancing {
        TweenService& service;
        explicit Advancing(TweenService& s) : service(s) { service.advancing_ = true; }
        ~Advancing() {
            service.advancing_ = false;
            std::erase_if(service.tweens_, [](const EngineTweenPtr& t) { return !t->active_; });
        }
    } advancing(*this);
    // Listeners may start tweens (appended, first advanced next frame) or cancel any; entries stay
    // in place until the frame is over, so an index walk is safe.
    for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
        // The pointer is copied because a listener that starts a tween can make the vector
        // reallocate, and the tween must outlive its own callbacks.
        const EngineTweenPtr tween = tweens_[i];
        if (tween->active_ && tween->startFrame_ < frame) advanceTween(*tween, now);
    }
}

std::shared_ptr<Animatable> TweenService::presentTarget(const EngineTween::Channel& channel) {
    auto target = channel.target.lock();
    if (!target || target->isRemoved()) return nullptr;
    return target;
}

void TweenService::advanceTween(EngineTween& tween, double now) {
    auto targetsPresent = [&] {
        return std::all_of(tween.channels_.begin(), tween.channels_.end(),
                           [](const auto& c) { return presentTarget(c) != nullptr; });
    };
    // One missing target ends the whole tween, so a dissolve stops when either object goes.
    if (!targetsPresent()) {
        finish(tween);  // dropped without its completion
        return;
    }
    // Started at 1000 with a delay of 200 and a time of 500, the tween gives -100 at 1100 and
    // waits, gives 100 at 1300 and runs, and is done from 1700.
    const double elapsed = now - tween.startTime_ - tween.delay_;
    if (elapsed < 0) return;
    if (!tween.running_) {
        tween.running_ = true;
        for (auto& c : tween.channels_) {
            const auto current = c.property.empty()
                                     ? std::nullopt
                                     : presentTarget(c)->animatableProperty(c.property);
            // A property the target lacks is marked here and skipped on every write, while the
            // tween still runs its full time.
            c.present = current.has_value();
            c.start = current.value_or(0);
            c.change = c.relative ? c.value : c.value - c.start;
        }
        // Moving the listener out keeps it alive during the call even if it cancels the tween,
        // which clears the member.
        if (auto onStart = std::move(tween.onStart_)) {
            runCallback("a tween's onStart", {}, onStart);
            // The listener may have cancelled the tween or removed a target, so both are tested
            // again before any write.
            if (!tween.active_ || !targetsPresent()) return;
        }
    }
    const bool done = elapsed >= tween.time_;
    for (const auto& c : tween.channels_) {
        if (!c.present) continue;
        // The last write uses the exact end value, whatever the easing would give. A time of 0 is
        // done on its first step, so the easing never divides by it.
        const double value = done ? (c.relative ? c.start + c.change : c.value)
                                  : tween.easing_(elapsed, c.start, c.change, tween.time_);
        presentTarget(c)->setAnimatableProperty(c.property, value);
    }
    if (done) {
        auto onComplete = std::move(tween.onComplete_);
        // The tween is ended before its listener runs, so the listener sees it inactive and
        // cancelling it there does nothing.
        finish(tween);
        if (onComplete) runCallback("a tween's onComplete", {}, onComplete);
    }
}

}  // namespace platform
