#pragma once

#include <optional>
#include <string>

union SDL_Event;

namespace platform {

// An acceleration in g along the device's own axes, gravity included and pointing the way gravity
// pulls: x towards the device's right edge, y towards its top, z out of its screen. A device lying
// face up reads (0, 0, -1); held upright in portrait, (0, -1, 0).
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The orientation names the platform reports.
inline constexpr const char* kPortrait = "portrait";
inline constexpr const char* kPortraitUpsideDown = "portraitUpsideDown";
inline constexpr const char* kLandscapeLeft = "landscapeLeft";
inline constexpr const char* kLandscapeRight = "landscapeRight";

// Where the accelerometer service takes its readings from. The service starts the source when the
// first listener for readings appears and stops it when the last one goes.
class AccelerometerSource {
public:
    virtual ~AccelerometerSource() = default;

    virtual void start() {}
    virtual void stop() {}
    // The acceleration at this moment of the frame; nothing while the source has no reading.
    // Called once per frame while started.
    virtual std::optional<Acceleration> read(double nowMs) = 0;
    // "portrait", "portraitUpsideDown", "landscapeLeft" or "landscapeRight".
    virtual std::string orientation() const = 0;
    // An event of the application's event pump (sensor and controller updates).
    virtual void handleSdlEvent(const SDL_Event&) {}
};

// A source that tests drive: the acceleration and orientation they set stay until changed.
class RecordingAccelerometerSource : public AccelerometerSource {
public:
    void start() override {
        started_ = true;
        ++starts_;
    }
    void stop() override { started_ = false; }
    std::optional<Acceleration> read(double) override { return acceleration_; }
    std::string orientation() const override { return orientation_; }

    void setAcceleration(Acceleration acceleration) { acceleration_ = acceleration; }
    void clearAcceleration() { acceleration_.reset(); }
    void setOrientation(std::string orientation) { orientation_ = std::move(orientation); }

    bool started() const { return started_; }
    int starts() const { return starts_; }

private:
    std::optional<Acceleration> acceleration_;
    std::string orientation_ = kPortrait;
    bool started_ = false;
    int starts_ = 0;
};

}  // namespace platform
