/*
 * Starts and cancels pausable timers while keeping a list of the tracked ones, and replaces the
 * global timer functions with versions that go through the same methods. A script's start call
 * passes through TimerStartArguments, then performWithDelay, which gives the timer a cancel
 * operation that also takes it off the list. The list holds weak references, as do the installed
 * functions towards the module, so neither keeps its target alive.
 */
#include "gvkit/GVTimer.hpp"

#include "gvkit/GVNamespace.hpp"
#include "gvkit/TimerControls.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/TimerFunctions.hpp"

namespace gv {

TimerStartArguments TimerStartArguments::from(const Value& countOrTrack, const Value& track) {
    // A lone false gives the default count, untracked; 3 followed by false gives three firings,
    // untracked. A fractional count loses its fraction, so 2.7 becomes 2.
    if (countOrTrack.isBoolean()) return {std::nullopt, countOrTrack.asBoolean()};
    TimerStartArguments out;
    if (countOrTrack.isNumber()) out.count = static_cast<int>(countOrTrack.asNumber());
    out.track = track.isNil() || track == Value(true);
    return out;
}

GVTimer::GVTimer(std::shared_ptr<GVPausableTimer> pausable) : pausable_(std::move(pausable)) {}

std::shared_ptr<GVTimer> GVTimer::load(std::shared_ptr<GVPausableTimer> pausable) {
    auto module = std::make_shared<GVTimer>(std::move(pausable));
    // Must follow make_shared: the installation calls shared_from_this, which needs an owning
    // shared_ptr and so cannot run in the constructor.
    module->installTimerFunctions();
    return module;
}

PausableTimerPtr GVTimer::performWithDelay(double delay, const Value& listener,
                                           std::optional<int> count, bool track) {
    auto timer = pausable_->newTimer(delay, listener, count);
    std::optional<WeakList<PausableTimer>::Token> token;
    if (track) token = tracked_.append(timer);
    // The tracking cancel: the timer's own, then out of the tracked list. A timer cancels itself
    // through it too, so a spent timer leaves the list.
    std::weak_ptr<GVTimer> weakSelf = std::static_pointer_cast<GVTimer>(shared_from_this());
    // The previous operation is captured before it is replaced, so the wrapper calls it rather
    // than itself. The weak reference lets a timer that outlives the module still be cancelled.
    timer->setCancelOperation(
        [oldCancel = timer->cancelOperation(), weakSelf, token](PausableTimer& self) {
            oldCancel(self);
            if (auto module = weakSelf.lock(); module && token) module->tracked_.remove(*token);
        });
    return timer;
}

void GVTimer::cancel(const PausableTimerPtr& timer) {
    if (timer) timer->cancel();
}

// Each timer leaves the list before it is cancelled, and the loop runs until the list is empty, so
// a tracked timer started during a cancellation is cancelled too.
void GVTimer::cancelAll() {
    while (auto timer = tracked_.takeFirst()) cancel(timer);
}

void GVTimer::installTimerFunctions() {
    const auto timer = platform::timerGlobal();
    gvOld()->set("performWithDelay", timer->get("performWithDelay"));
    gvOld()->set("cancel", timer->get("cancel"));

    std::weak_ptr<GVTimer> weakSelf = std::static_pointer_cast<GVTimer>(shared_from_this());
    timer->set("performWithDelay", makeFunction([weakSelf](const Args& args) {
                   const auto self = weakSelf.lock();
                   // Once the module is gone, starting returns an empty value and the other
                   // functions do nothing.
                   if (!self) return Value();
                   const auto start = TimerStartArguments::from(arg(args, 2), arg(args, 3));
                   return Value(self->performWithDelay(arg(args, 0).toNumber().value_or(0),
                                                       arg(args, 1), start.count, start.track));
               }));
    timer->set("cancel", makeProcedure([weakSelf](const Args& args) {
                   if (const auto self = weakSelf.lock()) {
                       self->cancel(arg(args, 0).toObject<PausableTimer>());
                   }
               }));
    timer->set("cancelAll", makeProcedure([weakSelf](const Args&) {
                   if (const auto self = weakSelf.lock()) self->cancelAll();
               }));
    setGlobal("addTimerControlsToTable", makeProcedure([weakSelf](const Args& args) {
                  if (const auto self = weakSelf.lock()) {
                      self->addTimerControlsToTable(arg(args, 0).toTable());
                  }
              }));
}

void GVTimer::addTimerControlsToTable(const TablePtr& object) {
    if (!object) return;
    TimerControls::installOn(object, std::make_shared<TimerControls>(
                                         std::static_pointer_cast<GVTimer>(shared_from_this())));
}

}  // namespace gv
