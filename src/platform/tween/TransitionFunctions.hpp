#pragma once

#include "platform/core/Table.hpp"

namespace platform {

// The global `transition`: the tween engine's operations as functions, published from the
// runtime's tween service when absent.
//   to(target, params), from(target, params) -> tween
//   dissolve(first, second, time, delay) -> tween
//   cancel(tween)
// params is a table: `time`, `delay`, `delta`, `transition` (an easing function called with
// t, start, change and duration), `onStart` and `onComplete` (called with the target), and every
// other number-valued key is a property to animate. Targets are animatable objects.
gv::TablePtr transitionGlobal();

}  // namespace platform
