/*
 * Tests the game network module against a service that records requests instead of sending them.
 * NetworkStart plays one start of the application: it writes any stored settings, registers the
 * service and sets the platform and configuration globals, all before a test loads the module.
 * Tests then read the recorded scores, unlocks and screens, and play the network's part with
 * answerSignIn and answerUnlock. For a restart, the settings text that stop() returns is given to
 * the next NetworkStart, which carries the achievement state over.
 */
#include "gvkit/GVGameNetwork.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/GameNetwork.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// One start of the application on a device with a game network.
struct NetworkStart {
    testing_support::TestApp app;
    // Shared with the runtime, so the module sends to the same object that the test reads and
    // answers through.
    std::shared_ptr<platform::RecordingGameNetwork> network =
        std::make_shared<platform::RecordingGameNetwork>();

    explicit NetworkStart(bool ios, const std::optional<std::string>& settings = std::nullopt) {
        if (settings) {
            // Written before anything can load the settings module, and under the file name that
            // module uses. Without settings there is no file, as on a first start.
            platform::Files::writeText(app.documentsDirectory() / gv::GVSettingsFile::kFileName,
                                       *settings);
        }
        app.runtime().setService<platform::GameNetwork>(network);
        gv::setGlobal("platform", ios ? Table::of({{"ios", true}}) : Table::make());
        // Each list pairs an entry that has a Game Center id with one that has none:
        // highScoreDaytime has only another network's id, and secret is empty.
        gv::setGlobal(
            "configGVGameNetwork",
            Table::of({
                {"leaderboards",
                 Table::of({{"highScore", Table::of({{"gamecenterID", "board.normal"}})},
                            {"highScoreDaytime", Table::of({{"openfeintID", "000002"}})}})},
                {"achievements",
                 Table::of({{"firstCatch", Table::of({{"gamecenterID", "ach.first"}})},
                            {"secret", Table::make()}})},
            }));
    }
    std::shared_ptr<gv::GVGameNetwork> module() {
        return platform::requireAs<gv::GVGameNetwork>("gvkit.GVGameNetwork");
    }
    TablePtr state() {
        return platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile")
            ->read(gv::GVGameNetwork::kAchievementsKey)
            .toTable();
    }
    std::string stop() {
        // The exit event comes first, so that listeners can write what they still hold before the
        // file is read. A missing file gives an empty text.
        app.runtime().raiseSystemEvent("applicationExit");
        return platform::Files::readText(app.documentsDirectory() / gv::GVSettingsFile::kFileName)
            .value_or("");
    }
};

}  // namespace

TEST(GVGameNetwork, ScoresGoOnlyToGameCenterBoardsOnIOS) {
    struct Case {
        const char* what;
        bool ios;
        const char* board;
        bool sent;
    };
    const Case cases[] = {
        {"iOS, a Game Center board", true, "highScore", true},
        {"iOS, a board with another network's id only", true, "highScoreDaytime", false},
        {"elsewhere, a Game Center board", false, "highScore", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkStart start(c.ios);
        start.module()->postHighScore(c.board, 120);
        // Stops the test on a wrong count, so the first score is not read from an empty list. A
        // known board without a Game Center id drops the score without an error.
        ASSERT_EQ(start.network->scores().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(start.network->scores()[0].category, "board.normal");
            EXPECT_EQ(start.network->scores()[0].value, 120);
        }
        // The sign-in depends on the platform alone: it is started on iOS even when the score is
        // not sent.
        EXPECT_EQ(start.network->initialisedNetworks().size(), c.ios ? 1u : 0u);
    }
}

TEST(GVGameNetwork, ABoardKeyMustBeGivenAndKnown) {
    NetworkStart start(true);
    const auto module = start.module();
    EXPECT_THAT([&] { module->postHighScore(Value(), 1); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVGameNetwork : postHighScore - boardID cannot be nil")));
    EXPECT_THAT([&] { module->postHighScore("highScoreNight", 1); },
                ThrowsMessage<gv::AssertionError>(StrEq(
                    "ERROR : GVGameNetwork : postHighScore - No leaderboard was found with boardID "
                    "highScoreNight")));
}

TEST(GVGameNetwork, WithoutAGameNetworkEveryOperationDoesNothing) {
    testing_support::TestApp app;
    // The platform is iOS here, so the lack of a service is what turns the module off.
    gv::setGlobal("platform", Table::of({{"ios", true}}));
    const auto module = platform::requireAs<gv::GVGameNetwork>("gvkit.GVGameNetwork");
    EXPECT_FALSE(module->isOffered());
    // With a network a nil board throws. Here the call returns without that check.
    module->postHighScore(Value(), 1);
    module->unlockAchievement("firstCatch");
    module->showLeaderboard("highScore");
    module->showAchievements();
    EXPECT_EQ(module->getAchievArray(), nullptr);
    EXPECT_TRUE(module->isAchievUnlocked("firstCatch").isNil());
    // Nothing was stored.
    EXPECT_FALSE(platform::Files::exists(app.documentsDirectory() / gv::GVSettingsFile::kFileName));
}

TEST(GVGameNetwork, AnUnlockIsSentOnceAndCountsAsSentOnceAccepted) {
    NetworkStart start(true);
    const auto module = start.module();
    int answered = 0;
    module->unlockAchievement(
        "firstCatch", [&] { ++answered; }, true);
    ASSERT_EQ(start.network->unlocks().size(), 1u);
    const auto& unlock = start.network->unlocks()[0];
    EXPECT_EQ(unlock.identifier, "ach.first");
    EXPECT_EQ(unlock.percentComplete, 100);
    EXPECT_TRUE(unlock.showsCompletionBanner);
    // The achievement counts as unlocked at once, while sent waits for the network's answer.
    // Keeping the two apart lets an unlock that never arrived be sent later.
    EXPECT_EQ(module->isAchievUnlocked("firstCatch"), Value(true));
    EXPECT_FALSE(start.state()->table("firstCatch")->truthy("sent"));

    start.network->answerUnlock(true);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(start.state()->table("firstCatch")->truthy("sent"));
    // Already accepted, so there is no second request, and the new callback is not run either.
    module->unlockAchievement("firstCatch", [&] { ++answered; });
    EXPECT_EQ(start.network->unlocks().size(), 1u);
    EXPECT_EQ(answered, 1);

    // Unknown keys and achievements without a Game Center id send nothing.
    module->unlockAchievement("nobody");
    // An unknown key leaves no state behind, so the answer is nil and not false.
    EXPECT_TRUE(module->isAchievUnlocked("nobody").isNil());
    module->unlockAchievement("secret");
    // A known achievement is unlocked in the state even when it has no id to be sent under.
    EXPECT_EQ(module->isAchievUnlocked("secret"), Value(true));
    EXPECT_EQ(start.network->unlocks().size(), 1u);
}

TEST(GVGameNetwork, UnsentUnlocksAreSentAgainAfterTheNextSignIn) {
    std::string carried;
    {
        // The block destroys the first application before the second is made. The settings text is
        // all that passes between them.
        NetworkStart first(true);
        const auto module = first.module();
        module->unlockAchievement("firstCatch", {}, true);
        // A refused unlock is not sent: its callback still hears the answer.
        bool answered = false;
        first.network->answerUnlock(false);
        module->unlockAchievement(
            "firstCatch", [&] { answered = true; }, false);
        // The refusal left the unlock unsent, so the repeated call made a second request. Nobody
        // answers that one, which is why its callback has not run.
        EXPECT_EQ(first.network->unlocks().size(), 2u);
        EXPECT_FALSE(answered);
        carried = first.stop();
    }
    NetworkStart next(true, carried);
    next.module();
    // Loading the module sends nothing by itself. The stored unlock waits for a sign-in that
    // succeeds, so the refused one below changes nothing.
    EXPECT_TRUE(next.network->unlocks().empty());
    next.network->answerSignIn(false);
    EXPECT_TRUE(next.network->unlocks().empty());
    next.network->answerSignIn(true);
    ASSERT_EQ(next.network->unlocks().size(), 1u);
    EXPECT_EQ(next.network->unlocks()[0].identifier, "ach.first");
    // The banner flag of the last unlock.
    EXPECT_FALSE(next.network->unlocks()[0].showsCompletionBanner);
    // Once accepted, the unlock is marked as sent, and a further sign-in finds nothing left to
    // send.
    next.network->answerUnlock(true);
    next.network->answerSignIn(true);
    EXPECT_EQ(next.network->unlocks().size(), 1u);
}

TEST(GVGameNetwork, TheStateTakesNewAchievementsAndKeepsStoredFields) {
    std::string carried;
    {
        NetworkStart first(false);
        first.module();
        // A new key holds the configuration's own entry.
        EXPECT_EQ(
            first.state()->table("firstCatch"),
            gv::globalTable("configGVGameNetwork")->table("achievements")->table("firstCatch"));
        first.module()->unlockAchievement("firstCatch");
        carried = first.stop();
    }
    NetworkStart next(false, carried);
    auto achievements = gv::globalTable("configGVGameNetwork")->table("achievements");
    // The configuration is changed before this start loads the module, which merges it with the
    // stored state. For a key already stored the old field wins, so ach.first stays, while the new
    // key later is taken in whole.
    achievements->table("firstCatch")->set("gamecenterID", "ach.renamed");
    achievements->set("later", Table::of({{"gamecenterID", "ach.later"}}));
    next.module();
    const auto state = next.state();
    EXPECT_EQ(state->table("firstCatch")->get("gamecenterID"), Value("ach.first"));
    EXPECT_TRUE(state->table("firstCatch")->truthy("unlocked"));
    EXPECT_EQ(state->table("later")->get("gamecenterID"), Value("ach.later"));
    // This returns the configured achievements, not the stored state with its unlocked and sent
    // fields.
    EXPECT_EQ(next.module()->getAchievArray(), achievements);
}

TEST(GVGameNetwork, TheLeaderboardScreenOpensOnAGameCenterBoard) {
    struct Case {
        const char* what;
        bool ios;
        Value board;
        std::optional<std::string> category;
    };
    const Case cases[] = {
        {"iOS, a Game Center board", true, "highScore", "board.normal"},
        {"iOS, another board", true, "highScoreDaytime", std::nullopt},
        {"iOS, no board", true, Value(), std::nullopt},
        {"elsewhere", false, "highScore", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkStart start(c.ios);
        start.module()->showLeaderboard(c.board);
        // A screen is requested in every case. The platform and the board decide only whether it
        // opens on a category, so the recorded element exists but may be an empty optional.
        ASSERT_EQ(start.network->leaderboardScreens().size(), 1u);
        const auto& view = start.network->leaderboardScreens()[0];
        EXPECT_EQ(view.has_value(), c.category.has_value());
        if (view) {
            EXPECT_EQ(view->category, *c.category);
            EXPECT_EQ(view->timeScope, "Week");
        }
        start.module()->showAchievements();
        EXPECT_EQ(start.network->achievementScreens(), 1);
    }
}
