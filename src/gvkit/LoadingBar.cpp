/*
 * Turns a value into a fraction of its range and shows it by sliding or scaling the fill images.
 * setValue computes the fraction, setPercent records it and picks the animation, and animateFill
 * applies it to the images, either at once or with tweens timed by distance and speed. A function
 * given as the animation takes the place of animateFill.
 */
#include "gvkit/LoadingBar.hpp"

#include <cmath>

#include "gvkit/WidgetParts.hpp"

namespace gv {

namespace {

// The fraction is not limited: from 10 to 50, 0.25 gives 20 and 1.5 gives 70.
double between(double from, double to, double fraction) {
    return from + fraction * (to - from);
}

}  // namespace

LoadingBar::LoadingBar(Private, Parts parts)
    : FillBar(std::move(parts.frame)),
      minValue_(parts.minValue),
      maxValue_(parts.maxValue),
      speed_(parts.speed) {
    for (std::size_t i = 0; i < images().size(); ++i) {
        // Images beyond the end of the speeds list get no speed, which matters in animateFill.
        fillImages_.push_back({images()[i], i < parts.speeds.size() ? parts.speeds[i] : std::nullopt});
    }
}

std::shared_ptr<LoadingBar> LoadingBar::create(Parts parts) {
    auto bar = std::make_shared<LoadingBar>(Private{}, std::move(parts));
    bar->insertParts();
    return bar;
}

void LoadingBar::setValue(double value, bool animate) {
    // An empty range would divide by zero below.
    if (minValue_ == maxValue_) {
        value_ = 0;
        setPercent(0, false);
        return;
    }
    value_ = value;
    // The absolute values let a range run downwards: from 100 to 0, a value of 75 gives 25 / 100 =
    // 0.25.
    setPercent(std::abs(value - minValue_) / std::abs(maxValue_ - minValue_), animate);
}

void LoadingBar::setPercent(double fraction, bool animate) {
    // Recorded before the animation runs, so a function animation can already read it. A direct
    // call leaves the bar's value as it was.
    percent_ = fraction;
    if (animation().isFunction()) {
        animation().call({Value(shared_from_this()), fraction, animate});
    } else if (animation() == Value(kLoadingBarAnimationMove)) {
        animateFill(Motion::Move, fraction, animate);
    } else if (animation() == Value(kLoadingBarAnimationScale)) {
        animateFill(Motion::Scale, fraction, animate);
    }
}

void LoadingBar::animateFill(Motion motion, double fraction, bool animate) {
    const auto& t = travel();
    const bool move = motion == Motion::Move;
    const double a = move ? between(t.initialX, t.finalX, fraction)
                          : between(t.initialXScale, t.finalXScale, fraction);
    const double b = move ? between(t.initialY, t.finalY, fraction)
                          : between(t.initialYScale, t.finalYScale, fraction);
    for (std::size_t i = 0; i < fillImages_.size(); ++i) {
        const auto& [image, imageSpeed] = fillImages_[i];
        image->setReferencePoint(fillReferencePoint());
        // One tween per image: a new change replaces the one still moving it, which would
        // otherwise carry it on to the older value after this one ends.
        const std::string key = "fill" + std::to_string(i + 1);
        const double rate = speed_ * imageSpeed.value_or(0);
        // An image without a speed of its own, or with 0, sits out animated changes and stays put
        // until an unanimated one.
        if (animate && (!imageSpeed || *imageSpeed == 0)) continue;
        // A rate of zero or less cannot time a tween, so with a bar speed of 0 even an animated
        // change is placed at once.
        if (!animate || rate <= 0) {
            // A tween still running under this key would otherwise move the image away from the
            // place set next.
            transitions_->cancelTransition(Value(key));
            if (move) {
                image->setPosition(a, b);
            } else {
                image->setScale(a, b);
            }
            continue;
        }
        TweenParams params;
        params.transition = transition();
        if (move) {
            params.x = a;
            params.y = b;
            // A bar speed of 0.5 and an image factor of 0.5 give a rate of 0.25 per ms, so 80
            // units take 320 ms. Images with different factors arrive at different times.
            params.time = distanceBetween(image->x(), image->y(), a, b) / rate;
        } else {
            params.xScale = a;
            params.yScale = b;
            params.time = distanceBetween(image->xScale(), image->yScale(), a, b) / rate;
        }
        startTween(image, params, key);
    }
}

Value LoadingBar::get(std::string_view name) const {
    const auto optional = [](const std::optional<double>& v) { return v ? Value(*v) : Value(); };
    if (name == "value") return optional(value_);
    if (name == "percent") return optional(percent_);
    if (name == "minValue") return minValue_;
    if (name == "maxValue") return maxValue_;
    if (name == "speed") return speed_;
    return FillBar::get(name);
}

void LoadingBar::set(std::string_view name, const Value& value) {
    // A new speed counts from the next change on; tweens already started keep their time. A speed
    // that is not a number goes to the base class like other fields.
    if (name == "speed" && value.isNumber()) {
        speed_ = value.asNumber();
    } else {
        FillBar::set(name, value);
    }
}

}  // namespace gv
