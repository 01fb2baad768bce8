#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../SceneTesting.hpp"
#include "Constants.hpp"
#include "Screens/ScreenGame/EnemyCatalogue.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/GameConfiguration.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/TestApp.hpp"

namespace round_testing {

using zorvane::Enemy;
using zorvane::EnemyPtr;
using zorvane::Game;
using zorvane::GamePtr;

using scene_testing::Heard;

// The character a touch at a point of the stage would reach first, if any.
inline EnemyPtr enemyUnder(testing_support::TestApp& app, platform::Point p) {
    for (const auto& object : app.stage().touches().hitTest(p.x, p.y)) {
        if (!object->hasEventListener("touch")) continue;
        return std::dynamic_pointer_cast<Enemy>(object);
    }
    return nullptr;
}

// A started application with the round's modules loaded, a seeded generator, the mode chosen in
// the settings and a record of what the round announces. `start` builds the round's display
// group on the stage, as the play scene will.
class Round : public scene_testing::LibraryGlobals {
public:
    explicit Round(int mode = zorvane::kNormalMode, std::uint32_t seed = 7) {
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
        // An empty home scene for start-up: the real one would draw from the generator.
        app.runtime().modules().add(std::string(zorvane::homeScreenScriptFile),
                                    [] { return gv::Value(std::make_shared<platform::Scene>()); });
        platform::require("main");
        platform::require("Screens.ScreenGame.Game");
        settings()->write("selectedGame", mode);
        app.runtime().random().seed(seed);
        scene_testing::recordNotifications(
            app, {"livesChanged", "scoreChanged", "timeChanged", "gameOverNotification"}, heard,
            listeners_);
    }

    GamePtr start(gv::TablePtr configuration = nullptr) {
        if (!configuration) {
            configuration = platform::requireAs<zorvane::GameConfiguration>(
                                "Screens.ScreenGame.GameConfiguration")
                                ->create();
        }
        game = Game::create(configuration);
        return game;
    }

    static std::shared_ptr<zorvane::EnemyCatalogue> catalogue() {
        return zorvane::EnemyCatalogue::get();
    }

    // The announcements of one name, in order; each as its first payload value.
    std::vector<gv::Value> values(const std::string& name) const {
        std::vector<gv::Value> out;
        for (const auto& h : heard) {
            if (h.name == name) out.push_back(h.payload.empty() ? gv::Value() : h.payload[0]);
        }
        return out;
    }
    std::optional<Heard> last(const std::string& name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->name == name) return *it;
        }
        return std::nullopt;
    }

    // A character of the catalogue put on the field through the stage, as a spawn would.
    EnemyPtr spawn(std::string_view id, double x, double y, std::size_t templateIndex = 0) {
        auto list = catalogue()->itemInfo(id);
        zorvane::SpawnRecord record;
        record.info = (*list)[templateIndex];
        record.group = record.info.alwaysInFront ? platform::GroupPtr(game) : game->stageGroup();
        record.x = x;
        record.y = y;
        return game->itemStage()->addItem(record);
    }

    // A touch of one phase sent to the character the way the touch layer sends it.
    static bool touchEnemy(const EnemyPtr& enemy, const std::string& phase, int id = 1) {
        auto event = gv::makeEvent("touch");
        event->set("phase", phase);
        event->set("id", id);
        return enemy->dispatchEvent(event);
    }
    static void tapEnemy(const EnemyPtr& enemy) {
        touchEnemy(enemy, "began");
        touchEnemy(enemy, "ended");
    }

    // Where the character's sprite lies in content coordinates.
    static platform::Point contentPosition(const EnemyPtr& enemy) {
        return enemy->sprite()->localToContent({0, 0});
    }
    // The character a touch at a point would reach first, if any.
    EnemyPtr enemyUnder(platform::Point p) { return round_testing::enemyUnder(app, p); }

    std::vector<EnemyPtr> itemsOfType(int type) const {
        std::vector<EnemyPtr> out;
        for (const auto& e : game->itemStage()->items()) {
            if (e->info().enemyType == type && !e->info().isStatic) out.push_back(e);
        }
        return out;
    }

    // Whether the sound device was asked to play the title's file since the last clear.
    bool played(const std::string& title) {
        const auto files = scene_testing::soundFilesStarted(app);
        return std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return f.find(title + ".") != std::string::npos;
        });
    }

    // Keeps a character's sprite at a place chosen every frame, after its own tweens have moved it.
    void pin(const EnemyPtr& enemy, std::function<platform::Point()> where) {
        pins_.push_back(app.runtime().addFrameStep(
            platform::FramePhase::Tweens, [weak = std::weak_ptr<Enemy>(enemy), where] {
                if (const auto e = weak.lock(); e && !e->destroyed()) {
                    const auto p = where();
                    e->sprite()->setPosition(p.x, p.y);
                }
            }));
    }
    void unpinAll() {
        for (const int pin : pins_) app.runtime().removeFrameStep(pin);
        pins_.clear();
    }
    // The spotlight's centre, and the corner of the screen farthest from it.
    platform::Point spot() const {
        return {game->maskGroup()->maskX(), game->maskGroup()->maskY()};
    }
    platform::Point darkestCorner() const {
        const auto s = spot();
        return {s.x < 240 ? 470.0 : 10.0, s.y < 160 ? 310.0 : 10.0};
    }

    // Runs frames until the condition holds; false when it does not within the time.
    bool advanceUntil(const std::function<bool()>& condition, double maxMs) {
        const double end = app.runtime().getTimer() + maxMs;
        while (!condition()) {
            if (app.runtime().getTimer() >= end) return false;
            app.stepFrame();
        }
        return true;
    }

    testing_support::TestApp app;
    GamePtr game;
    std::vector<Heard> heard;

private:
    std::vector<gv::FunctionPtr> listeners_;
    std::vector<int> pins_;
};

}  // namespace round_testing
