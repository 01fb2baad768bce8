/*
 * Plays a single rise, grow and fade tween on a label group and makes sure the pending callback
 * runs at most once, whether the tween ends or stop cuts it short.
 */
#include "gvkit/AnimatedLabel.hpp"

#include "gvkit/GVTransitionImproved.hpp"

namespace gv {

std::shared_ptr<AnimatedLabel> AnimatedLabel::create(std::shared_ptr<GVTransitionImproved> engine,
                                                     platform::DisplayObjectPtr text,
                                                     platform::DisplayObjectPtr shadow) {
    auto label = std::shared_ptr<AnimatedLabel>(new AnimatedLabel());
    label->engine_ = std::move(engine);
    label->text_ = std::move(text);
    label->shadow_ = std::move(shadow);
    // The shadow goes in first so that the text is drawn over it.
    if (label->shadow_) label->insert(label->shadow_);
    if (label->text_) label->insert(label->text_);
    return label;
}

void AnimatedLabel::play(const Value& callback) {
    callback_ = callback;
    TweenParams params;
    // Relative to the current position: from y = 100 the label rises to 80, and playing it again
    // from there leads to 60.
    params.y = y() - kRise;
    params.xScale = kGrowth;
    params.yScale = kGrowth;
    params.alpha = 0;
    params.time = kDurationMs;
    params.transition = "inQuad";
    std::weak_ptr<AnimatedLabel> weak = std::static_pointer_cast<AnimatedLabel>(sharedFromThis());
    params.onComplete = [weak] {
        if (auto self = weak.lock()) self->onCompleteAnimation();
    };
    transitions_->startTransition(engine_->to(sharedFromThis(), params));
}

void AnimatedLabel::stop() {
    transitions_->cancelAllTransitions();
    onCompleteAnimation();
}

void AnimatedLabel::onCompleteAnimation() {
    if (callback_.isNil()) return;
    const Value callback = callback_;
    // Cleared before the call, so the callback may itself start a new play without losing the
    // callback given to that one.
    callback_ = {};
    if (callback.isFunction()) callback.call();
}

}  // namespace gv
