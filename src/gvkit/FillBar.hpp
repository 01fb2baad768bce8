#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gvkit/TransitionControls.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVStyle;
class GVTransitionImproved;

// Where the fill images stand and how they are scaled at fraction 0 and at fraction 1.
struct FillTravel {
    double initialX = 0, finalX = 0, initialY = 0, finalY = 0;
    double initialXScale = 1, finalXScale = 1, initialYScale = 1, finalYScale = 1;
};

// What the loading and life bars have in common: a group of, in order, an optional background,
// the fill group (fill images in a masked window) and an optional foreground, whose fill moves
// on pausable tweens of the bar's own transition controls, so that pause, resume and stop act on
// this bar only. The animation is a built-in one by name or a function.
class FillBar : public platform::Group {
public:
    struct Frame {
        platform::DisplayObjectPtr background;
        platform::GroupPtr fillGroup;
        std::vector<platform::DisplayObjectPtr> images;  // the fill images, in option order
        platform::DisplayObjectPtr foreground;
        FillTravel travel;
        platform::ReferencePoint fillReferencePoint = platform::ReferencePoint::Center;
        Value animation;
        TablePtr orientation;
        std::string transition = "linear";
        std::shared_ptr<GVTransitionImproved> tweens;
    };
    // The pieces of a bar from its options: `backgroundImage` and `foregroundImage` centred on
    // the bar, the fill images of the descriptors (at the reference point, at the fill group's
    // origin) masked by the file `mask` when one is named, the fill group standing by its centre
    // at the offset; and `animation`, `orientation` and `transition`. The travel is the bar's to
    // set. A descriptor that makes nothing is an error naming the image ("<imageName> <n>").
    static Frame makeFrame(GVStyle& style, const TablePtr& options,
                           const std::vector<Value>& descriptors, platform::ReferencePoint point,
                           platform::Point offset, const std::string& imageName,
                           std::string_view module, std::string_view operation);

    // Cancels the bar's tweens, leaving the fill where it is.
    virtual void stop() { transitions_->cancelAllTransitions(); }
    virtual void pause() { transitions_->pauseAllTransitions(); }
    virtual void resume() { transitions_->resumeAllTransitions(); }

    const platform::DisplayObjectPtr& background() const { return frame_.background; }
    const platform::GroupPtr& fillGroup() const { return frame_.fillGroup; }
    const platform::DisplayObjectPtr& foreground() const { return frame_.foreground; }
    const FillTravel& travel() const { return frame_.travel; }
    const Value& animation() const { return frame_.animation; }
    void setAnimation(Value animation) { frame_.animation = std::move(animation); }
    const TablePtr& orientation() const { return frame_.orientation; }
    const std::string& transition() const { return frame_.transition; }
    platform::ReferencePoint fillReferencePoint() const { return frame_.fillReferencePoint; }
    TransitionControls& transitionControls() { return *transitions_; }

    // "animation" (which can be written) and the eight travel fields.
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

protected:
    explicit FillBar(Frame frame) : frame_(std::move(frame)) {}
    // Puts the background, the fill group and the foreground in, in that order.
    void insertParts();
    const std::vector<platform::DisplayObjectPtr>& images() const { return frame_.images; }
    // Files a tween of an image: under a name it replaces the tween filed there before.
    void startTween(const platform::DisplayObjectPtr& image, const TweenParams& params,
                    const std::string& name = {});

    std::shared_ptr<TransitionControls> transitions_ = std::make_shared<TransitionControls>();

private:
    Frame frame_;
};

}  // namespace gv
