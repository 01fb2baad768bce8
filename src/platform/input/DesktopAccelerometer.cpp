#include "platform/input/DesktopAccelerometer.hpp"

#include <SDL.h>

#include "platform/core/Console.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// The same mask is used to start and to quit, because SDL counts references for each subsystem and
// the two calls must balance.
constexpr Uint32 kSubsystems = SDL_INIT_SENSOR | SDL_INIT_GAMECONTROLLER;

// SDL reports the force that holds the device up, in m/s²; readings point the way gravity pulls.
Acceleration fromSdl(const float* data) {
    // The minus sign turns the supporting force into the pull of gravity. Face up, SDL gives about
    // +9.81 on z, which becomes -1.
    const auto g = [&](int axis) {
        return -static_cast<double>(data[axis]) / static_cast<double>(SDL_STANDARD_GRAVITY);
    };
    return Acceleration{g(0), g(1), g(2)};
}

// How the window's axes lie on a device held in each orientation. For a device axis: which
// window axis feeds it and with which sign.
struct AxisSource {
    bool fromWindowY;
    double sign;
};
struct OrientationAxes {
    const char* orientation;
    AxisSource deviceX;
    AxisSource deviceY;
};
// In landscapeRight, device x is minus window y and device y is minus window x, so an upright
// window's (0, -1, 0) becomes x = 1: gravity pulls towards the device's right edge.
constexpr OrientationAxes kWindowAxes[] = {
    {kPortrait, {false, 1}, {true, 1}},
    {kPortraitUpsideDown, {false, -1}, {true, -1}},
    {kLandscapeLeft, {true, 1}, {false, 1}},
    {kLandscapeRight, {true, -1}, {false, -1}},
};

}  // namespace

// The z axis passes through because turning the device within the screen's plane leaves it alone.
// An orientation that is not in the table gives the reading back unchanged.
Acceleration windowToDevice(const Acceleration& window, const std::string& orientation) {
    for (const auto& row : kWindowAxes) {
        if (orientation != row.orientation) continue;
        auto axis = [&](const AxisSource& s) {
            return s.sign * (s.fromWindowY ? window.y : window.x);
        };
        return Acceleration{axis(row.deviceX), axis(row.deviceY), window.z};
    }
    return window;
}

DesktopAccelerometer::DesktopAccelerometer(Runtime& runtime)
    : runtime_(runtime), standIn_(runtime) {}

DesktopAccelerometer::~DesktopAccelerometer() {
    stop();
}

void DesktopAccelerometer::start() {
    if (started_) return;
    started_ = true;
    standIn_.start();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        print(std::string("accelerometer: no sensors or controllers (") + SDL_GetError() +
              "); the arrow keys tilt the device");
        return;
    }
    sdlStarted_ = true;
    openSensor();
    // The loop ends at the first controller that opens; those plugged in later arrive as
    // device-added events.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

// Devices are closed while their subsystems still run, and the readings are dropped so that a
// later start() does not answer with old ones.
void DesktopAccelerometer::stop() {
    if (!started_) return;
    started_ = false;
    standIn_.stop();
    closeDevices();
    sensorReading_.reset();
    controllerReading_.reset();
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
    sdlStarted_ = false;
}

// Takes the first accelerometer that opens; if one fails to open, the next is tried.
void DesktopAccelerometer::openSensor() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) return;
    }
}

void DesktopAccelerometer::openController(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) return;
    // Device indices shift as devices come and go, so the instance id is kept to recognise this
    // controller in later events.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    // SDL leaves controller sensors off until they are enabled. A controller without an
    // accelerometer stays open for its stick.
    if (SDL_GameControllerHasSensor(controller_, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
}

void DesktopAccelerometer::closeDevices() {
    if (sensor_) SDL_SensorClose(sensor_);
    if (controller_) SDL_GameControllerClose(controller_);
    sensor_ = nullptr;
    controller_ = nullptr;
    controllerId_ = -1;
}

void DesktopAccelerometer::handleSdlEvent(const SDL_Event& event) {
    if (!started_) return;
    switch (event.type) {
        case SDL_SENSORUPDATE:
            // Only accelerometers are opened.
            sensorReading_ = fromSdl(event.sensor.data);
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            if (event.csensor.sensor == SDL_SENSOR_ACCEL) {
                controllerReading_ = fromSdl(event.csensor.data);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event "which" is a device index, whereas the removal and axis events carry
            // an instance id.
            if (sdlStarted_) openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == controllerId_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controllerId_ = -1;
                controllerReading_.reset();
                standIn_.setStick(0, 0);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which == controllerId_ && controller_) {
                const auto axis = [&](SDL_GameControllerAxis a) {
                    // The axis range is -32768 to 32767, so full right gives exactly 1 and full
                    // left very slightly less than -1.
                    return SDL_GameControllerGetAxis(controller_, a) / 32767.0;
                };
                standIn_.setStick(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
            }
            break;
        default:
            break;
    }
}

std::optional<Acceleration> DesktopAccelerometer::read(double nowMs) {
    // The stand-in ramps on every frame, so that it answers smoothly once it is the source.
    const Acceleration tilted = standIn_.read(nowMs);
    // A sensor reading is already in its own axes, so it skips the turn that the other two need.
    if (sensorReading_) return sensorReading_;
    const std::string held = orientation();
    if (controllerReading_) return windowToDevice(*controllerReading_, held);
    return windowToDevice(tilted, held);
}

std::string DesktopAccelerometer::orientation() const {
    const auto& metrics = runtime_.service<Stage>().metrics();
    // A square window counts as portrait.
    return metrics.pixelWidth > metrics.pixelHeight ? kLandscapeRight : kPortrait;
}

}  // namespace platform
