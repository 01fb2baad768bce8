#include "gvkit/GVEntity.hpp"

#include <string>

#include "gvkit/GVNotification.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/TimerControls.hpp"
#include "gvkit/TransitionControls.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVEntity";

void callHook(const TablePtr& entity, const char* hook) {
    const Value function = entity->get(hook);
    if (function.isFunction()) function.call({Value(entity)});
}

template <class Act>
void withControls(const TablePtr& entity, Act act) {
    const auto timers = entity->get("timerControls").toObject<TimerControls>();
    const auto tweens = entity->get("gvtransitions").toObject<TransitionControls>();
    act(timers.get(), tweens.get());
}

}  // namespace

GVEntity::GVEntity(std::shared_ptr<GVNotification> bus, std::shared_ptr<GVTimer> timers)
    : bus_(std::move(bus)), timers_(std::move(timers)) {
    check(bus_ != nullptr, kModule, "load", "GVNotification is not available");
    check(timers_ != nullptr, kModule, "load", "GVTimer is not available");
}

std::shared_ptr<GVEntity> GVEntity::load(std::shared_ptr<GVNotification> bus,
                                         std::shared_ptr<GVTimer> timers) {
    auto module = std::make_shared<GVEntity>(std::move(bus), std::move(timers));
    module->subscriptions_ = {{
        {"kPauseNotification", module->calling(&GVEntity::doPause)},
        {"kResumeNotification", module->calling(&GVEntity::resume)},
        {"kRestartNotification", module->calling(&GVEntity::restart)},
        {"kGameOverNotification", module->calling(&GVEntity::finish)},
        {"kExitGameNotification", module->calling(&GVEntity::finish)},
    }};
    return module;
}

// Operations are called with the object first, and a bus listener registered with a target
// with (target, sender, payload...): either way the entity comes first.
FunctionPtr GVEntity::calling(void (GVEntity::*act)(const TablePtr&)) {
    const std::weak_ptr<GVEntity> weak = std::static_pointer_cast<GVEntity>(shared_from_this());
    return makeProcedure([weak, act](const Args& args) {
        const auto self = weak.lock();
        const auto entity = arg(args, 0).toTable();
        if (self && entity) ((*self).*act)(entity);
    });
}

TablePtr GVEntity::extend(const TablePtr& object, const TablePtr& hooks) {
    check(object != nullptr, kModule, "extend", "an object is required");
    timers_->addTimerControlsToTable(object);
    GVTransitionImproved::addImprovedTransitionControlsToTable(object);
    object->set("init", calling(&GVEntity::init));
    object->set("doPause", calling(&GVEntity::doPause));
    object->set("resume", calling(&GVEntity::resume));
    object->set("finish", calling(&GVEntity::finish));
    if (hooks) {
        for (const char* hook : {"onInit", "onPause", "onResume", "onFinish"}) {
            object->set(hook, hooks->get(hook));
        }
    }
    object->set("initialized", false);
    object->set("finished", false);
    return object;
}

void GVEntity::init(const TablePtr& entity) {
    if (entity->truthy("finished") || entity->truthy("initialized")) return;
    // Every name is checked before the first registration, so a missing one registers nothing.
    std::array<Value, 5> names;
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        names[i] = globals()->get(subscriptions_[i].global);
        check(!names[i].isNil(), kModule, "init",
              std::string(subscriptions_[i].global) + " is not defined");
    }
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        bus_->registerListener(names[i], Value(entity), subscriptions_[i].listener);
    }
    callHook(entity, "onInit");
    entity->set("initialized", true);
}

void GVEntity::doPause(const TablePtr& entity) {
    withControls(entity, [](TimerControls* timers, TransitionControls* tweens) {
        if (timers) timers->pauseAllTimers();
        if (tweens) tweens->pauseAllTransitions();
    });
    callHook(entity, "onPause");
}

void GVEntity::resume(const TablePtr& entity) {
    withControls(entity, [](TimerControls* timers, TransitionControls* tweens) {
        if (timers) timers->resumeAllTimers();
        if (tweens) tweens->resumeAllTransitions();
    });
    callHook(entity, "onResume");
}

void GVEntity::finish(const TablePtr& entity) {
    if (entity->truthy("finished")) return;
    withControls(entity, [](TimerControls* timers, TransitionControls* tweens) {
        if (timers) timers->stopAllTimers();
        if (tweens) tweens->cancelAllTransitions();
    });
    for (const auto& subscription : subscriptions_) {
        const Value name = globals()->get(subscription.global);
        if (!name.isNil()) bus_->deregister(name, Value(entity), subscription.listener);
    }
    callHook(entity, "onFinish");
    entity->set("finished", true);
}

void GVEntity::restart(const TablePtr& entity) {
    finish(entity);
    entity->set("initialized", false);
    entity->set("finished", false);
    init(entity);
}

}  // namespace gv
