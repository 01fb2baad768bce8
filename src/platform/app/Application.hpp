#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Runtime.hpp"

namespace platform {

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

// The application: the runtime with its clock, the window (or a headless surface) and the loop.
class Application {
  public:
    explicit Application(LaunchOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& runtime() { return *runtime_; }
    const LaunchOptions& options() const { return options_; }

    // Runs the entry routine, raises "applicationStart", then runs frames until the window closes,
    // the application quits or the frame budget is used. Returns the process exit code.
    int run(const std::function<void(Application&)>& entry);

  private:
    void pumpEvents();

    LaunchOptions options_;
    std::unique_ptr<Runtime> runtime_;
    struct Window;
    std::unique_ptr<Window> window_;
    bool suspended_ = false;
};

}  // namespace platform
