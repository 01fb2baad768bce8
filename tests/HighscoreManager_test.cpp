/*
 * Runs the high score manager inside a started application and follows each result two ways: to
 * the board that a recording game network received, and to the bests in the stored settings
 * document. The fixture prepares services, board configuration and manager in that order, so a
 * test body only has to report scores. Posting and storing are checked separately, because a
 * result can be posted without becoming the best, or stored without being posted.
 */
#include "HighscoreManager.hpp"

#include <gtest/gtest.h>

#include "Screens/SceneTesting.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/GameNetwork.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using zorvane::HighscoreManager;

namespace {

// A started application on a device whose game network records every posted score; each board
// names its own identifier on that network, so every board key can be followed to the network.
struct HighscoreFixture : ::testing::Test {
    // Declared first and so destroyed last: the fixture lets go of its manager and network while
    // the application still exists.
    testing_support::TestApp app;
    std::shared_ptr<platform::RecordingGameNetwork> network =
        std::make_shared<platform::RecordingGameNetwork>();
    std::shared_ptr<HighscoreManager> manager;

    HighscoreFixture() {
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
        app.runtime().setService<platform::GameNetwork>(network);
        platform::require("main");
        // Goes with the boards below, which carry a gamecenterID and no other identifier.
        gv::setGlobal("platform", gv::Table::of({{"ios", true}}));
        auto boards = gv::Table::make();
        for (const char* board : {"highScore", "highScoreDaytime", "highScoreEndless"}) {
            boards->set(board, gv::Table::of({{"gamecenterID", board}}));
        }
        // Set after the entry module has been required, so nothing that module assigns while
        // loading can replace it, and before loadAchievements and init run.
        gv::setGlobal("configGVGameNetwork", gv::Table::of({{"leaderboards", boards}}));
        gv::global<gv::GVGameNetwork>("GVGameNetwork")->loadAchievements();
        manager = platform::requireAs<HighscoreManager>("HighscoreManager");
        manager->init();
    }
    // The scores the network received since the last call.
    std::vector<std::pair<std::string, int>> newlyPosted() {
        // Reads from the cursor to the end and then moves the cursor. With two scores already seen
        // and a third recorded, it returns just the entry at index 2 and leaves the cursor at 3.
        std::vector<std::pair<std::string, int>> out;
        const auto& scores = network->scores();
        for (std::size_t i = seen; i < scores.size(); ++i) {
            out.emplace_back(scores[i].category, static_cast<int>(scores[i].value));
        }
        seen = scores.size();
        return out;
    }
    std::size_t seen = 0;
    // The best scores as the settings file holds them.
    gv::TablePtr storedBests() const {
        // Null when the settings document is missing, which is different from a record that exists
        // but is empty.
        const auto settings = scene_testing::storedDocument(app, "GVSettingsFile.json");
        return settings ? settings->table("kHighscoresSettingsKey") : nullptr;
    }
};

TEST_F(HighscoreFixture, AFreshInstallHasAnEmptyRecordAndNoBests) {
    const auto stored = storedBests();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->empty());
    // A category that was never stored reads as 0, although the stored table has no entry for it.
    for (const char* category :
         {"kHighscoreCategory", "kHighscoreDaymodeCategory", "kHighscoreEndlessCategory"}) {
        EXPECT_EQ(manager->getHighscoreForCategory(category), 0) << category;
    }
}

TEST_F(HighscoreFixture, InitKeepsAStoredRecord) {
    manager->setHighscoreForCategory("kHighscoreCategory", 12);
    // The fixture has already called init once. This second call would bring the best back to 0 if
    // init replaced an existing record.
    manager->init();
    EXPECT_EQ(manager->getHighscoreForCategory("kHighscoreCategory"), 12);
}

// Every result is posted to its board; only a result that reaches the best is stored.
TEST_F(HighscoreFixture, EveryResultIsPostedAndOnlyABestIsStored) {
    struct Step {
        const char* category;
        int score;
        const char* board;
        int bestAfter;
    };
    // The steps build on each other. After 30, the result 12 is posted but the best stays 30. The
    // opening 0 equals the unset best and is still written, so the document then holds 0 and not a
    // missing entry.
    const Step steps[] = {
        {"kHighscoreCategory", 0, "highScore", 0},
        {"kHighscoreCategory", 30, "highScore", 30},
        {"kHighscoreCategory", 12, "highScore", 30},
        {"kHighscoreCategory", 30, "highScore", 30},
        {"kHighscoreDaymodeCategory", 5, "highScoreDaytime", 5},
        {"kHighscoreEndlessCategory", 40, "highScoreEndless", 40},
    };
    for (const auto& step : steps) {
        manager->setHighscoreForCategory(step.category, step.score);
        const auto posted = newlyPosted();
        // Has to stop the test, since the next line reads the first entry.
        ASSERT_EQ(posted.size(), 1u) << step.category << " " << step.score;
        EXPECT_EQ(posted[0], std::make_pair(std::string(step.board), step.score));
        EXPECT_EQ(manager->getHighscoreForCategory(step.category), step.bestAfter);
        EXPECT_EQ(storedBests()->get(step.category), Value(step.bestAfter));
    }
    // A daytime or endless result never touches the normal mode's best.
    EXPECT_EQ(manager->getHighscoreForCategory("kHighscoreCategory"), 30);
}

TEST_F(HighscoreFixture, WithoutAGameNetworkTheBestIsStillStored) {
    // Only the global is cleared. The recorder stays installed as the service, so an empty list
    // means no score reached it by another path.
    gv::setGlobal("GVGameNetwork", Value());
    manager->setHighscoreForCategory("kHighscoreEndlessCategory", 9);
    EXPECT_TRUE(newlyPosted().empty());
    EXPECT_EQ(manager->getHighscoreForCategory("kHighscoreEndlessCategory"), 9);
}

TEST_F(HighscoreFixture, ACategoryWithoutABoardIsStoredButNotPosted) {
    // The category serves as the storage key even when no board belongs to it, so 4 can be read
    // back.
    manager->setHighscoreForCategory("somethingElse", 4);
    EXPECT_TRUE(newlyPosted().empty());
    EXPECT_EQ(manager->getHighscoreForCategory("somethingElse"), 4);
}

}  // namespace
