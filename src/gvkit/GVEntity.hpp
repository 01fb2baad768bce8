#pragma once

#include <array>
#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace platform {
class DisplayObject;
}

namespace gv {

class GVNotification;
class GVTimer;

// Turns a record or a display object into a game entity with a managed lifecycle: named timers
// and tweens, and a subscription on the notification bus of load time to the game's pause,
// resume, restart, game over and exit notifications, whose names the application keeps in the
// globals kPauseNotification, kResumeNotification, kRestartNotification, kGameOverNotification
// and kExitGameNotification (read at every init and finish). The object's optional hooks onInit,
// onPause, onResume and onFinish are called with the object. A display object keeps the
// entity's fields in its property table.
class GVEntity : public Module {
public:
    GVEntity(std::shared_ptr<GVNotification> bus, std::shared_ptr<GVTimer> timers);
    // Makes the module over the bus and the timers, with its shared listeners.
    static std::shared_ptr<GVEntity> load(std::shared_ptr<GVNotification> bus,
                                          std::shared_ptr<GVTimer> timers);

    // Adds the timer controls, the tween controls, the operations init, doPause, resume and finish
    // (called with the object first), the flags initialized and finished (both false) and, when
    // hooks are given, the four hooks taken from them (a hook they lack is cleared). Returns the
    // object.
    TablePtr extend(const TablePtr& object, const TablePtr& hooks = nullptr);
    std::shared_ptr<platform::DisplayObject> extend(
        const std::shared_ptr<platform::DisplayObject>& object, const TablePtr& hooks = nullptr);

    // The operations take the entity: the record, or the display object.
    // Subscribes the entity and calls onInit; nothing when initialized or finished.
    void init(const Value& entity);
    // Pauses the entity's timers, then its tweens, then calls onPause.
    void doPause(const Value& entity);
    // Resumes the entity's timers, then its tweens, then calls onResume.
    void resume(const Value& entity);
    // Stops the timers, cancels the tweens, drops the subscriptions and calls onFinish; nothing
    // when finished.
    void finish(const Value& entity);
    // finish, clear both flags, init.
    void restart(const Value& entity);

private:
    struct Subscription {
        const char* global;  // holds the notification's name
        FunctionPtr listener;
    };

    // Installs the entity's fields on the table that holds them.
    void extendFields(const TablePtr& fields, const TablePtr& hooks);
    // A function that applies the operation to the entity given as its first argument.
    FunctionPtr calling(void (GVEntity::*act)(const Value&));

    std::shared_ptr<GVNotification> bus_;
    std::shared_ptr<GVTimer> timers_;
    // One listener per reaction, shared by every entity; each registers with itself as target.
    std::array<Subscription, 5> subscriptions_;
};

}  // namespace gv
