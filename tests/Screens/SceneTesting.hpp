#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/Analytics.hpp"
#include "support/JournalScene.hpp"
#include "support/TestApp.hpp"

// What the fixtures of the scene tests share: the scenes' module names, the library's published
// modules, stand-in scenes, and readers of what the recording services and documents hold.
namespace scene_testing {

namespace names {
inline const std::string kHome{zorvane::homeScreenScriptFile};
inline const std::string kTutorial{zorvane::tutorialScreenScriptFile};
inline const std::string kPregame{zorvane::pregameScreenScriptFile};
inline const std::string kPlay{zorvane::gameScreenScriptFile};
inline const std::string kPause{zorvane::pauseScreenScriptFile};
inline const std::string kGameOver{zorvane::gameOverScreenScriptFile};
inline const std::string kSettings{zorvane::settingsScreenScriptFile};
inline const std::string kCredits{zorvane::creditsScreenScriptFile};
}  // namespace names
using namespace names;

// The library modules a started application publishes, as a fixture reads and sets them.
struct LibraryGlobals {
    static std::shared_ptr<gv::GVSettingsFile> settings() {
        return gv::global<gv::GVSettingsFile>("GVSettings");
    }
    static std::shared_ptr<gv::GVCredits> credits() {
        return gv::global<gv::GVCredits>("GVCredits");
    }
    static std::shared_ptr<gv::GVNotification> bus() {
        return gv::global<gv::GVNotification>("GVNotification");
    }
};

// The scene of the module name as its class; none when it is not loaded or of another class.
template <class SceneType>
std::shared_ptr<SceneType> sceneAs(testing_support::TestApp& app, const std::string& name) {
    return std::dynamic_pointer_cast<SceneType>(
        app.runtime().service<platform::SceneManager>().scene(name));
}

// A scene that stands in for one not built here: it writes its events down ("home show did")
// and fills the screen with one colour when created.
class StandInScene : public testing_support::JournalScene {
public:
    using JournalScene::JournalScene;

    gv::TablePtr params;             // of the last create
    std::function<void()> onCreate;  // runs when the scene is created

protected:
    void created(const gv::TablePtr& event) override {
        params = event->table("params");
        if (onCreate) onCreate();
        auto fill = platform::display::newRect(view(), -200, -200, 880, 720);
        fill->setFill(platform::Colour{200, 30, 30, 255});
    }
};

// Registers a stand-in scene under a module name; its events go to the journal.
inline std::shared_ptr<StandInScene> addStandInScene(testing_support::TestApp& app,
                                                     std::vector<std::string>& journal,
                                                     const std::string& name,
                                                     const std::string& label) {
    auto scene = std::make_shared<StandInScene>(label, journal);
    app.runtime().modules().add(name, [scene] { return gv::Value(scene); });
    return scene;
}

// A notification heard on the bus: its name, its payload and when.
struct Heard {
    std::string name;
    std::vector<gv::Value> payload;
    double time = 0;
};

// Writes every notification of the names sent on the bus into `heard`; the listeners go into
// `listeners`, which must live as long as `heard`.
inline void recordNotifications(testing_support::TestApp& app,
                                std::initializer_list<std::string_view> notifications,
                                std::vector<Heard>& heard,
                                std::vector<gv::FunctionPtr>& listeners) {
    for (const auto name : notifications) {
        auto listener = gv::makeProcedure([&app, &heard, name](const gv::Args& args) {
            // Called with the bus and the payload.
            heard.push_back(
                {std::string(name), {args.begin() + 1, args.end()}, app.runtime().getTimer()});
        });
        listeners.push_back(listener);
        LibraryGlobals::bus()->registerListener(gv::Value(name), gv::Value(), listener);
    }
}

// A published screen metric ("centerX", "screenLeft" ...); -1 when there is none.
inline double metric(const char* name) {
    return gv::globals()->numberOr(name, -1);
}

// The sound files the audio device was asked to start since its calls were last cleared, in
// order ("buttonSound1.ogg").
inline std::vector<std::string> soundFilesStarted(testing_support::TestApp& app) {
    std::vector<std::string> out;
    for (const auto& line : app.audio().calls()) {
        if (line.rfind("play ", 0) != 0) continue;
        // "play <channel> <file> loops=<n>"
        const auto from = line.find(' ', 5) + 1;
        out.push_back(line.substr(from, line.find(' ', from) - from));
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

// A document of the documents folder as it is stored; none when there is no such file.
inline gv::TablePtr storedDocument(const testing_support::TestApp& app, const std::string& file) {
    const auto text = platform::Files::readText(app.documentsDirectory() / file);
    return text ? gv::json::decode(*text)->toTable() : nullptr;
}

// The ad facade's five operations, each writing its call into `calls` ("hideBanner",
// "showInterstitialIfNoCredits ScreenGameOver") and then telling `probe` the operation's name.
inline gv::TablePtr recordingAdFacade(std::vector<std::string>& calls,
                                      std::function<void(const std::string&)> probe = {}) {
    auto facade = gv::Table::make();
    for (const char* name : {"setBannerPosition", "showBannerIfNoCredits", "hideBanner",
                             "showInterstitialIfNoCredits", "ignorePendingInterstitial"}) {
        facade->set(name, gv::makeProcedure([&calls, probe, name](const gv::Args& args) {
                        std::string line = name;
                        for (const auto& a : args) line += " " + a.describe();
                        calls.push_back(line);
                        if (probe) probe(name);
                    }));
    }
    return facade;
}

}  // namespace scene_testing
