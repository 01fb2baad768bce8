#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SceneTesting.hpp"
#include "Screens/ScreenCredits/ScreenCredits.hpp"
#include "Screens/ScreenHome/ScreenHome.hpp"
#include "Screens/ScreenSettings/ScreenSettings.hpp"
#include "Screens/ScreenTutorial/ScreenTutorial.hpp"
#include "gvkit/GVAudio.hpp"
#include "gvkit/GVLocalNotifications.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SocialNetwork.hpp"
#include "platform/services/SystemServices.hpp"

namespace menu_testing {

using namespace scene_testing;
namespace names = scene_testing::names;

// The application started from its entry module on the real home scene, with a recording ad
// facade, a recording social network and the settings document of an earlier run (none: a fresh
// start). Scenes not under test are put in with `addStandInScene` before they are first shown.
class MenuWorld : public LibraryGlobals {
public:
    // `outputWidth` wider than 960 leaves margins left and right of the content area.
    explicit MenuWorld(const gv::TablePtr& storedSettings = nullptr, int outputWidth = 960) {
        app.setOutputSize(outputWidth, 640);
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
        app.runtime().setService<platform::SocialNetwork>(social);
        if (storedSettings) {
            platform::Files::writeText(app.documentsDirectory() / "GVSettingsFile.json",
                                       gv::json::encode(gv::Value(storedSettings)));
        }
        const auto facade = recordingAdFacade(adCalls);
        app.runtime().modules().add("gvkit.GVAds", [facade] { return gv::Value(facade); });
        platform::require("main");
        app.clearPrinted();
    }

    // A returning player: the tutorial has been seen.
    static gv::TablePtr seenTutorial() { return gv::Table::of({{"firstPlay", false}}); }

    static std::shared_ptr<gv::GVAudio> audio() { return gv::global<gv::GVAudio>("GVAudio"); }
    static std::shared_ptr<gv::GVLocalNotifications> reminders() {
        return gv::global<gv::GVLocalNotifications>("GVLocalNotifications");
    }
    platform::SceneManager& scenes() { return app.runtime().service<platform::SceneManager>(); }

    template <class T>
    std::shared_ptr<T> scene(const std::string& name) {
        return sceneAs<T>(app, name);
    }
    std::shared_ptr<zorvane::ScreenHome> home() { return scene<zorvane::ScreenHome>(kHome); }
    std::shared_ptr<zorvane::ScreenTutorial> tutorial() {
        return scene<zorvane::ScreenTutorial>(kTutorial);
    }
    std::shared_ptr<zorvane::ScreenSettings> settingsOverlay() {
        return scene<zorvane::ScreenSettings>(kSettings);
    }
    std::shared_ptr<zorvane::ScreenCredits> creditsOverlay() {
        return scene<zorvane::ScreenCredits>(kCredits);
    }

    // Registers a stand-in scene under a module name; its events go to `journal`.
    std::shared_ptr<StandInScene> addStandInScene(const std::string& name,
                                                  const std::string& label) {
        return scene_testing::addStandInScene(app, journal, name, label);
    }

    // Taps the centre of a display object.
    void tap(const std::shared_ptr<platform::DisplayObject>& object) {
        ASSERT_TRUE(object);
        tapOn(app, *object);
    }
    // Opens the settings overlay through the home scene's button and waits for its fade.
    void openSettings() {
        tap(home()->optionsButton());
        app.advance(450);
    }

    // Sound files the audio device was asked to start since the calls were last cleared.
    std::vector<std::string> startedFiles() { return soundFilesStarted(app); }
    std::size_t timesStarted(const std::string& file) {
        const auto files = startedFiles();
        return static_cast<std::size_t>(std::count(files.begin(), files.end(), file));
    }
    bool playing(const std::string& file) {
        for (int channel = 1; channel <= app.audio().channelCount(); ++channel) {
            if (app.audio().fileOn(channel) == file) return true;
        }
        return false;
    }
    std::vector<std::string> analyticsEvents() { return analyticsNames(app); }
    // A document as it is stored ("GVSettingsFile.json").
    gv::TablePtr storedDocument(const char* file) const {
        return scene_testing::storedDocument(app, file);
    }

    testing_support::TestApp app;
    std::shared_ptr<platform::RecordingSocialNetwork> social =
        std::make_shared<platform::RecordingSocialNetwork>();
    std::vector<std::string> journal;
    std::vector<std::string> adCalls;
};

// The settings overlay shown over the home scene of a run whose switches were stored as given.
struct SettingsWorld : MenuWorld {
    explicit SettingsWorld(const gv::TablePtr& stored = nullptr, int outputWidth = 960)
        : MenuWorld(stored, outputWidth) {
        app.advance(2000);  // the menu music plays
        openSettings();
        app.audio().clearCalls();
    }
    std::shared_ptr<zorvane::ScreenSettings> overlay() { return settingsOverlay(); }
    // Presses the button of the switch that is shown.
    void flip(const std::shared_ptr<zorvane::StyleToggle>& toggle) {
        ASSERT_TRUE(toggle && toggle->isOn());
        tap(*toggle->isOn() ? toggle->onButton() : toggle->offButton());
    }
    gv::Value stored(const char* key) { return storedDocument("GVSettingsFile.json")->get(key); }
    std::vector<platform::LocalNotification> scheduled() {
        return app.localNotifications().scheduled();
    }
};

}  // namespace menu_testing
