/*
 * Builds the world a test runs in, lets the test drive it frame by frame and takes it down again.
 * The constructor makes the runtime, gives it folders of its own and installs recording services,
 * which the accessors later cast back to their recording types. Console lines and callback errors
 * arrive through hooks and are kept in vectors for the test to query. Drawing needs
 * enableDisplay() first; drawFrame() then keeps the picture that pixelAt() reads.
 */
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "ModuleRegistry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/DataModules.hpp"
#include "platform/display/Stage.hpp"
#include "platform/files/Folders.hpp"
#include "platform/input/Accelerometer.hpp"
#include "platform/input/KeyInput.hpp"
#include "platform/input/TextInput.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/WebPopup.hpp"
#include "platform/web/WebView.hpp"

// Mesa's software rasteriser keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its plain C name, hence extern "C". A leak is ignored
    // when one of the patterns matches a function, source file or module in its allocation stack.
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libglapi\nleak:libdrm\n";
}

namespace testing_support {

namespace {
std::filesystem::path uniqueRoot() {
    // The process id keeps test processes running side by side apart, the counter the apps within
    // one process: the second app of process 4711 gets a name ending in "-4711-1".
    static std::atomic<int> counter{0};
    const auto name = "zorvane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    return std::filesystem::temp_directory_path() / name;
}
}  // namespace

std::filesystem::path testOutputDirectory() {
    std::filesystem::path dir = ZORVANE_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

TestApp::TestApp() : clock_(std::make_shared<platform::VirtualClock>()) {
    gv::resetGlobals();
    // Installed before the runtime is made, so that lines printed while it starts are captured
    // too. The view is copied into a string, as it need not outlive the call.
    previousSink_ =
        platform::setConsoleSink([this](std::string_view line) { printed_.emplace_back(line); });
    runtime_ = std::make_unique<platform::Runtime>(clock_);
    runtime_->setErrorHook([this](const std::string& line) {
        callbackErrors_.push_back(line);
        // The flag is read when the error arrives, so a test must call expectCallbackErrors()
        // before the error happens. ADD_FAILURE doesn't stop the test; it runs on and fails at the
        // end.
        if (!expectCallbackErrors_) ADD_FAILURE() << line;
    });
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
    runtime_->setService<platform::WebPopup>(std::make_shared<platform::RecordingWebPopup>());
    runtime_->setService<platform::WebViews>(std::make_shared<platform::RecordingWebViews>());
    // Here the service is the real class and only its source is a recording one, which is why
    // accelerometer() casts the source and not the service.
    runtime_->setService<platform::Accelerometer>(std::make_shared<platform::Accelerometer>(
        *runtime_, std::make_unique<platform::RecordingAccelerometerSource>()));
    runtime_->setService<platform::TextInput>(std::make_shared<platform::RecordingTextInput>());
    platform::installDataModuleReader(*runtime_);
}

TestApp::~TestApp() {
    gv::resetGlobals();
    // Zero means that enableDisplay() was not called and there is no step to remove. The step uses
    // the stage and the renderer, so it goes before either is destroyed.
    if (drawStep_) runtime_->removeFrameStep(drawStep_);
    runtime_.reset();
    renderer_.reset();
    std::error_code ignored;
    // The overload with an error code doesn't throw on a file system error; an exception leaving a
    // destructor would end the whole test process.
    std::filesystem::remove_all(root_, ignored);
    // Restored last, so that lines printed while the runtime goes down still land in printed_.
    platform::setConsoleSink(std::move(previousSink_));
}

bool TestApp::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Checked before each frame, so a condition that already holds runs no frame. The check
        // after the loop covers the last frame: with maxFrames 1 the condition is tested, one
        // frame runs, and it is tested again.
        if (condition()) return true;
        if (auto http = runtime_->findService<platform::HttpClient>()) http->waitForActivity(20);
        runtime_->stepFrame();
    }
    return condition();
}

namespace {
template <class Recording, class Service>
Recording& recording(platform::Runtime& runtime) {
    // The cast to a reference throws std::bad_cast when a test has put another implementation in
    // the service's place.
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
platform::RecordingWebPopup& TestApp::webPopup() {
    return recording<platform::RecordingWebPopup, platform::WebPopup>(*runtime_);
}
platform::RecordingWebViews& TestApp::webViews() {
    return recording<platform::RecordingWebViews, platform::WebViews>(*runtime_);
}
platform::RecordingAccelerometerSource& TestApp::accelerometer() {
    return dynamic_cast<platform::RecordingAccelerometerSource&>(
        runtime_->service<platform::Accelerometer>().source());
}
platform::RecordingTextInput& TestApp::textInput() {
    return recording<platform::RecordingTextInput, platform::TextInput>(*runtime_);
}
platform::RecordingAudioBackend& TestApp::audio() {
    // The constructor installs no audio service, so this relies on the runtime's own having a
    // recording backend; another one makes the cast throw std::bad_cast.
    return dynamic_cast<platform::RecordingAudioBackend&>(
        runtime_->service<platform::Audio>().backend());
}

void TestApp::useTemporaryResources() {
    runtime_->service<platform::Folders>().setResourceDirectory(temporary_);
}

bool TestApp::printedLine(const std::string& line) const {
    return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
}

bool TestApp::printedContaining(const std::string& part) const {
    return std::any_of(printed_.begin(), printed_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

platform::Stage& TestApp::stage() {
    return runtime_->service<platform::Stage>();
}

void TestApp::setOutputSize(int width, int height) {
    stage().setOutputSize(width, height);
}

void TestApp::enableDisplay(int width, int height) {
    // A second call would add a second draw step, and drawStep_ can remember only one for the
    // destructor to remove.
    if (renderer_) throw std::logic_error("the display is already enabled");
    renderer_ =
        std::make_unique<platform::Renderer>(platform::Renderer::Mode::Offscreen, width, height);
    stage().setOutputSize(renderer_->width(), renderer_->height());
    drawStep_ = runtime_->addFrameStep(platform::FramePhase::Draw, [this] {
        stage().draw(*renderer_);
        renderer_->present();
    });
}

platform::Renderer& TestApp::renderer() {
    if (!renderer_) throw std::logic_error("enableDisplay first");
    return *renderer_;
}

std::shared_ptr<platform::Bitmap> TestApp::drawFrame() {
    stage().draw(renderer());
    // Only this call updates lastFrame_. Frames drawn by the Draw step of stepFrame() or advance()
    // leave it alone, so pixelAt() needs a new drawFrame() or writeFrame() to see them.
    lastFrame_ = renderer().readPixels();
    return lastFrame_;
}

std::filesystem::path TestApp::writeFrame(const std::string& name) {
    const auto frame = drawFrame();
    std::filesystem::path file = name;
    // A plain name goes to the test output folder; an absolute path is used as it is.
    if (file.is_relative()) file = testOutputDirectory() / file;
    std::string error;
    if (!frame || !frame->savePNG(file, &error)) {
        throw std::runtime_error("could not write " + file.string() + ": " + error);
    }
    return file;
}

platform::Bitmap::Pixel TestApp::pixelAt(double x, double y) const {
    if (!lastFrame_) throw std::logic_error("draw a frame first");
    const auto& m = runtime_->service<platform::Stage>().metrics();
    // Turns content coordinates into a pixel: with a scale of 2 and an offset of 5, x = 10.25
    // gives 25.5 and so column 25. Flooring matters below zero: -0.5 becomes -1, where a bare cast
    // would give column 0.
    return lastFrame_->pixel(static_cast<int>(std::floor(x * m.pixelScale + m.offsetX)),
                             static_cast<int>(std::floor(y * m.pixelScale + m.offsetY)));
}

bool TestApp::touch(int id, const std::string& phase, double x, double y,
                    std::optional<double> timeMs) {
    return stage().touches().deliver(id, phase, x, y, timeMs.value_or(runtime_->getTimer()));
}

bool TestApp::tap(double x, double y) {
    // Both phases are delivered before the results are combined; calling touch() inside the ||
    // would skip the end of a touch whose beginning was handled.
    const bool began = touch(1, "began", x, y);
    const bool ended = touch(1, "ended", x, y);
    return began || ended;
}

bool TestApp::key(const std::string& phase, const std::string& keyName) {
    return platform::deliverKey(*runtime_, platform::KeyPress{phase, keyName});
}

}  // namespace testing_support
