#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gvkit/GVEasing.hpp"
#include "platform/core/Animatable.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Translatable.hpp"

namespace gv {

class GVTransitionImproved;

// The properties a tween animates, in the order it reads and writes them.
enum class TweenProperty : std::uint8_t {
    x,
    y,
    width,
    height,
    xScale,
    yScale,
    alpha,
    rotation,
    maskX,
    maskY,
    maskScaleX,
    maskScaleY,
    maskRotation,
    vx,
    vy,
};
inline constexpr std::size_t kTweenPropertyCount = 15;

// A listener called with the fraction once per run, on the first frame at or past that share of
// the run (before the frame's writes); with fraction 1 only when the tween completes.
struct FractionListener {
    std::optional<double> fraction;  // an entry without one is never called
    std::function<void(double fraction)> listener;
};

// What a tween of GVTransitionImproved animates. A property is animated when it holds a value.
struct TweenParams {
    std::optional<double> x, y, width, height, xScale, yScale, alpha, rotation;
    std::optional<double> maskX, maskY, maskScaleX, maskScaleY, maskRotation, vx, vy;
    bool delta = false;                 // the values are changes of the current values
    std::string transition = "linear";  // an easing name; linear for a name it does not know
    std::optional<std::string> transitionBounce;  // backward runs; the reverse easing by default
    double time = 500;                            // ms of one run
    double delay = 0;                             // ms before the first run
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void()> onLoop;
    double loopCount = 0;  // runs after the first; below 0 (or never reaching 0) without end
    std::string loopDirection = "forward";  // or "bounce": runs alternate direction
    std::vector<FractionListener> onFrac;

    std::optional<double>& operator[](TweenProperty property);
    const std::optional<double>& operator[](TweenProperty property) const;
};

// A tween of the library's engine: it moves one object from its values at creation to the
// targets, frame by frame on the per-frame event, and can be paused without losing or gaining
// time. The object is held weakly: once it has gone or been removed, the tween prints a warning
// and cancels itself, and nothing of it is called again.
class Tween : public Object {
    struct Private {};

public:
    Tween(Private, std::weak_ptr<GVTransitionImproved> engine,
          const std::shared_ptr<platform::Animatable>& object, const TweenParams& params,
          std::uint64_t startFrame);

    // Out of the engine without any callback; the object keeps its current values.
    void cancel();
    void pause() { isActive_ = false; }
    void resume() { isActive_ = true; }
    // Writes the end values, calls the remaining fraction listeners and onComplete, then cancels.
    void complete();
    // Writes the values at e ms into the current run, after the fraction listeners it reaches.
    void step(double e);
    // Ends a run that repeats: bounces if it should and starts the next run.
    void loop();
    // Swaps start and end values and the two easings.
    void revert();

    bool isActive() const { return isActive_; }        // false while paused
    bool isRegistered() const { return registered_; }  // neither completed nor cancelled
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale; }  // factor on the frame time
    double timePassed() const { return timePassed_; }
    double loopCount() const { return loopCount_; }
    const std::optional<std::string>& transitionEasing() const { return transitionEasing_; }
    const std::optional<std::string>& transitionEasingBounce() const {
        return transitionEasingBounce_;
    }
    // Start, end and change of an animated property; nothing for one it does not animate.
    struct Range {
        double start;
        double end;
        double change;
    };
    std::optional<Range> range(TweenProperty property) const;

private:
    friend class GVTransitionImproved;

    struct Channel {
        TweenProperty property;
        Range range;
    };
    struct Fraction {
        FractionListener entry;
        bool used = false;
    };

    // The per-frame handler for a frame at time `time`.
    void onFrame(double time);
    std::shared_ptr<platform::Animatable> presentObject() const;
    void write(platform::Animatable& object, const Channel& channel, double value);
    void stepObject(const std::shared_ptr<platform::Animatable>& object, double e);

    std::vector<Channel> channels_;
    std::optional<std::string> transitionEasing_;
    std::optional<std::string> transitionEasingBounce_;
    GVEasing::Equation transition_ = nullptr;
    double time_ = 500;
    double delay_ = 0;
    std::function<void()> onStart_;
    std::function<void()> onComplete_;
    std::function<void()> onLoop_;
    double timeScale_ = 1;
    double prevTime_ = 0;
    double timePassed_ = 0;
    double loopCount_ = 0;
    bool bounce_ = false;
    std::vector<Fraction> onFrac_;
    bool isActive_ = true;
    std::weak_ptr<platform::Animatable> obj_;
    platform::Translatable* movable_ = nullptr;  // obj_'s own moves; used only while obj_ lives

    std::weak_ptr<GVTransitionImproved> engine_;
    std::uint64_t startFrame_ = 0;  // first heard on the frame after it
    bool registered_ = true;
};

using TweenPtr = std::shared_ptr<Tween>;

// The property's key name ("x", "maskScaleX", ...).
std::string_view tweenPropertyName(TweenProperty property);

}  // namespace gv
