#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input/AccelerometerSource.hpp"
#include "platform/input/TiltStandIn.hpp"

struct _SDL_Sensor;
struct _SDL_GameController;

namespace platform {

class Runtime;

// The accelerometer of a desktop machine, over SDL. Readings come, in this order of preference,
// from an accelerometer sensor (its own axes, m/s² turned into g), from the accelerometer of an
// open game controller, or from the tilt stand-in (arrow keys or the controller's left stick).
// The orientation is the window's: "landscapeRight" when it is wider than tall, else "portrait".
// Controller and stand-in readings are taken in the window's frame and turned into the axes of a
// device held in that orientation, so that a control that maps device axes to the screen by
// orientation (portrait: x, y; landscape: y, x, with their signs) moves the way the tilt points.
class DesktopAccelerometer : public AccelerometerSource {
public:
    explicit DesktopAccelerometer(Runtime& runtime);
    ~DesktopAccelerometer() override;

    void start() override;
    void stop() override;
    std::optional<Acceleration> read(double nowMs) override;
    std::string orientation() const override;
    void handleSdlEvent(const SDL_Event& event) override;

private:
    void openSensor();
    void openController(int deviceIndex);
    void closeDevices();

    Runtime& runtime_;
    TiltStandIn standIn_;
    bool started_ = false;
    bool sdlStarted_ = false;
    _SDL_Sensor* sensor_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    std::int32_t controllerId_ = -1;
    std::optional<Acceleration> sensorReading_;
    std::optional<Acceleration> controllerReading_;
};

// A reading in the window's frame (x to its right, y to its top) in the axes of a device held in
// the given orientation.
Acceleration windowToDevice(const Acceleration& window, const std::string& orientation);

}  // namespace platform
