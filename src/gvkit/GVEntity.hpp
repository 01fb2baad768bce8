#pragma once

#include <array>
#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVNotification;
class GVTimer;

// Turns a record into a game entity with a managed lifecycle: named timers and tweens, and a
// subscription on the notification bus of load time to the game's pause, resume, restart, game
// over and exit notifications, whose names the application keeps in the globals
// kPauseNotification, kResumeNotification, kRestartNotification, kGameOverNotification and
// kExitGameNotification (read at every init and finish). The object's optional hooks onInit,
// onPause, onResume and onFinish are called with the object.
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

    // Subscribes the entity and calls onInit; nothing when initialized or finished.
    void init(const TablePtr& entity);
    // Pauses the entity's timers, then its tweens, then calls onPause.
    void doPause(const TablePtr& entity);
    // Resumes the entity's timers, then its tweens, then calls onResume.
    void resume(const TablePtr& entity);
    // Stops the timers, cancels the tweens, drops the subscriptions and calls onFinish; nothing
    // when finished.
    void finish(const TablePtr& entity);
    // finish, clear both flags, init.
    void restart(const TablePtr& entity);

private:
    struct Subscription {
        const char* global;  // holds the notification's name
        FunctionPtr listener;
    };

    // A function that applies the operation to the entity given as its first argument.
    FunctionPtr calling(void (GVEntity::*act)(const TablePtr&));

    std::shared_ptr<GVNotification> bus_;
    std::shared_ptr<GVTimer> timers_;
    // One listener per reaction, shared by every entity; each registers with itself as target.
    std::array<Subscription, 5> subscriptions_;
};

}  // namespace gv
