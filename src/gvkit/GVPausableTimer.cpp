/*
 * Makes pausable timers and keeps track of them in two stores: a weak registry for walks over the
 * timers and a strong map for the paused ones. Loading saves the platform's four timer functions
 * and then puts its own in their place. The new performWithDelay leads to newTimer, while cancel,
 * pause and resume call the method of the timer they are given.
 */
#include "gvkit/GVPausableTimer.hpp"

#include "gvkit/GVNamespace.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/runtime/TimerFunctions.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVPausableTimer";

// The operation's name is passed on so that the error tells which timer function was called
// without a timer.
PausableTimerPtr timerArgument(const Args& args, const char* operation) {
    auto timer = arg(args, 0).toObject<PausableTimer>();
    check(timer != nullptr, kModule, operation, "a timer is required");
    return timer;
}

// The method pointer lets one wrapper serve cancel, pause and resume; the function it makes
// returns nil.
FunctionPtr timerOperation(const char* operation, void (PausableTimer::*act)()) {
    return makeFunction([operation, act](const Args& args) {
        (timerArgument(args, operation).get()->*act)();
        return Value();
    });
}

}  // namespace

GVPausableTimer::GVPausableTimer() = default;

std::shared_ptr<GVPausableTimer> GVPausableTimer::load() {
    auto module = std::make_shared<GVPausableTimer>();
    // Done after make_shared and not in the constructor, because installing calls
    // shared_from_this, which needs an existing owner.
    module->installTimerFunctions();
    return module;
}

void GVPausableTimer::installTimerFunctions() {
    const auto timer = platform::timerGlobal();
    auto old = gvOld()->table("pausableTimer");
    if (!old) {
        old = Table::make();
        gvOld()->set("pausableTimer", old);
    }
    // These must be read before the set calls below overwrite the same names in the timer table.
    for (const char* name : {"performWithDelay", "cancel", "pause", "resume"}) {
        old->set(name, timer->get(name));
    }

    // Held weakly so that the global function does not keep the module alive. Once the module is
    // gone, performWithDelay returns nil and starts nothing.
    std::weak_ptr<GVPausableTimer> weakSelf =
        std::static_pointer_cast<GVPausableTimer>(shared_from_this());
    timer->set("performWithDelay", makeFunction([weakSelf](const Args& args) {
                   const auto self = weakSelf.lock();
                   if (!self) return Value();
                   const Value& count = arg(args, 2);
                   // A delay that is not a number counts as 0. A fractional count is cut to an
                   // integer, so 2.9 gives 2 firings, and a count that is not a number gives the
                   // single firing of an absent one.
                   return Value(self->newTimer(
                       arg(args, 0).toNumber().value_or(0), arg(args, 1),
                       count.isNumber() ? std::optional<int>(static_cast<int>(count.asNumber()))
                                        : std::nullopt));
               }));
    timer->set("cancel", timerOperation("cancel", &PausableTimer::cancel));
    timer->set("pause", timerOperation("pause", &PausableTimer::pause));
    timer->set("resume", timerOperation("resume", &PausableTimer::resume));
}

PausableTimerPtr GVPausableTimer::newTimer(double duration, const Value& listener,
                                           std::optional<int> count,
                                           const std::optional<PausableTimer::Options>& options) {
    const int firings = count.value_or(1);
    auto timer = std::make_shared<PausableTimer>(
        PausableTimer::Private{}, std::static_pointer_cast<GVPausableTimer>(shared_from_this()),
        duration, listener, firings, options.value_or(PausableTimer::Options{}));
    timer->schedule(duration, firings, false);

    // Gone timers are swept out as the registry grows, so it stays proportional to the live ones.
    if (registry_.size() >= 2 * sizeAfterSweep_ + 64) {
        // With 100 entries left by the last sweep the next one waits for 264, and with none left
        // for 64, so the cost of sweeping is spread over many new timers.
        std::erase_if(registry_, [](const auto& entry) { return entry.expired(); });
        sizeAfterSweep_ = registry_.size();
    }
    registry_.push_back(timer);
    return timer;
}

// Goes from the last index down to 0, so three timers are visited as 2, 1, 0. Dead or removable
// entries are only reset on the way, since erasing them at once would shift the indexes. One pass
// at the end erases them.
template <class Visit>
void GVPausableTimer::walkLiveTimers(Visit visit) {
    for (std::size_t i = registry_.size(); i-- > 0;) {
        auto timer = registry_[i].lock();
        if (!timer || timer->shouldRemove()) {
            registry_[i].reset();  // swept out below
            continue;
        }
        visit(*timer);
    }
    std::erase_if(registry_, [](const auto& entry) { return entry.expired(); });
    sizeAfterSweep_ = registry_.size();
}

void GVPausableTimer::pauseAllTimers() {
    walkLiveTimers([](PausableTimer& timer) { timer.pause(); });
}

void GVPausableTimer::resumeAllTimers() {
    walkLiveTimers([](PausableTimer& timer) { timer.resume(); });
}

void GVPausableTimer::cancelAllTimers() {
    // The list is taken out first, so cancelling works on a fixed set: a timer created by code
    // that runs during a cancel enters the emptied registry and is not cancelled here.
    const auto timers = std::move(registry_);
    registry_.clear();
    sizeAfterSweep_ = 0;
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) {
        if (auto timer = it->lock()) timer->cancel();
    }
}

// The result holds strong references, so the timers in it stay alive as long as the caller keeps
// it.
std::vector<PausableTimerPtr> GVPausableTimer::registeredTimers() const {
    std::vector<PausableTimerPtr> out;
    for (const auto& entry : registry_) {
        if (auto timer = entry.lock()) out.push_back(std::move(timer));
    }
    return out;
}

void GVPausableTimer::holdWhilePaused(const PausableTimerPtr& timer) {
    // Holding a timer that is already held changes nothing. The entry owns the timer its key
    // points to, so that address cannot be reused by another timer while the entry exists.
    paused_.emplace(timer.get(), timer);
}

void GVPausableTimer::release(const PausableTimer* timer) {
    // This may drop the last reference and destroy the timer, so a caller that goes on using it
    // needs a reference of its own. An unknown timer is ignored.
    paused_.erase(timer);
}

}  // namespace gv
