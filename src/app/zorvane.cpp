#include <exception>
#include <string>

#include "ModuleRegistry.hpp"
#include "platform/app/Application.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/MixerAudioBackend.hpp"
#include "platform/core/Console.hpp"
#include "platform/runtime/Require.hpp"

namespace {

// Brings the game up: every module in the loader, the sound device (headless runs keep the
// recording one and play nothing), then the entry module.
void startGame(platform::Application& application) {
    auto& runtime = application.runtime();
    zorvane::registerModules(runtime.modules());
    if (!application.options().headless) {
        runtime.setService(
            std::make_shared<platform::Audio>(runtime, platform::MixerAudioBackend::open()));
    }
    platform::require("main");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::parseLaunchOptions(argc, argv, &error);
    if (!options) {
        platform::print("zorvane: " + error);
        platform::print(
            "usage: zorvane [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] "
            "[--size WxH] [--fixed-step]");
        return 2;
    }
    try {
        platform::Application application(*options);
        return application.run(startGame);
    } catch (const std::exception& e) {
        platform::print(std::string("zorvane: ") + e.what());
        return 1;
    }
}
