/*
 * Real time comes from a steady clock for elapsed milliseconds, which changes of the system time
 * cannot move, and from the system clock for epoch seconds, while virtual time derives its seconds
 * from the settable milliseconds.
 */
#include "platform/runtime/Clock.hpp"

#include <cmath>

namespace platform {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::nowMs() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

std::int64_t RealClock::epochSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t VirtualClock::epochSeconds() const {
    // Rounds down to whole seconds: 1999 ms gives the start plus 1.
    return epochStart_ + static_cast<std::int64_t>(std::floor(now_ / 1000.0));
}

}  // namespace platform
