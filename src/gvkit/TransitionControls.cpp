/*
 * Files tweens made elsewhere under a name or an integer key and passes pause, resume and cancel
 * on to them. The registry holds them weakly, so each operation looks the tween up again and does
 * nothing when the key yields none. The calls for all tweens go through forEach, and installOn
 * offers the operations on a table.
 */
#include "gvkit/TransitionControls.hpp"

#include "gvkit/ControlsOnTable.hpp"

namespace gv {

void TransitionControls::fileNamed(const Value& name, const TweenPtr& tween) {
    // A name stands for one tween at a time: filing a second under "fade" cancels the first, which
    // would otherwise run on with no key leading to it.
    if (auto earlier = gvtransitions_.get(name)) {
        earlier->cancel();
        gvtransitions_.erase(name);
    }
    gvtransitions_.set(name, tween);
}

std::string TransitionControls::startTransition(const std::string& name, const TweenPtr& tween) {
    fileNamed(name, tween);
    return name;
}

int TransitionControls::startTransition(const TweenPtr& tween) {
    // The key is kept in a local because the caller needs it: it is the handle for pausing,
    // resuming or cancelling an unnamed tween.
    const int key = gvtransitions_.nextIntegerKey();
    gvtransitions_.set(key, tween);
    return key;
}

void TransitionControls::pauseTransition(const Value& key) {
    if (auto tween = gvtransitions_.get(key)) tween->pause();
}

void TransitionControls::resumeTransition(const Value& key) {
    if (auto tween = gvtransitions_.get(key)) tween->resume();
}

void TransitionControls::cancelTransition(const Value& key) {
    if (auto tween = gvtransitions_.get(key)) tween->cancel();
}

template <class Act>
void TransitionControls::forEach(Act act) {
    // Each tween is dereferenced unchecked, so entries() must leave out those that have expired.
    for (const auto& [key, tween] : gvtransitions_.entries()) act(*tween);
}

void TransitionControls::pauseAllTransitions() {
    forEach([](Tween& tween) { tween.pause(); });
}

void TransitionControls::resumeAllTransitions() {
    forEach([](Tween& tween) { tween.resume(); });
}

void TransitionControls::cancelAllTransitions() {
    forEach([](Tween& tween) { tween.cancel(); });
}

void TransitionControls::installOn(const TablePtr& object,
                                   const std::shared_ptr<TransitionControls>& controls) {
    object->set("gvtransitions", Value(controls));
    object->set("startTransition", makeFunction([controls](const Args& args) {
                    const Value& first = arg(args, 1);
                    // Argument 0 is the table. Only a string is taken as a name, and it is
                    // returned as the key; anything else is read as the tween itself and filed
                    // under the next integer, which is returned. Either result can be passed to
                    // pauseTransition and its siblings.
                    if (first.isString()) {
                        controls->fileNamed(first, arg(args, 2).toObject<Tween>());
                        return first;
                    }
                    return Value(controls->startTransition(first.toObject<Tween>()));
                }));
    installKeyOperation(object, "pauseTransition", controls, &TransitionControls::pauseTransition);
    installKeyOperation(object, "resumeTransition", controls,
                        &TransitionControls::resumeTransition);
    installKeyOperation(object, "cancelTransition", controls,
                        &TransitionControls::cancelTransition);
    installOperation(object, "pauseAllTransitions", controls,
                     &TransitionControls::pauseAllTransitions);
    installOperation(object, "resumeAllTransitions", controls,
                     &TransitionControls::resumeAllTransitions);
    installOperation(object, "cancelAllTransitions", controls,
                     &TransitionControls::cancelAllTransitions);
}

}  // namespace gv
