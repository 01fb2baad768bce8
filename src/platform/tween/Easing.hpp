#pragma once

#include <functional>

namespace platform {

// An easing function: the value at time t (ms) of a run of `duration` ms that starts at `start`
// and changes by `change`. The library's named equations have this form too.
using EasingFunction =
    std::function<double(double t, double start, double change, double duration)>;

// The engine's default easing.
inline double linearEasing(double t, double start, double change, double duration) {
    return change * t / duration + start;
}

}  // namespace platform
