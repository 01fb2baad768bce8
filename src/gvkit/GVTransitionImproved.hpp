#pragma once

#include <memory>
#include <vector>

#include "gvkit/Tween.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace platform {
class Runtime;
}

namespace gv {

// The library's own tween engine: pausable, looping and bouncing tweens driven by the per-frame
// event (each frame after the "enterFrame" listeners, tweens in start order; a tween started
// during a frame is first heard on the next). The engine holds every live tween until it completes
// or is cancelled.
class GVTransitionImproved : public Module {
public:
    GVTransitionImproved();
    ~GVTransitionImproved() override;

    void cancel(const TweenPtr& tween);
    void pause(const TweenPtr& tween);
    void resume(const TweenPtr& tween);
    // Animates the object from its current values to those in params.
    TweenPtr to(const std::shared_ptr<platform::Animatable>& object, const TweenParams& params);
    // Puts the object at the values in params and animates it back to where it was; params then
    // holds the values the tween runs to (the object's previous values, or negated changes).
    TweenPtr from(const std::shared_ptr<platform::Animatable>& object, TweenParams& params);
    void cancelAll();
    void pauseAll();
    void resumeAll();
    // Installs TransitionControls on a table: the field `gvtransitions` and the operations
    // startTransition, pauseTransition, pauseAllTransitions, resumeTransition,
    // resumeAllTransitions, cancelTransition and cancelAllTransitions, called with the table first.
    static void addImprovedTransitionControlsToTable(const TablePtr& object);

    // The live tweens in start order.
    std::vector<TweenPtr> tweens() const;

private:
    friend class Tween;
    void unregister(Tween& tween);
    void onFrame();

    platform::Runtime* runtime_;
    int frameStep_ = 0;
    std::vector<TweenPtr> registry_;  // cancelled ones are swept out when no frame is running
    std::size_t cancelledInRegistry_ = 0;
    bool inFrame_ = false;
};

}  // namespace gv
