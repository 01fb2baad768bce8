#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Constants.hpp"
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

// A scene that stands in for one not built here: it writes its events down (with the credits
// held at that moment) and fills the screen with one colour when created.
class StandInScene : public platform::Scene {
public:
    StandInScene(std::string label, std::vector<std::string>& journal)
        : label_(std::move(label)), journal_(journal) {}

    gv::TablePtr params;             // of the last create
    std::function<void()> onCreate;  // runs when the scene is created

protected:
    void sceneEvent(const gv::TablePtr& event) override {
        std::string line = label_ + " " + event->stringOr("name", "");
        if (auto phase = event->string("phase")) line += " " + *phase;
        if (auto other = event->string("sceneName")) line += " " + *other;
        journal_.push_back(line);
        if (event->stringOr("name", "") == "create") {
            params = event->table("params");
            if (onCreate) onCreate();
            auto fill = platform::display::newRect(view(), -200, -200, 880, 720);
            fill->setFill(platform::Colour{200, 30, 30, 255});
        }
    }

private:
    std::string label_;
    std::vector<std::string>& journal_;
};

// A notification heard on the bus: its name, its payload and when.
struct Heard {
    std::string name;
    std::vector<gv::Value> payload;
    double time = 0;
};

// A started application (the library up, its globals published) in a chosen mode, with the
// markers the player holds and a record of the play notifications sent on the bus.
class PlayWorld {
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
        for (const auto name : {zorvane::timeChangedNotification, zorvane::scoreChangedNotification,
                                zorvane::livesChangedNotification, zorvane::pauseNotification,
                                zorvane::resumeNotification, zorvane::restartNotification,
                                zorvane::exitGameNotification, zorvane::gameOverNotification,
                                zorvane::markerNotification}) {
            auto listener = gv::makeProcedure([this, name](const gv::Args& args) {
                // Called with the bus and the payload.
                heard.push_back(
                    {std::string(name), {args.begin() + 1, args.end()}, app.runtime().getTimer()});
            });
            listeners_.push_back(listener);
            bus()->registerListener(gv::Value(name), gv::Value(), listener);
        }
        app.clearPrinted();
        journal.clear();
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

    // Registers a stand-in scene under a module name; its events go to `journal`.
    std::shared_ptr<StandInScene> addStandInScene(const std::string& name,
                                                  const std::string& label) {
        auto scene = std::make_shared<StandInScene>(label, journal);
        app.runtime().modules().add(name, [scene] { return gv::Value(scene); });
        return scene;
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
        const auto text =
            platform::Files::readText(app.documentsDirectory() / gv::GVCredits::kFileName);
        return text ? gv::json::decode(*text)->toTable() : nullptr;
    }

    // The sound files the audio device was asked to start, in order.
    std::vector<std::string> started() {
        std::vector<std::string> out;
        for (const auto& line : app.audio().calls()) {
            if (line.rfind("play ", 0) == 0) out.push_back(line);
        }
        return out;
    }
    bool startedSound(const std::string& file) {
        const auto lines = started();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(file) != std::string::npos; });
    }

    testing_support::TestApp app;
    std::vector<Heard> heard;
    std::vector<std::string> journal;
    std::shared_ptr<StandInScene> home;

private:
    std::vector<gv::FunctionPtr> listeners_;
};

}  // namespace play_testing
