#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SceneTesting.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace menu_testing {

using namespace scene_testing;
namespace names = scene_testing::names;

// The sound titles the audio device was asked to start, in order ("buttonSound1", "kBuySound").
inline std::vector<std::string> soundsStarted(testing_support::TestApp& app) {
    std::vector<std::string> out;
    for (const auto& file : soundFilesStarted(app)) {
        out.push_back(std::filesystem::path(file).stem().string());
    }
    return out;
}

// A started application whose scenes around the one under test are stand-ins, registered before
// the start so that the start opens the home stand-in. The ad facade records its calls.
class MenuSceneWorld : public LibraryGlobals {
public:
    explicit MenuSceneWorld(std::vector<std::pair<std::string, std::string>> scenesStoodIn = {
                                {kHome, "home"}, {kPlay, "play"}, {kTutorial, "tutorial"}}) {
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
        for (const auto& [name, label] : scenesStoodIn) {
            standIns[label] = addStandInScene(app, journal, name, label);
        }
        platform::require("main");
        gv::setGlobal("GVAds", recordingAdFacade(adCalls));
        journal.clear();
        app.clearPrinted();
    }

    platform::SceneManager& scenes() { return app.runtime().service<platform::SceneManager>(); }
    std::string current() { return scenes().currentSceneName(); }

    void setCredit(std::string_view name, double value) {
        credits()->setCredits(gv::Value(name), value);
    }
    double credit(std::string_view name) {
        return credits()->getCredits(gv::Value(name)).toNumber().value_or(-1);
    }

    // The settings document as it is stored.
    gv::TablePtr storedSettings() const {
        return storedDocument(app, gv::GVSettingsFile::kFileName);
    }

    std::vector<std::string> sounds() { return soundsStarted(app); }
    void clearRecords() {
        app.audio().clearCalls();
        journal.clear();
        adCalls.clear();
    }

    testing_support::TestApp app;
    std::vector<std::string> journal;  // of the stand-in scenes: "home show did" ...
    std::map<std::string, std::shared_ptr<StandInScene>> standIns;
    std::vector<std::string> adCalls;  // "showInterstitialIfNoCredits ScreenGameOver" ...
};

}  // namespace menu_testing
