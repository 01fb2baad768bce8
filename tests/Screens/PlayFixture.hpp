#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Constants.hpp"
#include "SceneTesting.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/TestApp.hpp"

namespace play_testing {

using scene_testing::Heard;
using scene_testing::StandInScene;

// A started application (the library up, its globals published) in a chosen mode, with the
// markers the player holds and a record of the play notifications sent on the bus.
class PlayWorld : public scene_testing::LibraryGlobals {
public:
    // The output size sets the visible area: wider than 3:2 leaves margins left and right.
    explicit PlayWorld(int mode = zorvane::kNormalMode, double markers = 0, int outputWidth = 960,
                       int outputHeight = 640) {
        app.setOutputSize(outputWidth, outputHeight);
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
        // Start-up opens a stand-in home scene: the menus are not under test here, and the
        // real one would take the back key and draw from the generator.
        home = addStandInScene(std::string(zorvane::homeScreenScriptFile), "home");
        platform::require("main");
        settings()->write("selectedGame", mode);
        credits()->setCredits(gv::Value(zorvane::kCreditMarker), markers);
        scene_testing::recordNotifications(
            app,
            {zorvane::timeChangedNotification, zorvane::scoreChangedNotification,
             zorvane::livesChangedNotification, zorvane::pauseNotification,
             zorvane::resumeNotification, zorvane::restartNotification,
             zorvane::exitGameNotification, zorvane::gameOverNotification,
             zorvane::markerNotification},
            heard, listeners_);
        app.clearPrinted();
        journal.clear();
    }

    platform::SceneManager& scenes() { return app.runtime().service<platform::SceneManager>(); }

    // Registers a stand-in scene under a module name; its events go to `journal`.
    std::shared_ptr<StandInScene> addStandInScene(const std::string& name,
                                                  const std::string& label) {
        return scene_testing::addStandInScene(app, journal, name, label);
    }

    // Announces a notification with one value, as the round does.
    void announce(std::string_view name, const gv::Value& value) {
        bus()->notify(gv::Value(name), {value});
    }

    // The names heard, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.name);
        return out;
    }
    std::size_t count(const std::string& name) const {
        return static_cast<std::size_t>(std::count_if(
            heard.begin(), heard.end(), [&](const Heard& h) { return h.name == name; }));
    }

    // The credits document as it is stored.
    gv::TablePtr creditsDocument() const {
        return scene_testing::storedDocument(app, gv::GVCredits::kFileName);
    }

    // Whether the audio device was asked to start a sound file whose name holds `file`.
    bool startedSound(const std::string& file) {
        const auto files = scene_testing::soundFilesStarted(app);
        return std::any_of(files.begin(), files.end(),
                           [&](const std::string& f) { return f.find(file) != std::string::npos; });
    }

    testing_support::TestApp app;
    std::vector<Heard> heard;
    std::vector<std::string> journal;
    std::shared_ptr<StandInScene> home;

private:
    std::vector<gv::FunctionPtr> listeners_;
};

}  // namespace play_testing
