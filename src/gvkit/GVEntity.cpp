/*
 * Gives objects a lifecycle driven by direct calls or by the notification bus. extend installs the
 * functions and flags, init subscribes the object, and finish takes the subscriptions back and
 * stops its timers and tweens. The state of an entity lives in its own fields; the module holds
 * only the bus, the timers and the listeners shared by all entities. The flags initialized and
 * finished decide whether init and finish act, while pausing and resuming ignore them.
 */
#include "gvkit/GVEntity.hpp"

#include <string>
#include <string_view>

#include "gvkit/GVNotification.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/TimerControls.hpp"
#include "gvkit/TransitionControls.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/DisplayObject.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVEntity";

// The table that holds an entity's fields: the record itself, or a display object's property
// table; none for anything else.
TablePtr fieldsOf(const Value& entity) {
    if (auto record = entity.toTable()) return record;
    if (const auto object = entity.toObject<platform::DisplayObject>()) return object->properties();
    return nullptr;
}

TablePtr requireFields(const Value& entity, std::string_view operation) {
    auto fields = fieldsOf(entity);
    check(fields != nullptr, kModule, operation, "the entity must be a record or a display object");
    return fields;
}

// The hook receives the entity itself, which for a display object is not the table the hook was
// read from. A field that holds no function is skipped.
void callHook(const Value& entity, const TablePtr& fields, const char* hook) {
    const Value function = fields->get(hook);
    if (function.isFunction()) function.call({entity});
}

// Either pointer is null when the entity lacks that control, so act must test both. The local
// shared pointers keep the controls alive only for the duration of the call.
template <class Act>
void withControls(const TablePtr& fields, Act act) {
    const auto timers = fields->get("timerControls").toObject<TimerControls>();
    const auto tweens = fields->get("gvtransitions").toObject<TransitionControls>();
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
    // The listeners are made here and not in the constructor, because calling uses
    // shared_from_this, which works only once a shared pointer owns the module.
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
FunctionPtr GVEntity::calling(void (GVEntity::*act)(const Value&)) {
    // The listeners are stored in subscriptions_ and on the entities, so a strong capture would
    // keep the module alive through itself. Once the module is gone, the functions do nothing.
    const std::weak_ptr<GVEntity> weak = std::static_pointer_cast<GVEntity>(shared_from_this());
    return makeProcedure([weak, act](const Args& args) {
        const auto self = weak.lock();
        // A first argument without fields is ignored here, while a direct call of an operation
        // fails the check in requireFields. Further arguments, such as the sender, are dropped.
        if (self && fieldsOf(arg(args, 0))) ((*self).*act)(arg(args, 0));
    });
}

void GVEntity::extendFields(const TablePtr& fields, const TablePtr& hooks) {
    timers_->addTimerControlsToTable(fields);
    GVTransitionImproved::addImprovedTransitionControlsToTable(fields);
    fields->set("init", calling(&GVEntity::init));
    fields->set("doPause", calling(&GVEntity::doPause));
    fields->set("resume", calling(&GVEntity::resume));
    fields->set("finish", calling(&GVEntity::finish));
    // Without a hooks table, hook fields already on the object stay as they are.
    if (hooks) {
        for (const char* hook : {"onInit", "onPause", "onResume", "onFinish"}) {
            fields->set(hook, hooks->get(hook));
        }
    }
    fields->set("initialized", false);
    fields->set("finished", false);
}

TablePtr GVEntity::extend(const TablePtr& object, const TablePtr& hooks) {
    check(object != nullptr, kModule, "extend", "an object is required");
    extendFields(object, hooks);
    return object;
}

std::shared_ptr<platform::DisplayObject> GVEntity::extend(
    const std::shared_ptr<platform::DisplayObject>& object, const TablePtr& hooks) {
    check(object != nullptr, kModule, "extend", "an object is required");
    extendFields(object->properties(), hooks);
    return object;
}

void GVEntity::init(const Value& entity) {
    const auto fields = requireFields(entity, "init");
    // A finished entity stays out until restart clears the flag; a second init would otherwise
    // subscribe it twice.
    if (fields->truthy("finished") || fields->truthy("initialized")) return;
    // Every name is checked before the first registration, so a missing one registers nothing.
    std::array<Value, 5> names;
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        names[i] = globals()->get(subscriptions_[i].global);
        check(!names[i].isNil(), kModule, "init",
              std::string(subscriptions_[i].global) + " is not defined");
    }
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        bus_->registerListener(names[i], entity, subscriptions_[i].listener);
    }
    // onInit runs with the subscriptions in place but with initialized still false.
    callHook(entity, fields, "onInit");
    fields->set("initialized", true);
}

// Neither flag is tested, so this works before init too, and a repeated pause calls onPause again.
void GVEntity::doPause(const Value& entity) {
    const auto fields = requireFields(entity, "doPause");
    withControls(fields, [](TimerControls* timers, TransitionControls* tweens) {
        if (timers) timers->pauseAllTimers();
        if (tweens) tweens->pauseAllTransitions();
    });
    callHook(entity, fields, "onPause");
}

void GVEntity::resume(const Value& entity) {
    const auto fields = requireFields(entity, "resume");
    withControls(fields, [](TimerControls* timers, TransitionControls* tweens) {
        if (timers) timers->resumeAllTimers();
        if (tweens) tweens->resumeAllTransitions();
    });
    callHook(entity, fields, "onResume");
}

void GVEntity::finish(const Value& entity) {
    const auto fields = requireFields(entity, "finish");
    // Game over and exit both lead here, so an entity that hears one after the other is finished
    // once.
    if (fields->truthy("finished")) return;
    withControls(fields, [](TimerControls* timers, TransitionControls* tweens) {
        if (timers) timers->stopAllTimers();
        if (tweens) tweens->cancelAllTransitions();
    });
    for (const auto& subscription : subscriptions_) {
        // Deregistration needs the same name, target and listener as init used, so the globals
        // must still hold those names. A name that has become nil is skipped.
        const Value name = globals()->get(subscription.global);
        if (!name.isNil()) bus_->deregister(name, entity, subscription.listener);
    }
    // onFinish runs after the timers, tweens and subscriptions are gone, but while finished is
    // still false.
    callHook(entity, fields, "onFinish");
    fields->set("finished", true);
}

void GVEntity::restart(const Value& entity) {
    const auto fields = requireFields(entity, "restart");
    // After a game over the entity is already finished, so this returns at once and onFinish is
    // not called again. The flags must be cleared before init, which does nothing while either is
    // set.
    finish(entity);
    fields->set("initialized", false);
    fields->set("finished", false);
    init(entity);
}

}  // namespace gv
