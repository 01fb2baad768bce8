#include "support/TestApp.hpp"

#include <algorithm>

#include <unistd.h>

#include <atomic>

#include "platform/core/Globals.hpp"
#include "platform/files/Folders.hpp"

namespace testing_support {

namespace {
std::filesystem::path uniqueRoot() {
    static std::atomic<int> counter{0};
    const auto name = "zorvane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    return std::filesystem::temp_directory_path() / name;
}
}  // namespace

TestApp::TestApp() : clock_(std::make_shared<platform::VirtualClock>()) {
    gv::resetGlobals();
    previousSink_ = platform::setConsoleSink(
        [this](std::string_view line) { printed_.emplace_back(line); });
    runtime_ = std::make_unique<platform::Runtime>(clock_);
    root_ = uniqueRoot();
    documents_ = root_ / "documents";
    temporary_ = root_ / "tmp";
    std::filesystem::create_directories(documents_);
    std::filesystem::create_directories(temporary_);
    auto& folders = runtime_->service<platform::Folders>();
    folders.setDocumentsDirectory(documents_);
    folders.setTemporaryDirectory(temporary_);
}

TestApp::~TestApp() {
    gv::resetGlobals();
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    platform::setConsoleSink(std::move(previousSink_));
}

bool TestApp::printedLine(const std::string& line) const {
    return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
}

bool TestApp::printedContaining(const std::string& part) const {
    return std::any_of(printed_.begin(), printed_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace testing_support
