/*
 * Publishes the timer service to callers that work with dynamic values. Each function unpacks its
 * arguments, forwards to the service of the current runtime and wraps the answer.
 */
#include "platform/runtime/TimerFunctions.hpp"

#include <optional>

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

constexpr const char* kGlobal = "timer";

// Turns an empty result into nil, which tells the caller that the operation did not apply, unlike
// a time left of 0.
gv::Value timeLeft(const std::optional<double>& left) {
    return left ? gv::Value(*left) : gv::Value();
}

// One of the service's operations that take a timer.
gv::FunctionPtr timerOperation(std::optional<double> (TimerService::*operation)(const TimerPtr&)) {
    return gv::makeFunction([operation](const gv::Args& args) {
        // Looked up on each call, so a table published once serves whichever runtime is current at
        // that moment.
        auto& timers = Runtime::current().timers();
        return timeLeft((timers.*operation)(gv::arg(args, 0).toObject<Timer>()));
    });
}

gv::TablePtr makeTimerTable() {
    auto table = gv::Table::make();
    table->set("performWithDelay", gv::makeFunction([](const gv::Args& args) {
                   // A negative count is raised to 0 by the service and so means endless, while a
                   // missing one means a single firing.
                   const int iterations = static_cast<int>(gv::arg(args, 2).toNumber().value_or(1));
                   return gv::Value(Runtime::current().timers().performWithDelay(
                       gv::arg(args, 0).toNumber().value_or(0), gv::arg(args, 1), iterations));
               }));
    table->set("cancel", timerOperation(&TimerService::cancel));
    table->set("pause", timerOperation(&TimerService::pause));
    table->set("resume", timerOperation(&TimerService::resume));
    return table;
}

}  // namespace

gv::TablePtr timerGlobal() {
    // An existing table is returned untouched, so functions replaced in it stay replaced.
    auto table = gv::globalTable(kGlobal);
    if (!table) {
        table = makeTimerTable();
        gv::setGlobal(kGlobal, table);
    }
    return table;
}

}  // namespace platform
