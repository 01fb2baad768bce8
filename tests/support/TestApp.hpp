#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "platform/core/Console.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {
class RecordingAlerts;
class RecordingLocalNotifications;
class RecordingSystemServices;
class RecordingAnalytics;
class RecordingAudioBackend;
}  // namespace platform

namespace testing_support {

// A headless world for one test: a runtime on the virtual clock with every module of the registry,
// fresh globals, a captured console and the recording stand-ins of the device services.
// Destroying it restores the console.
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

    const std::vector<std::string>& printed() const { return printed_; }
    // Whether some printed line equals the text, or contains it.
    bool printedLine(const std::string& line) const;
    bool printedContaining(const std::string& part) const;
    void clearPrinted() { printed_.clear(); }

private:
    std::filesystem::path root_;
    std::filesystem::path documents_;
    std::filesystem::path temporary_;
    std::shared_ptr<platform::VirtualClock> clock_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::vector<std::string> printed_;
    platform::ConsoleSink previousSink_;
};

}  // namespace testing_support
