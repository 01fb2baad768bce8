/*
 * Moves an object's numeric properties from their present values to target values, one step per
 * frame. The constructor turns the params into channels of start, end and change; onFrame then
 * advances the tween's own time, waits out the delay and leads to stepObject, loop or complete.
 * Callbacks run in the midst of this and may remove the object, so its presence is tested again
 * after them. The object and the engine are held weakly, and cancel takes the tween off the
 * engine.
 */
#include "gvkit/Tween.hpp"

#include <array>
#include <utility>

#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Console.hpp"
#include "platform/runtime/CallbackGuard.hpp"

namespace gv {

namespace {

constexpr std::size_t kPropertyCount = kTweenPropertyCount;

// Indexed by the value of TweenProperty, like kFields below, so both arrays must follow the order
// of the enum. An entry left out at the end still compiles, as an empty name or a null member
// pointer.
constexpr std::array<std::string_view, kPropertyCount> kPropertyNames{
    "x",     "y",     "width",      "height",     "xScale",       "yScale", "alpha", "rotation",
    "maskX", "maskY", "maskScaleX", "maskScaleY", "maskRotation", "vx",     "vy",
};

constexpr TweenProperty propertyAt(std::size_t i) {
    return static_cast<TweenProperty>(i);
}

constexpr const char* kObjectMissing = "Transition Warning: Object Missing. Cancelling transition.";

using Field = std::optional<double> TweenParams::*;
constexpr std::array<Field, kPropertyCount> kFields{
    &TweenParams::x,
    &TweenParams::y,
    &TweenParams::width,
    &TweenParams::height,
    &TweenParams::xScale,
    &TweenParams::yScale,
    &TweenParams::alpha,
    &TweenParams::rotation,
    &TweenParams::maskX,
    &TweenParams::maskY,
    &TweenParams::maskScaleX,
    &TweenParams::maskScaleY,
    &TweenParams::maskRotation,
    &TweenParams::vx,
    &TweenParams::vy,
};

GVEasing::Equation equationOrLinear(const std::optional<std::string>& name) {
    // No name and an unknown name both end in the linear equation, so the result can be called
    // without a test.
    const auto found = name ? GVEasing::equation(*name) : nullptr;
    return found ? found : GVEasing::equation("linear");
}

}  // namespace

std::string_view tweenPropertyName(TweenProperty property) {
    return kPropertyNames[static_cast<std::size_t>(property)];
}

std::optional<double>& TweenParams::operator[](TweenProperty property) {
    return this->*kFields[static_cast<std::size_t>(property)];
}

const std::optional<double>& TweenParams::operator[](TweenProperty property) const {
    return this->*kFields[static_cast<std::size_t>(property)];
}

// movable_ is a plain pointer into an object that obj_ holds only weakly. It may be used only
// while a pointer from presentObject keeps the object alive, as the callers of write do.
Tween::Tween(Private, std::weak_ptr<GVTransitionImproved> engine,
             const std::shared_ptr<platform::Animatable>& object, const TweenParams& params,
             std::uint64_t startFrame)
    : transitionEasing_(params.transition),
      transitionEasingBounce_(params.transitionBounce),
      time_(params.time),
      delay_(params.delay),
      onStart_(params.onStart),
      onComplete_(params.onComplete),
      onLoop_(params.onLoop),
      loopCount_(params.loopCount),
      bounce_(params.loopDirection == "bounce"),
      obj_(object),
      movable_(dynamic_cast<platform::Translatable*>(object.get())),
      engine_(std::move(engine)),
      startFrame_(startFrame) {
    // Start values are read now; an object without a property (no velocity, say) skips it.
    for (std::size_t i = 0; object && i < kPropertyCount; ++i) {
        const auto& target = params[propertyAt(i)];
        if (!target) continue;
        const auto current = object->animatableProperty(kPropertyNames[i]);
        if (!current) continue;
        // With x at 100 and a target of 30, delta gives end 130 and change 30; without it the end
        // is 30 and the change -70.
        const double change = params.delta ? *target : *target - *current;
        const double end = params.delta ? *current + *target : *target;
        channels_.push_back({propertyAt(i), {*current, end, change}});
    }
    // An explicit return easing wins. If there is none and the easing has no reverse, this stays
    // empty and the way back is linear.
    if (!transitionEasingBounce_) {
        if (const auto reverse = GVEasing::reverse(params.transition)) {
            transitionEasingBounce_ = std::string(*reverse);
        }
    }
    transition_ = equationOrLinear(transitionEasing_);
    for (const auto& entry : params.onFrac) onFrac_.push_back({entry, false});
}

void Tween::cancel() {
    if (!registered_) return;
    // Cleared before the engine is called, so a repeated or nested cancel returns at once;
    // complete relies on this when onComplete has already cancelled the tween.
    registered_ = false;
    if (auto engine = engine_.lock()) engine->unregister(*this);
}

std::shared_ptr<platform::Animatable> Tween::presentObject() const {
    auto object = obj_.lock();
    // An object that is still in memory counts as absent once it is removed or no longer answers
    // for x.
    if (!object || object->isRemoved() || !object->animatableProperty("x")) return nullptr;
    return object;
}

void Tween::write(platform::Animatable& object, const Channel& channel, double value) {
    const auto name = tweenPropertyName(channel.property);
    switch (channel.property) {
        case TweenProperty::x:
        case TweenProperty::y:
        case TweenProperty::rotation: {
            // Moves and turns go by the difference, through the object's own operations; for an
            // object without them that is the same as setting the value.
            if (!movable_) {
                object.setAnimatableProperty(name, value);
                break;
            }
            // Taken from the object's present value, so the move lands on the target even if other
            // code shifted it since the last frame: from 40 to 55 it translates by 15. An
            // unreadable property gives a difference of 0.
            const double difference = value - object.animatableProperty(name).value_or(value);
            if (channel.property == TweenProperty::x) {
                movable_->translate(difference, 0);
            } else if (channel.property == TweenProperty::y) {
                movable_->translate(0, difference);
            } else {
                movable_->rotate(difference);
            }
            break;
        }
        default:
            object.setAnimatableProperty(name, value);
    }
}

void Tween::onFrame(double time) {
    const double previous = std::exchange(prevTime_, time);  // paused time is never added
    if (!isActive_) return;
    // timeScale_ stretches the delay as well as the motion: at 0.5, a frame of 16 adds 8.
    timePassed_ += (time - previous) * timeScale_;
    const auto object = presentObject();
    if (!object) {
        platform::print(kObjectMissing);
        cancel();
        return;
    }
    if (timePassed_ - delay_ <= 0) return;
    if (onStart_) {
        // Emptied before the call, so onStart runs once for the whole tween and not again after a
        // loop.
        const auto onStart = std::exchange(onStart_, nullptr);
        platform::runCallback("a tween's onStart", {}, onStart);
        if (!presentObject()) return;  // removed by onStart: reported on the next frame
    }
    const double e = timePassed_ - delay_;
    // The last step falls short of time_, and the end is left to complete. With a time_ of 0 this
    // is false at once, so no step divides by zero on this path.
    if (e < time_) {
        stepObject(object, e);
    } else if (loopCount_ == 0) {
        complete();
    } else {
        // A loopCount_ of 2 plays three passes: 2 and 1 each start another, and 0 completes. A
        // negative count never meets 0 on its way down and keeps looping.
        loopCount_ -= 1;
        loop();
    }
}

void Tween::step(double e) {
    stepObject(presentObject(), e);
}

// Writes nothing when the object is absent or a fraction listener removed it.
void Tween::stepObject(const std::shared_ptr<platform::Animatable>& object, double e) {
    bool listened = false;
    for (auto& fraction : onFrac_) {
        const auto& share = fraction.entry.fraction;
        // With a time_ of 1000 and a share of 0.25, a step at 260 gives 0.26 and fires. The
        // listener receives the share, 0.25, and not the progress reached.
        if (fraction.used || !share || e / time_ < *share) continue;
        if (fraction.entry.listener) {
            platform::runCallback("a tween's onFrac", {}, [&] { fraction.entry.listener(*share); });
        }
        fraction.used = true;
        listened = true;
    }
    // The shared pointer keeps the object in memory, but a listener may have taken it off the
    // display, so it is looked up again when one could have run.
    if (!object || (listened && !presentObject())) return;
    for (const auto& channel : channels_) {
        write(*object, channel, transition_(e, channel.range.start, channel.range.change, time_));
    }
}

void Tween::complete() {
    if (const auto object = presentObject()) {
        // Writes the stored end instead of asking the equation, so the final value does not depend
        // on the easing or on how late the frame came.
        for (const auto& channel : channels_) write(*object, channel, channel.range.end);
    }
    for (const auto& fraction : onFrac_) {
        const auto& share = fraction.entry.fraction;
        // Shares that no step reached fire now, among them a share of 1, since steps stop before
        // time_. A share above 1 never fires.
        if (fraction.used || !share || *share > 1 || !fraction.entry.listener) continue;
        platform::runCallback("a tween's onFrac", {}, [&] { fraction.entry.listener(*share); });
    }
    if (onComplete_) {
        // Called through a copy, which stays valid if the member changes during the call; onLoop
        // is treated the same way.
        const auto onComplete = onComplete_;
        platform::runCallback("a tween's onComplete", {}, onComplete);
    }
    cancel();
}

void Tween::loop() {
    if (bounce_) revert();
    // Back to the end of the delay and not to 0, so the delay is not repeated. Time beyond the
    // pass is dropped: at 510 of 500, the next pass does not begin 10 ahead.
    timePassed_ = delay_;
    for (auto& fraction : onFrac_) fraction.used = false;
    if (onLoop_) {
        const auto onLoop = onLoop_;
        platform::runCallback("a tween's onLoop", {}, onLoop);
    }
}

void Tween::revert() {
    for (auto& channel : channels_) {
        // A pass from 0 to 100 becomes one from 100 to 0 with a change of -100. The easings swap
        // along with it, so a second call restores the first direction.
        std::swap(channel.range.start, channel.range.end);
        channel.range.change = channel.range.end - channel.range.start;
    }
    std::swap(transitionEasing_, transitionEasingBounce_);
    transition_ = equationOrLinear(transitionEasing_);
}

std::optional<Tween::Range> Tween::range(TweenProperty property) const {
    // Gives the range of the present pass, so start and end are exchanged on the way back of a
    // bounce. Empty when the params named no target or the object lacked the property at creation.
    for (const auto& channel : channels_) {
        if (channel.property == property) return channel.range;
    }
    return std::nullopt;
}

}  // namespace gv
