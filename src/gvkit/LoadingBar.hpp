#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/TransitionControls.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVTransitionImproved;

// The names of the loading bar's built-in animations, also published as globals of the same
// names when GVLoadingBar loads.
inline constexpr const char* kLoadingBarAnimationMove = "kLoadingBarAnimationMove";
inline constexpr const char* kLoadingBarAnimationScale = "kLoadingBarAnimationScale";

// Where the fill images stand and how they are scaled at fraction 0 and at fraction 1.
struct FillTravel {
    double initialX = 0, finalX = 0, initialY = 0, finalY = 0;
    double initialXScale = 1, finalXScale = 1, initialYScale = 1, finalYScale = 1;
};

// A progress bar over a value range: one or more fill images slide (or scale) inside a masked
// window between their empty and full positions, in proportion to the value, at once or at a
// speed. Children in order: the optional background, the fill group, the optional foreground.
// The animation is a built-in one by name or a function called with (bar, fraction, animate);
// tweens are the bar's own, so pause, resume and stop act on this bar only.
class LoadingBar : public platform::Group {
    struct Private {};

public:
    struct FillImage {
        platform::DisplayObjectPtr image;
        std::optional<double> speed;  // its own factor on the bar's speed
    };
    struct Parts {
        platform::DisplayObjectPtr background;
        platform::GroupPtr fillGroup;
        std::vector<FillImage> fillImages;
        platform::DisplayObjectPtr foreground;
        FillTravel travel;
        double minValue = 0, maxValue = 100;
        platform::ReferencePoint fillReferencePoint = platform::ReferencePoint::Center;
        double speed = 1;  // content (or scale) units per ms
        Value animation;
        TablePtr orientation;
        std::string transition = "linear";
        std::shared_ptr<GVTransitionImproved> tweens;
    };

    static std::shared_ptr<LoadingBar> create(Parts parts);
    LoadingBar(Private, Parts parts);

    // Shows the value: the fraction |value - minValue| / |maxValue - minValue|, not clamped.
    // With an empty range the value recorded is 0 and the fill empty.
    void setValue(double value, bool animate = false);
    // Shows a fraction through the bar's animation.
    void setPercent(double fraction, bool animate = false);
    // Cancels every tween of the bar, leaving the fill where it is.
    void stop() { transitions_->cancelAllTransitions(); }
    void pause() { transitions_->pauseAllTransitions(); }
    void resume() { transitions_->resumeAllTransitions(); }

    const std::vector<FillImage>& fillImages() const { return fillImages_; }
    const platform::DisplayObjectPtr& background() const { return background_; }
    const platform::DisplayObjectPtr& foreground() const { return foreground_; }
    const platform::GroupPtr& fillGroup() const { return fillGroup_; }
    const FillTravel& travel() const { return travel_; }
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    std::optional<double> value() const { return value_; }
    std::optional<double> percent() const { return percent_; }
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    const Value& animation() const { return animation_; }
    void setAnimation(Value animation) { animation_ = std::move(animation); }
    const TablePtr& orientation() const { return orientation_; }
    const std::string& transition() const { return transition_; }
    platform::ReferencePoint fillReferencePoint() const { return fillReferencePoint_; }
    TransitionControls& transitionControls() { return *transitions_; }

    // "value", "percent", "minValue", "maxValue", "speed", "animation" and the eight travel
    // fields; "speed" and "animation" can be written.
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

private:
    enum class Motion { Move, Scale };
    void animateFill(Motion motion, double fraction, bool animate);

    platform::DisplayObjectPtr background_;
    platform::GroupPtr fillGroup_;
    std::vector<FillImage> fillImages_;
    platform::DisplayObjectPtr foreground_;
    FillTravel travel_;
    double minValue_, maxValue_;
    platform::ReferencePoint fillReferencePoint_;
    double speed_;
    Value animation_;
    TablePtr orientation_;
    std::string transition_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    std::shared_ptr<TransitionControls> transitions_ = std::make_shared<TransitionControls>();
    std::optional<double> value_;
    std::optional<double> percent_;
};

}  // namespace gv
