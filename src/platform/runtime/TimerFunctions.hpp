#pragma once

#include "platform/core/Table.hpp"

namespace platform {

// The global `timer`: the timer service's operations as functions, published from the runtime's
// timer service when absent.
//   performWithDelay(delay, listener, iterations) -> timer   (iterations 1 when absent, 0 endless)
//   cancel(timer), pause(timer), resume(timer) -> time left of the current interval, or nil
gv::TablePtr timerGlobal();

}  // namespace platform
