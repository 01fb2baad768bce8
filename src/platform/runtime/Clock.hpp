#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The source of time: milliseconds since the application started and whole seconds since the
// epoch. The application uses the real clock; tests and repeatable runs a virtual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
    virtual std::int64_t epochSeconds() const = 0;
    virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double nowMs() const override;
    std::int64_t epochSeconds() const override;
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told to.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t epochStart = 1'800'000'000) : epochStart_(epochStart) {}
    double nowMs() const override { return now_; }
    std::int64_t epochSeconds() const override;
    bool isVirtual() const override { return true; }

    void setNow(double ms) { now_ = ms; }
    void setEpochStart(std::int64_t seconds) { epochStart_ = seconds; }

private:
    double now_ = 0;
    std::int64_t epochStart_;
};

}  // namespace platform
