#include "support/TestApp.hpp"

#include <algorithm>

#include <unistd.h>

#include <atomic>

#include "ModuleRegistry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Folders.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/SystemServices.hpp"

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
    previousSink_ =
        platform::setConsoleSink([this](std::string_view line) { printed_.emplace_back(line); });
    runtime_ = std::make_unique<platform::Runtime>(clock_);
    root_ = uniqueRoot();
    documents_ = root_ / "documents";
    temporary_ = root_ / "tmp";
    std::filesystem::create_directories(documents_);
    std::filesystem::create_directories(temporary_);
    auto& folders = runtime_->service<platform::Folders>();
    folders.setDocumentsDirectory(documents_);
    folders.setTemporaryDirectory(temporary_);
    zorvane::registerModules(runtime_->modules());
    runtime_->setService<platform::NativeAlerts>(std::make_shared<platform::RecordingAlerts>());
    runtime_->setService<platform::LocalNotifications>(
        std::make_shared<platform::RecordingLocalNotifications>());
    runtime_->setService<platform::SystemServices>(
        std::make_shared<platform::RecordingSystemServices>());
    runtime_->setService<platform::Analytics>(std::make_shared<platform::RecordingAnalytics>());
}

TestApp::~TestApp() {
    gv::resetGlobals();
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    platform::setConsoleSink(std::move(previousSink_));
}

bool TestApp::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) return true;
        if (auto http = runtime_->findService<platform::HttpClient>()) http->waitForActivity(20);
        runtime_->stepFrame();
    }
    return condition();
}

namespace {
template <class Recording, class Service>
Recording& recording(platform::Runtime& runtime) {
    return dynamic_cast<Recording&>(runtime.service<Service>());
}
}  // namespace

platform::RecordingAlerts& TestApp::alerts() {
    return recording<platform::RecordingAlerts, platform::NativeAlerts>(*runtime_);
}
platform::RecordingLocalNotifications& TestApp::localNotifications() {
    return recording<platform::RecordingLocalNotifications, platform::LocalNotifications>(
        *runtime_);
}
platform::RecordingSystemServices& TestApp::system() {
    return recording<platform::RecordingSystemServices, platform::SystemServices>(*runtime_);
}
platform::RecordingAnalytics& TestApp::analytics() {
    return recording<platform::RecordingAnalytics, platform::Analytics>(*runtime_);
}
platform::RecordingAudioBackend& TestApp::audio() {
    return dynamic_cast<platform::RecordingAudioBackend&>(
        runtime_->service<platform::Audio>().backend());
}

bool TestApp::printedLine(const std::string& line) const {
    return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
}

bool TestApp::printedContaining(const std::string& part) const {
    return std::any_of(printed_.begin(), printed_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace testing_support
