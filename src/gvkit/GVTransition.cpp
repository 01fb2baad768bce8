/*
 * Starts engine tweens and remembers the tracked ones so they can be cancelled together. C++
 * callers go straight to the platform's TweenService, while script callers go through wrappers
 * around the original global functions; both paths meet in tracking, which adds the tween to one
 * list. That list is weak, so remembering a tween does not prolong its life.
 */
#include "gvkit/GVTransition.hpp"

#include "gvkit/EngineTransitionControls.hpp"
#include "gvkit/GVNamespace.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/TransitionFunctions.hpp"

namespace gv {

namespace {

platform::TweenService& tweens() {
    return platform::Runtime::current().service<platform::TweenService>();
}

bool tracks(const Value& flag) {
    // A flag other than nil or true, such as false, turns tracking off.
    return flag.isNil() || flag == Value(true);
}

}  // namespace

GVTransition::GVTransition() = default;

std::shared_ptr<GVTransition> GVTransition::load() {
    auto module = std::make_shared<GVTransition>();
    module->installTransitionFunctions();
    return module;
}

platform::EngineTweenPtr GVTransition::tracking(platform::EngineTweenPtr tween, bool track) {
    // A start that yields no tween is passed on without an entry.
    if (track && tween) tracked_.append(tween);
    return tween;
}

platform::EngineTweenPtr GVTransition::to(const std::shared_ptr<platform::Animatable>& target,
                                          platform::TweenParams params, bool track) {
    return tracking(tweens().to(target, std::move(params)), track);
}

platform::EngineTweenPtr GVTransition::from(const std::shared_ptr<platform::Animatable>& target,
                                            platform::TweenParams params, bool track) {
    return tracking(tweens().from(target, std::move(params)), track);
}

platform::EngineTweenPtr GVTransition::dissolve(const std::shared_ptr<platform::Animatable>& first,
                                                const std::shared_ptr<platform::Animatable>& second,
                                                double time, double delay, bool track) {
    return tracking(tweens().dissolve(first, second, time, delay), track);
}

void GVTransition::cancel(const platform::EngineTweenPtr& tween) {
    if (tween) tweens().cancel(tween);
}

void GVTransition::cancelAll() {
    // Cancelling here does not remove an entry; it drops out once nothing else holds the tween.
    for (const auto& tween : tracked_.members()) cancel(tween);
}

void GVTransition::installTransitionFunctions() {
    const auto transition = platform::transitionGlobal();
    const auto old = gvOld();
    // Read before the table entries are replaced, because the wrappers call these saved values;
    // looking them up later would find the wrappers themselves.
    const Value originalTo = transition->get("to");
    const Value originalFrom = transition->get("from");
    const Value originalDissolve = transition->get("dissolve");
    const Value originalCancel = transition->get("cancel");
    old->set("transitionTo", originalTo);
    old->set("transitionFrom", originalFrom);
    old->set("transitionDissolve", originalDissolve);
    old->set("transitionCancel", originalCancel);

    // Each start calls the platform's own without the track flag, which is its last argument.
    std::weak_ptr<GVTransition> weakSelf =
        std::static_pointer_cast<GVTransition>(shared_from_this());
    // flagIndex is both the number of arguments passed on at most and the place of the flag:
    // to(target, params, false) forwards two arguments and reads false at index 2. A shorter call
    // forwards just what it has and counts as tracked.
    auto trackingStart = [weakSelf](const Value& original, std::size_t flagIndex) {
        return makeFunction([weakSelf, original, flagIndex](const Args& args) {
            const Args platformArgs(
                args.begin(),
                args.begin() + static_cast<std::ptrdiff_t>(std::min(flagIndex, args.size())));
            const Value handle = original.call(platformArgs);
            // The original start has already been called, so without the module the tween still
            // runs and is merely not tracked.
            const auto self = weakSelf.lock();
            if (self && tracks(arg(args, flagIndex))) {
                self->tracking(handle.toObject<platform::EngineTween>(), true);
            }
            return handle;
        });
    };
    transition->set("to", trackingStart(originalTo, 2));
    transition->set("from", trackingStart(originalFrom, 2));
    transition->set("dissolve", trackingStart(originalDissolve, 4));
    // Needs no module, so it keeps working after the module is gone.
    transition->set("cancel", makeProcedure([originalCancel](const Args& args) {
                        if (!arg(args, 0).isNil()) originalCancel.call({arg(args, 0)});
                    }));
    transition->set("cancelAll", makeProcedure([weakSelf](const Args&) {
                        if (const auto self = weakSelf.lock()) self->cancelAll();
                    }));
    setGlobal("addTransitionControlsToTable", makeProcedure([](const Args& args) {
                  addTransitionControlsToTable(arg(args, 0).toTable());
              }));
}

void GVTransition::addTransitionControlsToTable(const TablePtr& object) {
    if (object) {
        EngineTransitionControls::installOn(object, std::make_shared<EngineTransitionControls>());
    }
}

}  // namespace gv
