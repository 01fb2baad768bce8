#pragma once

#include <memory>
#include <string>

#include "gvkit/KeyedRegistry.hpp"
#include "platform/tween/TweenService.hpp"

namespace gv {

// Named and unnamed engine tweens kept by one owner, cancelled by key or all at once. Tweens are
// held weakly: a finished or cancelled tween stays under its key until nothing else holds it.
// A class keeps one as a member; a table gets one through
// GVTransition::addTransitionControlsToTable.
class EngineTransitionControls : public Object {
public:
    // Files the tween under the next integer key, which it returns.
    int startTransition(const platform::EngineTweenPtr& tween);
    // Files the tween under the name, cancelling a tween filed under it before. Returns the name.
    std::string startTransition(const std::string& name, const platform::EngineTweenPtr& tween);
    // Cancels the tween under the key and forgets it.
    void cancelTransition(const Value& key);
    // Cancels every tween; the entries stay.
    void cancelAllTransitions();

    platform::EngineTweenPtr transition(const Value& key) const { return transitions_.get(key); }

    // Puts the controls on a table: the field `transitions` and the three operations, which take
    // the table first (startTransition(object, tween) or startTransition(object, name, tween)).
    static void installOn(const TablePtr& object,
                          const std::shared_ptr<EngineTransitionControls>& controls);

private:
    void fileNamed(const Value& name, const platform::EngineTweenPtr& tween);

    WeakKeyedRegistry<platform::EngineTween> transitions_;
};

}  // namespace gv
