/*
 * Keeps one owner's timers in two registries and moves them between running_ and paused_ by key.
 * Both forms of startTimer end in start, which gets the timer from GVTimer and files it as
 * running; pauseTimer and resumeTimer carry it across, and stopTimer empties the key in both. One
 * key may stand in both registries at once, since starting a name looks only at the running one.
 * installOn offers the same operations on a table.
 */
#include "gvkit/TimerControls.hpp"

#include "gvkit/ControlsOnTable.hpp"
#include "gvkit/GVTimer.hpp"

namespace gv {

TimerControls::TimerControls(std::shared_ptr<GVTimer> timers) : timers_(std::move(timers)) {}

void TimerControls::start(const Value& key, double delay, const Value& listener,
                          std::optional<int> count, bool track) {
    running_.set(key, timers_->performWithDelay(delay, listener, count, track));
}

void TimerControls::startNamed(const Value& name, double delay, const Value& listener,
                               std::optional<int> count, bool track) {
    // The old timer is cancelled before its entry goes, as afterwards the name no longer leads to
    // it.
    if (auto earlier = running_.get(name)) {
        timers_->cancel(earlier);
        running_.erase(name);
    }
    start(name, delay, listener, count, track);
}

void TimerControls::startTimer(const std::string& name, double delay, const Value& listener,
                               std::optional<int> count, bool track) {
    startNamed(name, delay, listener, count, track);
}

void TimerControls::startTimer(double delay, const Value& listener, std::optional<int> count,
                               bool track) {
    start(running_.nextIntegerKey(), delay, listener, count, track);
}

void TimerControls::pauseTimer(const Value& key) {
    // The local pointer keeps the timer alive while it passes from the weak registry to the strong
    // one. A key with no running timer is left alone.
    const auto timer = running_.get(key);
    if (!timer) return;
    timer->pause();
    paused_.set(key, timer);
    running_.erase(key);
}

void TimerControls::resumeTimer(const Value& key) {
    const auto timer = paused_.get(key);
    if (!timer) return;
    timer->resume();
    running_.set(key, timer);  // takes the place of a timer started under the key meanwhile
    paused_.erase(key);
}

void TimerControls::stopTimer(const Value& key) {
    // A key can hold a running and a paused timer together, so both are cancelled.
    timers_->cancel(running_.get(key));
    timers_->cancel(paused_.get(key));
    running_.erase(key);
    paused_.erase(key);
}

void TimerControls::pauseAllTimers() {
    // pauseTimer erases from running_ during the loop, so entries() has to be separate from the
    // registry's own storage; resumeAllTimers needs the same of paused_.
    for (const auto& [key, timer] : running_.entries()) pauseTimer(key);
}

void TimerControls::resumeAllTimers() {
    for (const auto& [key, timer] : paused_.entries()) resumeTimer(key);
}

void TimerControls::stopAllTimers() {
    for (const auto& [key, timer] : running_.entries()) timers_->cancel(timer);
    for (const auto& [key, timer] : paused_.entries()) timers_->cancel(timer);
    running_.clear();
    paused_.clear();
}

void TimerControls::installOn(const TablePtr& object,
                              const std::shared_ptr<TimerControls>& controls) {
    object->set("timerControls", Value(controls));
    // Keys and the start arguments, the table itself being the first argument.
    object->set("startTimer", makeProcedure([controls](const Args& args) {
                    // Argument 0 is the table. A number here is the delay of an unnamed timer, as
                    // in startTimer(object, 500, listener), so a number cannot serve as a name.
                    const Value& first = arg(args, 1);
                    if (first.isNumber()) {
                        const auto start = TimerStartArguments::from(arg(args, 3), Value());
                        controls->startTimer(first.asNumber(), arg(args, 2), start.count,
                                             start.track);
                        return;
                    }
                    if (first.isNil()) return;
                    // A name moves the later arguments up by one, which puts the count or track
                    // option at 4 instead of 3. A delay that is not a number counts as 0.
                    const auto start = TimerStartArguments::from(arg(args, 4), Value());
                    controls->startNamed(first, arg(args, 2).toNumber().value_or(0), arg(args, 3),
                                         start.count, start.track);
                }));
    installKeyOperation(object, "pauseTimer", controls, &TimerControls::pauseTimer);
    installKeyOperation(object, "resumeTimer", controls, &TimerControls::resumeTimer);
    installKeyOperation(object, "stopTimer", controls, &TimerControls::stopTimer);
    installOperation(object, "pauseAllTimers", controls, &TimerControls::pauseAllTimers);
    installOperation(object, "resumeAllTimers", controls, &TimerControls::resumeAllTimers);
    installOperation(object, "stopAllTimers", controls, &TimerControls::stopAllTimers);
}

}  // namespace gv
