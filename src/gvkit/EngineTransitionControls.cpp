/*
 * Files tweens under integer keys or names so that their owner can cancel them later through the
 * tween service. Both filing paths and both cancelling paths work on one weak registry, so filing
 * a tween here does not keep it alive.
 */
#include "gvkit/EngineTransitionControls.hpp"

#include "gvkit/ControlsOnTable.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

void cancelTween(const platform::EngineTweenPtr& tween) {
    if (tween) platform::Runtime::current().service<platform::TweenService>().cancel(tween);
}

}  // namespace

int EngineTransitionControls::startTransition(const platform::EngineTweenPtr& tween) {
    const int key = transitions_.nextIntegerKey();
    transitions_.set(key, tween);
    return key;
}

void EngineTransitionControls::fileNamed(const Value& name, const platform::EngineTweenPtr& tween) {
    // The old tween has to be cancelled before its entry is replaced, or it would run on with no
    // key to reach it by.
    cancelTransition(name);
    transitions_.set(name, tween);
}

std::string EngineTransitionControls::startTransition(const std::string& name,
                                                      const platform::EngineTweenPtr& tween) {
    fileNamed(name, tween);
    return name;
}

void EngineTransitionControls::cancelTransition(const Value& key) {
    // A key with no living tween is ignored, so cancelling twice does no harm.
    if (auto tween = transitions_.get(key)) {
        cancelTween(tween);
        transitions_.erase(key);
    }
}

void EngineTransitionControls::cancelAllTransitions() {
    for (const auto& [key, tween] : transitions_.entries()) cancelTween(tween);
}

void EngineTransitionControls::installOn(
    const TablePtr& object, const std::shared_ptr<EngineTransitionControls>& controls) {
    object->set("transitions", Value(controls));
    object->set("startTransition", makeFunction([controls](const Args& args) {
                    // Argument 0 is the table itself. A tween in argument 1 is filed under a
                    // number, which is returned; any other non-nil value there is taken as the
                    // name, with the tween in argument 2.
                    const Value& first = arg(args, 1);
                    if (const auto tween = first.toObject<platform::EngineTween>()) {
                        return Value(controls->startTransition(tween));
                    }
                    if (first.isNil()) return Value();
                    controls->fileNamed(first, arg(args, 2).toObject<platform::EngineTween>());
                    return first;
                }));
    installKeyOperation(object, "cancelTransition", controls,
                        &EngineTransitionControls::cancelTransition);
    installOperation(object, "cancelAllTransitions", controls,
                     &EngineTransitionControls::cancelAllTransitions);
}

}  // namespace gv
