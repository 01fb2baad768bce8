#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.hpp"
#include "platform/render/Bitmap.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {
class RecordingAlerts;
class RecordingLocalNotifications;
class RecordingSystemServices;
class RecordingTextInput;
class RecordingAnalytics;
class RecordingAccelerometerSource;
class RecordingAudioBackend;
class RecordingWebPopup;
class RecordingWebViews;
class Renderer;
class Stage;
}  // namespace platform

namespace testing_support {

// A headless world for one test: a runtime on the virtual clock with every module of the registry,
// fresh globals, a captured console and the recording stand-ins of the device services.
// Destroying it restores the console. Data modules are read from the resource folder.
//
// Drawing is opt-in: `enableDisplay` makes an offscreen renderer of the given pixel size, and
// tests that do not draw pay nothing for it. Touches and keys can be injected with or without it.
class TestApp {
public:
    TestApp();
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    platform::Runtime& runtime() { return *runtime_; }
    platform::VirtualClock& clock() { return *clock_; }
    // This test's own documents and temporary folders, removed when the test ends.
    const std::filesystem::path& documentsDirectory() const { return documents_; }
    const std::filesystem::path& temporaryDirectory() const { return temporary_; }
    // Makes the temporary folder the resource folder too, for tests with their own image and
    // descriptor fixtures.
    void useTemporaryResources();

    // Runs the frames of the next `ms` milliseconds.
    void advance(double ms) { runtime_->advance(ms); }
    void stepFrame() { runtime_->stepFrame(); }
    // Runs frames until the condition holds, waiting for network activity between frames; false
    // when it still does not hold after `maxFrames` frames.
    bool runUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // The recording stand-ins installed in the runtime.
    platform::RecordingAlerts& alerts();
    platform::RecordingLocalNotifications& localNotifications();
    platform::RecordingSystemServices& system();
    platform::RecordingAnalytics& analytics();
    platform::RecordingAudioBackend& audio();
    platform::RecordingWebPopup& webPopup();
    platform::RecordingWebViews& webViews();
    platform::RecordingAccelerometerSource& accelerometer();
    // The text boxes and keyboard focus; a test that needs the desktop's boxes installs them.
    platform::RecordingTextInput& textInput();

    // An error that leaves a callback of the event loop (a listener, timer, tween or network
    // callback, frame step) fails the test, unless the test has said it expects such errors.
    // Either way their printed lines are kept.
    void expectCallbackErrors() { expectCallbackErrors_ = true; }
    const std::vector<std::string>& callbackErrors() const { return callbackErrors_; }

    const std::vector<std::string>& printed() const { return printed_; }
    // Whether some printed line equals the text, or contains it.
    bool printedLine(const std::string& line) const;
    bool printedContaining(const std::string& part) const;
    void clearPrinted() { printed_.clear(); }

    // The stage, and the size in pixels it lays the content area out for (960 x 640 at first).
    platform::Stage& stage();
    void setOutputSize(int width, int height);

    // A headless renderer of that many pixels; every frame's Draw phase then draws the stage.
    void enableDisplay(int width = 960, int height = 640);
    bool hasDisplay() const { return static_cast<bool>(renderer_); }
    platform::Renderer& renderer();
    // Draws the stage now and reads the frame back.
    std::shared_ptr<platform::Bitmap> drawFrame();
    // Draws the stage and writes the frame as a PNG into the test output folder (or a path);
    // returns the file written.
    std::filesystem::path writeFrame(const std::string& name);
    // The colour of the last drawn frame at a point in content coordinates.
    platform::Bitmap::Pixel pixelAt(double x, double y) const;

    // Touches at content coordinates; the time defaults to the clock's present.
    bool touch(int id, const std::string& phase, double x, double y,
               std::optional<double> timeMs = std::nullopt);
    // A touch that begins and ends at one point (touch 1).
    bool tap(double x, double y);
    bool key(const std::string& phase, const std::string& keyName);

private:
    std::filesystem::path root_;
    std::filesystem::path documents_;
    std::filesystem::path temporary_;
    std::shared_ptr<platform::VirtualClock> clock_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::vector<std::string> printed_;
    std::vector<std::string> callbackErrors_;
    bool expectCallbackErrors_ = false;
    platform::ConsoleSink previousSink_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::shared_ptr<platform::Bitmap> lastFrame_;
    int drawStep_ = 0;
};

// The folder tests write pictures to for people to look at.
std::filesystem::path testOutputDirectory();

}  // namespace testing_support
