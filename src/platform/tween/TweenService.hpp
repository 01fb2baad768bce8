#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Animatable.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Easing.hpp"

namespace platform {

class Runtime;

// What an engine tween animates, and how.
struct TweenParams {
    // Named numeric properties of the target: their end values, or their changes with `delta`.
    std::vector<std::pair<std::string, double>> properties;
    double time = 500;  // ms of the run
    double delay = 0;   // ms before the run
    bool delta = false;
    EasingFunction transition;  // linear when empty
    std::function<void()> onStart;
    std::function<void()> onComplete;
};

// An engine tween: the handle that to, from and dissolve return.
class EngineTween : public gv::Object {
public:
    // Neither complete, cancelled nor dropped.
    bool isActive() const { return active_; }

private:
    friend class TweenService;
    struct Channel {
        std::weak_ptr<Animatable> target;
        std::string property;
        double value = 0;  // the end value, or the change when relative
        bool relative = false;
        bool present = false;  // the target had the property when the run began
        double start = 0;
        double change = 0;
    };

    std::vector<Channel> channels_;
    double startTime_ = 0;
    double time_ = 0;
    double delay_ = 0;
    EasingFunction easing_;
    std::function<void()> onStart_;
    std::function<void()> onComplete_;
    std::uint64_t startFrame_ = 0;
    bool running_ = false;  // the delay is over and the start values are taken
    bool active_ = true;
};

using EngineTweenPtr = std::shared_ptr<EngineTween>;

// The platform's tween engine. Tweens advance once per frame in the Tweens phase, starting with the
// frame after the one that started them; the start values are read when the delay is over. Targets
// are held weakly: a tween whose target has gone or reports isRemoved() is dropped without its
// completion, so nothing ever writes to a removed object.
class TweenService {
public:
    explicit TweenService(Runtime& runtime);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Animates the target's properties from their current values to those given.
    EngineTweenPtr to(const std::shared_ptr<Animatable>& target, TweenParams params);
    // Puts the target at the given values at once and animates it back to where it was.
    EngineTweenPtr from(const std::shared_ptr<Animatable>& target, TweenParams params);
    // Cross-fade: the first fades out to alpha 0 while the second fades in from 0 to 1.
    EngineTweenPtr dissolve(const std::shared_ptr<Animatable>& first,
                            const std::shared_ptr<Animatable>& second, double time, double delay);
    // Stops a tween where it is, without its completion. An ended or absent tween is ignored.
    void cancel(const EngineTweenPtr& tween);

    std::size_t activeCount() const { return activeCount_; }

private:
    EngineTweenPtr start(const std::shared_ptr<Animatable>& target, TweenParams params,
                         std::vector<EngineTween::Channel> channels);
    void advance();
    void advanceTween(EngineTween& tween, double now);
    void finish(EngineTween& tween);
    static std::shared_ptr<Animatable> presentTarget(const EngineTween::Channel& channel);

    Runtime& runtime_;
    int stepId_ = 0;
    std::vector<EngineTweenPtr> tweens_;
    std::size_t activeCount_ = 0;
    bool advancing_ = false;
};

}  // namespace platform
