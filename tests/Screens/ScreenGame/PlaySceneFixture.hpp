#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../PlayFixture.hpp"
#include "Screens/ScreenGame/ScreenGame.hpp"
#include "Screens/ScreenPause/ScreenPause.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/GameNetwork.hpp"

namespace play_testing {

namespace names = scene_testing::names;
using namespace names;

// A started application with stand-ins for the home and game-over scenes and a recording ad
// facade, on the home scene.
struct SceneWorld : PlayWorld {
    std::shared_ptr<StandInScene> gameOverScene;
    std::vector<std::string> calls;  // of the ad facade
    std::function<void(const std::string&)> probe;

    explicit SceneWorld(int mode = zorvane::kNormalMode, double markers = 0, int outputWidth = 960)
        : PlayWorld(mode, markers, outputWidth) {
        gameOverScene = addStandInScene(kGameOver, "gameOver");
        gv::setGlobal("GVAds",
                      scene_testing::recordingAdFacade(calls, [this](const std::string& call) {
                          if (probe) probe(call);
                      }));
        scenes().gotoScene(kHome);
        journal.clear();
    }

    // A device whose game network records the scores posted to the normal mode's board.
    std::shared_ptr<platform::RecordingGameNetwork> recordGameNetwork() {
        auto network = std::make_shared<platform::RecordingGameNetwork>();
        app.runtime().setService<platform::GameNetwork>(network);
        gv::setGlobal("platform", gv::Table::of({{"ios", true}}));
        gv::setGlobal(
            "configGVGameNetwork",
            gv::Table::of(
                {{"leaderboards",
                  gv::Table::of({{"highScore", gv::Table::of({{"gamecenterID", "normal"}})}})}}));
        app.runtime().modules().unload("gvkit.GVGameNetwork");
        gv::setGlobal("GVGameNetwork", app.runtime().modules().load("gvkit.GVGameNetwork"));
        return network;
    }

    static platform::SceneOptions crossFade(double time) {
        platform::SceneOptions options;
        options.effect = "crossFade";
        options.time = time;
        return options;
    }
    // Opens the play scene with a cross-fade and runs the frames until it has been entered.
    void open(double time = 500) {
        scenes().gotoScene(kPlay, crossFade(time));
        app.advance(time + 50);
    }
    std::shared_ptr<zorvane::ScreenGame> play() {
        return scene_testing::sceneAs<zorvane::ScreenGame>(app, kPlay);
    }
    std::shared_ptr<zorvane::ScreenPause> pause() {
        return scene_testing::sceneAs<zorvane::ScreenPause>(app, kPause);
    }
    bool multitouch() { return app.stage().touches().multitouch(); }
    bool playing(const std::string& file) {
        for (int channel = 1; channel <= 32; ++channel) {
            const auto on = app.audio().fileOn(channel);
            if (on && on->find(file) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> analyticsEvents() { return scene_testing::analyticsNames(app); }
    gv::Value storedBest(const char* category) {
        const auto record = settings()->read(gv::Value(zorvane::kHighscoresSettingsKey)).toTable();
        return record ? record->get(category) : gv::Value();
    }
    void tap(const std::shared_ptr<platform::PushButton>& button) {
        scene_testing::tapOn(app, *button);
    }
    // Pauses through the head-up display's button and waits for the overlay to be entered.
    void pauseThroughTheButton() {
        tap(play()->hud()->pauseButton());
        app.advance(450);
    }
};

}  // namespace play_testing
