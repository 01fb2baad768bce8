/*
 * Feeds achievement completions through the manager and checks what the reporter passes on.
 * Unlocks land in a recording game network, and the social post travels over HTTP to a loopback
 * server after the recording social network has supplied a session and a player id. Each test
 * builds its own device, whose constructor installs services and configuration before the reporter
 * is loaded. The tests then complete achievements by event or by force and read the recorded
 * unlocks.
 */
#include "gvkit/GVAchievementsReporter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gvkit/GVAchievementsManager.hpp"
#include "gvkit/GVFB.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/GameNetwork.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SocialNetwork.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// A device with both networks, the achievements engine and its reporter.
struct Reporting {
    // Members are built in this order and destroyed in reverse, so the app outlives the server and
    // the test's handles on the two networks.
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    std::shared_ptr<platform::RecordingGameNetwork> network =
        std::make_shared<platform::RecordingGameNetwork>();
    std::shared_ptr<platform::RecordingSocialNetwork> social =
        std::make_shared<platform::RecordingSocialNetwork>();

    Reporting() {
        app.runtime().setService<platform::GameNetwork>(network);
        app.runtime().setService<platform::SocialNetwork>(social);
        // The social graph host is pointed at the loopback server, which is why the post can be
        // read back from server.received().
        app.runtime().setService<platform::ServiceSettings>(
            std::make_shared<platform::ServiceSettings>(
                platform::ServiceSettings::fixedEnvironment(
                    {{"ZORVANE_SOCIAL_GRAPH_HOST", "http://" + server.host()}}),
                std::nullopt));
        gv::setGlobal("platform", Table::of({{"ios", true}}));
        gv::setGlobal(
            "configGVGameNetwork",
            Table::of({{"achievements",
                        Table::of({{"firstCatch", Table::of({{"gamecenterID", "gc.first"}})},
                                   {"hundred", Table::of({{"gamecenterID", "gc.100"}})}})}}));
        gv::setGlobal("configGVFB", Table::of({{"appId", "4242"}, {"appToken", "4242|token"}}));
        gv::setGlobal("GVGameNetwork", platform::require("gvkit.GVGameNetwork"));
        gv::setGlobal("GVFB", platform::require("gvkit.GVFB"));

        // Each call builds a new table, so the achievements "first" and "quiet" do not share one
        // conditions object.
        const auto once = [] { return Table::of({{"catch", Table::of({{"value", 1}})}}); };
        // The three entries differ in what can be reported: "first" has a network id and a URL,
        // "quiet" has neither, and "hundred" has an id but no URL. One catch of 1 is enough for
        // the first two, while "hundred" asks for a cumulative 100.
        gv::setGlobal(
            "configGVAchievementsManager",
            Table::of({{"achievementsBufferSize", 5},
                       {"achievements",
                        Table::list({
                            Table::of({{"id", "first"},
                                       {"achievementID", "firstCatch"},
                                       {"facebookURL", "http://game.example.org/first"},
                                       {"conditions", once()}}),
                            Table::of({{"id", "quiet"}, {"conditions", once()}}),
                            Table::of({{"id", "hundred"},
                                       {"achievementID", "hundred"},
                                       {"conditions", Table::of({{"catch", Table::of({
                                                                               {"value", 100},
                                                                               {"cumulative", true},
                                                                           })}})}}),
                        })}}));
        // The result is dropped on purpose: the first test never asks for the reporter itself, so
        // this call is what loads it.
        reporter();
    }
    // The tests count on repeated calls giving the same loaded object, as shutdown and init are
    // sent through separate calls.
    std::shared_ptr<gv::GVAchievementsReporter> reporter() {
        return platform::requireAs<gv::GVAchievementsReporter>("gvkit.GVAchievementsReporter");
    }
    std::shared_ptr<gv::GVAchievementsManager> manager() {
        return platform::requireAs<gv::GVAchievementsManager>("gvkit.GVAchievementsManager");
    }
    std::shared_ptr<gv::GVFB> fb() { return platform::requireAs<gv::GVFB>("gvkit.GVFB"); }
    // The network ids unlocked so far, each with the banner flag it carried.
    std::vector<std::string> unlocks() const {
        std::vector<std::string> out;
        for (const auto& unlock : network->unlocks()) {
            out.push_back(unlock.identifier + (unlock.showsCompletionBanner ? " banner" : ""));
        }
        return out;
    }
    // Walks the manager's list and compares ids as Values. An id that matches nothing completes
    // nothing and raises no failure, so a misspelt id would go unnoticed here.
    void forceComplete(const char* id) {
        for (const auto& achievement : manager()->achievements()) {
            if (achievement->get("id") == Value(id))
                manager()->forceCompleteAchievement(achievement);
        }
    }
};

}  // namespace

TEST(GVAchievementsReporter, CompletionsReachTheGameNetworkAndTheSocialOneOnlyWhenLoggedIn) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        Reporting device;
        if (loggedIn) {
            // Login takes two steps: the request goes out here, and the recorded social network
            // then has to answer with the Login phase.
            device.fb()->login();
            device.social->answerSession(platform::SocialNetwork::Event::Phase::Login);
        }
        device.manager()->postEvent("catch", 1);
        // A single unlock is expected although "quiet" has the same condition, because "quiet"
        // carries no achievementID.
        EXPECT_EQ(device.unlocks(), std::vector<std::string>{"gc.first banner"});
        const auto requests = device.social->callsOf("request");
        ASSERT_EQ(requests.size(), loggedIn ? 1u : 0u);
        if (!loggedIn) continue;
        // The post waits for the player's id.
        device.social->answerRequest(R"({"id": "777"})");
        auto& http = device.app.runtime().service<platform::HttpClient>();
        // The post is asynchronous, so the app runs until no HTTP request is pending before the
        // server's list is read.
        ASSERT_TRUE(device.app.runUntil([&] { return http.pendingCount() == 0; }));
        ASSERT_EQ(device.server.received().size(), 1u);
        // The path starts with the id from the answer above, and the achievement's URL is
        // percent-encoded: ":" becomes %3A and "/" becomes %2F.
        EXPECT_EQ(device.server.received()[0].target,
                  "/777/achievements?achievement=http%3A%2F%2Fgame.example.org%2Ffirst");
    }
}

TEST(GVAchievementsReporter, TheBannerFlagTravelsLevelUpsAreIgnoredAndShutdownStopsReporting) {
    Reporting device;
    const auto manager = device.manager();
    manager->setShowBanner(false);
    manager->postEvent("catch", 1);
    EXPECT_EQ(device.unlocks(), std::vector<std::string>{"gc.first"});

    // After shutdown a forced completion must leave the count at the 1 unlock recorded before.
    device.reporter()->shutdown();
    device.forceComplete("hundred");
    EXPECT_EQ(device.network->unlocks().size(), 1u);

    // Calling init twice must not subscribe twice, or "gc.100 banner" would appear two times in
    // the list below.
    device.reporter()->init();
    device.reporter()->init();
    // "hundred" was already completed while reporting was off, so the manager is reset before it
    // is completed again. The network's record is not cleared, and "gc.first" stays at its head.
    manager->reset();
    manager->setShowBanner(true);
    device.forceComplete("hundred");
    EXPECT_EQ(device.unlocks(), (std::vector<std::string>{"gc.first", "gc.100 banner"}));

    device.forceComplete("first");
    device.forceComplete("quiet");
    // Counted after the last completions, so that a difference could come only from the level-up.
    const auto unlocksBefore = device.network->unlocks().size();
    manager->updateLevel();
    EXPECT_EQ(manager->getCurrentLevel(), 1);
    EXPECT_EQ(device.network->unlocks().size(), unlocksBefore);
}
