#pragma once

#include <memory>
#include <vector>

#include "gvkit/KeyedRegistry.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/tween/TweenService.hpp"

namespace gv {

// Tracked engine tweens: every tween started through it is tracked unless its caller asks
// otherwise, and cancelAll cancels every tracked one. Loading it keeps the global `transition`'s
// to, from, dissolve and cancel in GV.old as transitionTo, transitionFrom, transitionDissolve and
// transitionCancel, replaces them with tracking versions (a track flag as the last argument,
// tracked when it is true or absent; cancel ignores an absent tween), adds `transition.cancelAll`
// and publishes the global function addTransitionControlsToTable.
class GVTransition : public Module {
public:
    GVTransition();
    // Makes the module and installs its functions, as loading it does.
    static std::shared_ptr<GVTransition> load();

    platform::EngineTweenPtr to(const std::shared_ptr<platform::Animatable>& target,
                                platform::TweenParams params, bool track = true);
    platform::EngineTweenPtr from(const std::shared_ptr<platform::Animatable>& target,
                                  platform::TweenParams params, bool track = true);
    platform::EngineTweenPtr dissolve(const std::shared_ptr<platform::Animatable>& first,
                                      const std::shared_ptr<platform::Animatable>& second,
                                      double time, double delay, bool track = true);
    // An absent tween is ignored.
    void cancel(const platform::EngineTweenPtr& tween);
    // Cancels every tracked tween. Tweens leave the tracked list when nothing else holds them.
    void cancelAll();

    // The tracked tweens still held somewhere, in start order.
    std::vector<platform::EngineTweenPtr> trackedTweens() const { return tracked_.members(); }

    // Installs the engine-tween controls on a table: the field `transitions` and the operations
    // startTransition, cancelTransition and cancelAllTransitions, called with the table first.
    static void addTransitionControlsToTable(const TablePtr& object);

private:
    void installTransitionFunctions();
    platform::EngineTweenPtr tracking(platform::EngineTweenPtr tween, bool track);

    WeakList<platform::EngineTween> tracked_;
};

}  // namespace gv
