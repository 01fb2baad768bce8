#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "gvkit/StateButton.hpp"
#include "gvkit/TransitionControls.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVTransitionImproved;

// A cool-down button: a two-state button (state 1 enabled, state 2 the disabled look shown while
// cooling down) with a masked fill above it. `delay` starts a cool-down: the disabled look shows
// and the fill image slides from its start to its end position in `delayTime` ms, after which the
// button is enabled again by itself. The sequence runs on a table-driven state machine (its
// record is `machine()`, whose `state` is 1 or 2) and the fill on a pausable tween of the
// button's own transition controls. The button never delays itself: the enabled state's
// listeners call `delay`.
class TimedButton : public platform::Group {
    struct Private {};

public:
    // Where the fill image starts and ends each cool-down, in the fill group's coordinates.
    struct Travel {
        double initialX = 0, initialY = 0, finalX = 0, finalY = 0;
    };
    struct Parts {
        std::shared_ptr<StateButton> button;
        platform::GroupPtr fillGroup;  // holds the fill image, masked
        platform::DisplayObjectPtr fillImage;
        Travel travel;
        double delayTime = 1000;
        std::shared_ptr<GVTransitionImproved> tweens;
        TablePtr machineDefinition;
    };

    // The machine definition that every cool-down button shares.
    static TablePtr newMachineDefinition();
    // Assembles the button and enters state 1 (enabled look, fill hidden).
    static std::shared_ptr<TimedButton> create(Parts parts);
    TimedButton(Private, Parts parts);

    const std::shared_ptr<StateButton>& button() const { return button_; }
    const platform::GroupPtr& fillGroup() const { return fillGroup_; }
    const platform::DisplayObjectPtr& fillImage() const { return fillImage_; }
    const Travel& travel() const { return travel_; }
    double delayTime() const { return delayTime_; }
    const TablePtr& machine() const { return machine_; }
    // 1 while enabled, 2 while cooling down.
    Value state() const { return machine_->get("state"); }
    TransitionControls& transitionControls() { return *transitions_; }

    // Starts a cool-down when enabled; ignored during one.
    void delay();
    // Ends a running cool-down at once (its fill tween too); ignored when enabled.
    void restore();
    // Pause and resume the fill: paused time does not count towards the cool-down.
    void pause() { transitions_->pauseAllTransitions(); }
    void resume() { transitions_->resumeAllTransitions(); }
    // Cancels the fill: a cool-down under way then lasts until restore or resetState.
    void stop() { transitions_->cancelAllTransitions(); }
    // Places the fill image at its start and tweens it to its end in delayTime ms (linear), then
    // calls the listener.
    void makeDelayAnimation(std::function<void()> onComplete);
    // Enters state 1 from any state.
    void resetState();

    // "state", "delayTime", "initialX", "initialY", "finalX", "finalY", "button", "fillGroup".
    Value get(std::string_view name) const override;

private:
    void enterEnabled();
    void enterCoolingDown();
    void input(const char* name);

    std::shared_ptr<StateButton> button_;
    platform::GroupPtr fillGroup_;
    platform::DisplayObjectPtr fillImage_;
    Travel travel_;
    double delayTime_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    std::shared_ptr<TransitionControls> transitions_ = std::make_shared<TransitionControls>();
    std::optional<int> fillTween_;
    TablePtr machine_ = Table::make();
};

}  // namespace gv
