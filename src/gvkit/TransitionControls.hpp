#pragma once

#include <memory>
#include <string>

#include "gvkit/KeyedRegistry.hpp"
#include "gvkit/Tween.hpp"

namespace gv {

// Named and unnamed tweens of GVTransitionImproved kept by one owner, paused, resumed and
// cancelled by key or all at once. The controls never create tweens: `to` or `from` does, and
// startTransition files it. Tweens are held weakly: a completed or cancelled tween stays under its
// key until nothing else holds it. A class keeps one as a member; a table gets one through
// GVTransitionImproved::addImprovedTransitionControlsToTable.
class TransitionControls : public Object {
public:
    // Files the tween under the name, cancelling a tween filed under it before. Returns the name.
    std::string startTransition(const std::string& name, const TweenPtr& tween);
    // Files the tween under the next integer key, which it returns.
    int startTransition(const TweenPtr& tween);
    void pauseTransition(const Value& key);
    void resumeTransition(const Value& key);
    void cancelTransition(const Value& key);  // the entry stays
    void pauseAllTransitions();
    void resumeAllTransitions();
    void cancelAllTransitions();

    TweenPtr transition(const Value& key) const { return gvtransitions_.get(key); }

    // Puts the controls on a table: the field `gvtransitions` and the seven operations, which
    // take the table first (startTransition(object, name, tween) or startTransition(object,
    // tween)).
    static void installOn(const TablePtr& object,
                          const std::shared_ptr<TransitionControls>& controls);

private:
    template <class Act>
    void forEach(Act act);
    void fileNamed(const Value& name, const TweenPtr& tween);

    WeakKeyedRegistry<Tween> gvtransitions_;
};

}  // namespace gv
