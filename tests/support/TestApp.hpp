#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Console.hpp"
#include "platform/runtime/Runtime.hpp"

namespace testing_support {

// A headless world for one test: a runtime on the virtual clock, fresh globals and a captured
// console. Destroying it restores the console.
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
