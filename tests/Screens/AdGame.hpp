#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SceneTesting.hpp"
#include "gvkit/GVAds.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/web/DesktopWebPopup.hpp"
#include "platform/web/WebPopup.hpp"
#include "support/LoopbackServer.hpp"

namespace scene_testing {

// The game started from its entry module, its storage host on a loopback server that serves an
// ad document, with a stand-in home scene. The ad tests' fixtures build on it.
struct AdGame : LibraryGlobals {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    std::vector<std::string> journal;

    // A drawn game has a 960 x 640 display and the desktop's web popup.
    explicit AdGame(bool drawn) {
        if (drawn) {
            app.enableDisplay(960, 640);
            app.runtime().setService<platform::WebPopup>(
                std::make_shared<platform::DesktopWebPopup>(app.runtime()));
        }
    }

    // The environment the services read (the storage host added) and the store build's ad document.
    void serveAds(std::map<std::string, std::string> environment, const std::string& document) {
        environment.emplace("ZORVANE_STORAGE_HOST", server.url(""));
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment(environment), std::nullopt));
        server.answer("/ads/zorvane-ads-and.json", {200, document, "application/json"});
    }

    // Starts the game and runs it until `ready`.
    void start(const std::function<bool()>& ready) {
        addStandInScene(app, journal, names::kHome, "home");
        platform::require("main");
        app.runUntil(ready);
    }

    static std::shared_ptr<gv::GVAds> ads() { return gv::global<gv::GVAds>("GVAds"); }
    platform::SceneManager& scenes() { return app.runtime().service<platform::SceneManager>(); }
    void openPlay() {
        scenes().gotoScene(names::kPlay);
        app.advance(600);
    }
    void openGameOver() {
        platform::SceneOptions options;
        options.params = gv::Table::of({{"score", 1200}, {"highscore", 3400}, {"coins", 12}});
        scenes().gotoScene(names::kGameOver, options);
        app.advance(20);
    }
};

}  // namespace scene_testing
