#include "gvkit/LoadingBar.hpp"

#include <cmath>

#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/WidgetParts.hpp"

namespace gv {

namespace {

double between(double from, double to, double fraction) {
    return from + fraction * (to - from);
}

}  // namespace

LoadingBar::LoadingBar(Private, Parts parts)
    : background_(std::move(parts.background)),
      fillGroup_(std::move(parts.fillGroup)),
      fillImages_(std::move(parts.fillImages)),
      foreground_(std::move(parts.foreground)),
      travel_(parts.travel),
      minValue_(parts.minValue),
      maxValue_(parts.maxValue),
      fillReferencePoint_(parts.fillReferencePoint),
      speed_(parts.speed),
      animation_(std::move(parts.animation)),
      orientation_(std::move(parts.orientation)),
      transition_(std::move(parts.transition)),
      tweens_(std::move(parts.tweens)) {}

std::shared_ptr<LoadingBar> LoadingBar::create(Parts parts) {
    auto bar = std::make_shared<LoadingBar>(Private{}, std::move(parts));
    for (const auto& part : {bar->background_, platform::DisplayObjectPtr(bar->fillGroup_),
                             bar->foreground_}) {
        if (part) bar->insert(part);
    }
    return bar;
}

void LoadingBar::setValue(double value, bool animate) {
    if (minValue_ == maxValue_) {
        value_ = 0;
        setPercent(0, false);
        return;
    }
    value_ = value;
    setPercent(std::abs(value - minValue_) / std::abs(maxValue_ - minValue_), animate);
}

void LoadingBar::setPercent(double fraction, bool animate) {
    percent_ = fraction;
    if (animation_.isFunction()) {
        animation_.call({Value(shared_from_this()), fraction, animate});
    } else if (animation_ == Value(kLoadingBarAnimationMove)) {
        animateFill(Motion::Move, fraction, animate);
    } else if (animation_ == Value(kLoadingBarAnimationScale)) {
        animateFill(Motion::Scale, fraction, animate);
    }
}

void LoadingBar::animateFill(Motion motion, double fraction, bool animate) {
    const auto& t = travel_;
    const bool move = motion == Motion::Move;
    const double a = move ? between(t.initialX, t.finalX, fraction)
                          : between(t.initialXScale, t.finalXScale, fraction);
    const double b = move ? between(t.initialY, t.finalY, fraction)
                          : between(t.initialYScale, t.finalYScale, fraction);
    for (std::size_t i = 0; i < fillImages_.size(); ++i) {
        const auto& [image, imageSpeed] = fillImages_[i];
        image->setReferencePoint(fillReferencePoint_);
        // One tween per image: a new change replaces the one still moving it, which would
        // otherwise carry it on to the older value after this one ends.
        const std::string key = "fill" + std::to_string(i + 1);
        const double rate = speed_ * imageSpeed.value_or(0);
        if (animate && (!imageSpeed || *imageSpeed == 0)) continue;
        if (!animate || rate <= 0) {
            transitions_->cancelTransition(Value(key));
            if (move) {
                image->setPosition(a, b);
            } else {
                image->setScale(a, b);
            }
            continue;
        }
        TweenParams params;
        params.transition = transition_;
        if (move) {
            params.x = a;
            params.y = b;
            params.time = distanceBetween(image->x(), image->y(), a, b) / rate;
        } else {
            params.xScale = a;
            params.yScale = b;
            params.time = distanceBetween(image->xScale(), image->yScale(), a, b) / rate;
        }
        transitions_->startTransition(key, tweens_->to(image, params));
    }
}

Value LoadingBar::get(std::string_view name) const {
    const auto optional = [](const std::optional<double>& v) { return v ? Value(*v) : Value(); };
    if (name == "value") return optional(value_);
    if (name == "percent") return optional(percent_);
    if (name == "minValue") return minValue_;
    if (name == "maxValue") return maxValue_;
    if (name == "speed") return speed_;
    if (name == "animation") return animation_;
    if (name == "initialX") return travel_.initialX;
    if (name == "finalX") return travel_.finalX;
    if (name == "initialY") return travel_.initialY;
    if (name == "finalY") return travel_.finalY;
    if (name == "initialXScale") return travel_.initialXScale;
    if (name == "finalXScale") return travel_.finalXScale;
    if (name == "initialYScale") return travel_.initialYScale;
    if (name == "finalYScale") return travel_.finalYScale;
    return Group::get(name);
}

void LoadingBar::set(std::string_view name, const Value& value) {
    if (name == "speed" && value.isNumber()) {
        speed_ = value.asNumber();
    } else if (name == "animation") {
        animation_ = value;
    } else {
        Group::set(name, value);
    }
}

}  // namespace gv
