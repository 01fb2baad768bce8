#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Geometry.hpp"
#include "platform/input/TwoFingerStandIn.hpp"
#include "platform/runtime/Runtime.hpp"

union SDL_Event;

namespace platform {

class Renderer;
class Stage;

// Launch options of the application.
struct LaunchOptions {
    bool headless = false;
    std::optional<std::uint64_t> frames;  // run this many frames, then exit normally
    std::string screenshot;               // write the last frame as PNG
    std::string dataDir;                  // documents folder
    int width = 960;                      // window or surface size in pixels
    int height = 640;
    bool fixedStep = false;  // every frame advances the clock by exactly 1000/60 ms
};

// Parses the command line; on an error returns nothing and sets `error`.
std::optional<LaunchOptions> parseLaunchOptions(int argc, char** argv, std::string* error);

// The application: the runtime with its clock, the window (or a headless surface) with the
// 480 x 320 stage letterboxed into it, input and the loop. The left mouse button is touch 1;
// fingers are touches of their own while multi-touch is switched on, and so are the desktop's
// two-finger stand-ins (TwoFingerStandIn: Ctrl or Ctrl + Shift with a left drag, the wheel). Keys
// arrive with their names, Escape as "back". With a screenshot file, the last frame is written as
// PNG at exit.
class Application {
public:
    explicit Application(LaunchOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& runtime() { return *runtime_; }
    const LaunchOptions& options() const { return options_; }
    Renderer& renderer() { return *renderer_; }
    Stage& stage();

    // Runs the entry routine, raises "applicationStart", then runs frames until the window closes,
    // the application quits or the frame budget is used. Returns the process exit code.
    int run(const std::function<void(Application&)>& entry);

private:
    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handlePointer(const SDL_Event& event);
    Point outputPoint(double windowX, double windowY) const;
    bool writeScreenshot();

    LaunchOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Renderer> renderer_;
    bool suspended_ = false;
    TwoFingerStandIn pointer_;
    TwoFingerStandIn::Modifiers keyModifiers_;
};

}  // namespace platform
