#pragma once

#include <memory>

#include "gvkit/TransitionControls.hpp"
#include "platform/core/Value.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVTransitionImproved;

// A styled text label, with its shadow copy behind it when it has one, that floats up and fades
// out on `play`. Its tween is one of the label's own transition controls, so pause, resume and
// stop act on it; paused time does not count.
class AnimatedLabel : public platform::Group {
public:
    static constexpr double kRise = 20;
    static constexpr double kGrowth = 1.2;
    static constexpr double kDurationMs = 500;

    static std::shared_ptr<AnimatedLabel> create(std::shared_ptr<GVTransitionImproved> engine,
                                                 platform::DisplayObjectPtr text,
                                                 platform::DisplayObjectPtr shadow);

    const platform::DisplayObjectPtr& text() const { return text_; }
    // Null without a shadow style.
    const platform::DisplayObjectPtr& shadow() const { return shadow_; }

    // Floats the label 20 units up from where it stands, grows it to 1.2 times its size and fades
    // it out in 500 ms ("inQuad"); the callback (a function) runs once when that ends or is
    // stopped. The label stays where the animation left it.
    void play(const Value& callback = {});
    void pause() { transitions_->pauseAllTransitions(); }
    void resume() { transitions_->resumeAllTransitions(); }
    // Cancels the animation and runs the pending callback at once.
    void stop();
    // Runs the pending callback, if any, and clears it.
    void onCompleteAnimation();
    // The pending callback of the running play, nil once called.
    const Value& callback() const { return callback_; }
    TransitionControls& transitions() { return *transitions_; }

private:
    AnimatedLabel() = default;

    std::shared_ptr<GVTransitionImproved> engine_;
    std::shared_ptr<TransitionControls> transitions_ = std::make_shared<TransitionControls>();
    platform::DisplayObjectPtr text_;
    platform::DisplayObjectPtr shadow_;
    Value callback_;
};

}  // namespace gv
