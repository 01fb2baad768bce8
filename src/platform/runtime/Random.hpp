#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The platform's random generator. Deterministic for a seed on every machine.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // A whole number drawn uniformly from lo..hi, both included (lo <= hi).
    long long integer(long long lo, long long hi);
    // A real number in [0, 1).
    double real();

private:
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace platform
