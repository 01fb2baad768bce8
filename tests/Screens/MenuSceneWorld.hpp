#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/NativeAlerts.hpp"

namespace menu_testing {

namespace names {
inline const std::string kHome = "Screens.ScreenHome.ScreenHome";
inline const std::string kPlay = "Screens.ScreenGame.ScreenGame";
inline const std::string kTutorial = "Screens.ScreenTutorial.ScreenTutorial";
inline const std::string kPregame = "Screens.ScreenPregame.ScreenPregame";
inline const std::string kGameOver = "Screens.ScreenGameOver.ScreenGameOver";
}  // namespace names
using namespace names;

// The sound titles the audio device was asked to start, in order ("buttonSound1", "kBuySound").
inline std::vector<std::string> soundsStarted(testing_support::TestApp& app) {
    std::vector<std::string> out;
    for (const auto& line : app.audio().calls()) {
        if (line.rfind("play ", 0) != 0) continue;
        // "play <channel> <file> loops=<n>"
        const auto from = line.find(' ', 5) + 1;
        const std::filesystem::path file = line.substr(from, line.find(' ', from) - from);
        out.push_back(file.stem().string());
    }
    return out;
}

// Taps the middle of an object as the player would.
inline bool tapOn(testing_support::TestApp& app, const platform::DisplayObject& object) {
    const auto centre = object.contentBounds().centre();
    return app.tap(centre.x, centre.y);
}

// The names of the analytics events logged so far.
inline std::vector<std::string> analyticsNames(testing_support::TestApp& app) {
    std::vector<std::string> out;
    for (const auto& event : app.analytics().events()) out.push_back(event.name);
    return out;
}

// A started application whose scenes around the one under test are stand-ins, registered before
// the start so that the start opens the home stand-in. The ad facade records its calls.
class MenuSceneWorld {
public:
    explicit MenuSceneWorld(std::vector<std::pair<std::string, std::string>> scenesStoodIn = {
                                {kHome, "home"}, {kPlay, "play"}, {kTutorial, "tutorial"}}) {
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
        for (const auto& [name, label] : scenesStoodIn) {
            auto scene = std::make_shared<play_testing::StandInScene>(label, journal);
            app.runtime().modules().add(name, [scene] { return gv::Value(scene); });
            standIns[label] = scene;
        }
        platform::require("main");
        recordAds();
        journal.clear();
        app.clearPrinted();
    }

    static std::shared_ptr<gv::GVSettingsFile> settings() {
        return gv::global<gv::GVSettingsFile>("GVSettings");
    }
    static std::shared_ptr<gv::GVCredits> credits() {
        return gv::global<gv::GVCredits>("GVCredits");
    }
    static std::shared_ptr<gv::GVNotification> bus() {
        return gv::global<gv::GVNotification>("GVNotification");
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
        const auto text =
            platform::Files::readText(app.documentsDirectory() / gv::GVSettingsFile::kFileName);
        return text ? gv::json::decode(*text)->toTable() : nullptr;
    }

    std::vector<std::string> sounds() { return soundsStarted(app); }
    void clearRecords() {
        app.audio().clearCalls();
        journal.clear();
        adCalls.clear();
    }

    testing_support::TestApp app;
    std::vector<std::string> journal;  // of the stand-in scenes: "home show did" ...
    std::map<std::string, std::shared_ptr<play_testing::StandInScene>> standIns;
    std::vector<std::string> adCalls;  // "showInterstitialIfNoCredits ScreenGameOver" ...

private:
    void recordAds() {
        auto facade = gv::Table::make();
        for (const char* name : {"setBannerPosition", "showBannerIfNoCredits", "hideBanner",
                                 "showInterstitialIfNoCredits", "ignorePendingInterstitial"}) {
            facade->set(name, gv::makeProcedure([this, name](const gv::Args& args) {
                            std::string line = name;
                            for (const auto& a : args) line += " " + a.describe();
                            adCalls.push_back(line);
                        }));
        }
        gv::setGlobal("GVAds", facade);
    }
};

}  // namespace menu_testing
