/*
 * Turns loosely typed script arguments into typed calls on the tween engine. Each function in the
 * table reads its arguments by position, converts targets with animatable() and the params table
 * with paramsOf(), then passes the result to the current runtime's TweenService. The service is
 * looked up on every call, so the table holds no engine state of its own. Targets are checked,
 * while unusable numbers and listeners fall back to defaults.
 */
#include "platform/tween/TransitionFunctions.hpp"

#include <string>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/TweenService.hpp"

namespace platform {

namespace {

constexpr const char* kGlobal = "transition";

// The operation name goes into the check so that a failure names the function the script called.
std::shared_ptr<Animatable> animatable(const gv::Value& target, const char* operation) {
    auto object = target.toObject<Animatable>();
    gv::check(object != nullptr, kGlobal, operation, "the target is not an animatable object");
    return object;
}

// A listener called with the target; the target is not kept alive by its own tween.
std::function<void()> targetListener(const gv::Value& listener, const gv::Value& target) {
    // An empty function stands for "no listener"; the service tests for it before calling.
    if (!listener.isFunction()) return nullptr;
    return [listener, weakTarget = gv::WeakValue(target)] { listener.call({weakTarget.lock()}); };
}

// Anything but a function gives an empty easing, which the service replaces with linearEasing.
EasingFunction easingOf(const gv::Value& easing) {
    if (!easing.isFunction()) return nullptr;
    return [easing](double t, double start, double change, double duration) {
        // A result that is not a number counts as the start value, so the property sits at its
        // start for that frame.
        return easing.call({t, start, change, duration}).toNumber().value_or(start);
    };
}

// Without a table the defaults of TweenParams stand: 500 ms, no delay, no properties.
TweenParams paramsOf(const gv::Value& paramsValue, const gv::Value& target) {
    TweenParams params;
    const auto table = paramsValue.toTable();
    if (!table) return params;
    for (const auto& [key, value] : table->entries()) {
        const auto name = key.toString();
        if (!name) continue;
        if (*name == "time") {
            params.time = value.toNumber().value_or(params.time);
        } else if (*name == "delay") {
            params.delay = value.toNumber().value_or(0);
        } else if (*name == "delta") {
            params.delta = value.truthy();
        } else if (*name == "transition") {
            params.transition = easingOf(value);
        } else if (*name == "onStart") {
            params.onStart = targetListener(value, target);
        } else if (*name == "onComplete") {
            params.onComplete = targetListener(value, target);
        } else if (value.isNumber()) {
            // The names tested above are taken first, so a property called "time" or "delay"
            // cannot be animated through this table. Other keys whose value is not a number are
            // skipped.
            params.properties.emplace_back(*name, value.asNumber());
        }
    }
    return params;
}

TweenService& tweens() {
    return Runtime::current().service<TweenService>();
}

gv::TablePtr makeTransitionTable() {
    auto table = gv::Table::make();
    table->set("to", gv::makeFunction([](const gv::Args& args) {
                   const auto& target = gv::arg(args, 0);
                   return gv::Value(
                       tweens().to(animatable(target, "to"), paramsOf(gv::arg(args, 1), target)));
               }));
    table->set("from", gv::makeFunction([](const gv::Args& args) {
                   const auto& target = gv::arg(args, 0);
                   return gv::Value(tweens().from(animatable(target, "from"),
                                                  paramsOf(gv::arg(args, 1), target)));
               }));
    table->set("dissolve", gv::makeFunction([](const gv::Args& args) {
                   return gv::Value(tweens().dissolve(animatable(gv::arg(args, 0), "dissolve"),
                                                      animatable(gv::arg(args, 1), "dissolve"),
                                                      gv::arg(args, 2).toNumber().value_or(500),
                                                      gv::arg(args, 3).toNumber().value_or(0)));
               }));
    table->set("cancel", gv::makeFunction([](const gv::Args& args) {
                   // A value that is not a tween arrives as null, which the service ignores.
                   tweens().cancel(gv::arg(args, 0).toObject<EngineTween>());
                   return gv::Value();
               }));
    return table;
}

}  // namespace

// A table already published under the name is returned as it is, so repeated calls share one
// table.
gv::TablePtr transitionGlobal() {
    auto table = gv::globalTable(kGlobal);
    if (!table) {
        table = makeTransitionTable();
        gv::setGlobal(kGlobal, table);
    }
    return table;
}

}  // namespace platform
