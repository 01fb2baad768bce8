#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/input/AccelerometerSource.hpp"

namespace platform {

class Runtime;

// The device's accelerometer and orientation, a runtime service. While anything listens for
// "accelerometer" on the global dispatcher, the frame's input phase delivers readings at the set
// rate (readings a second, at most one a frame):
//   {name = "accelerometer", xGravity, yGravity, zGravity, xInstant, yInstant, zInstant,
//    xRaw, yRaw, zRaw, deltaTime}
// in g: gravity is the raw acceleration low-pass filtered, instant the raw acceleration less
// gravity, deltaTime the seconds since the previous reading. A change of the source's orientation
// is announced in the input phase as {name = "orientation", type}.
class Accelerometer {
public:
    static constexpr double kDefaultRate = 10;
    // Time constant of the gravity filter: a step change is two-thirds through after 150 ms.
    static constexpr double kGravityTimeConstantMs = 150;

    // The desktop's accelerometer (see DesktopAccelerometer).
    static std::shared_ptr<Accelerometer> createDefault(Runtime& runtime);

    Accelerometer(Runtime& runtime, std::unique_ptr<AccelerometerSource> source);
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    // Readings a second; a rate that is not a positive number is ignored.
    void setRate(double readingsPerSecond);
    double rate() const { return rate_; }
    // The orientation last announced (the source's at construction).
    const std::string& orientation() const { return orientation_; }

    // Passes an event of the application's event pump to the source.
    void handleSdlEvent(const SDL_Event& event);
    AccelerometerSource& source() { return *source_; }

private:
    void step();
    void announceOrientation();
    void deliverReading(const Acceleration& raw, double nowMs);
    void stopSource();

    Runtime& runtime_;
    std::unique_ptr<AccelerometerSource> source_;
    int stepId_ = 0;
    double rate_ = kDefaultRate;
    std::string orientation_;
    bool started_ = false;
    double nextReadingMs_ = 0;
    std::optional<double> lastReadingMs_;
    Acceleration gravity_;
};

}  // namespace platform
