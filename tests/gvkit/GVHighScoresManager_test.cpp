/*
 * Checks how gvkit.GVHighScoresManager keeps its score lists: their length, their order, what is
 * posted to a leaderboard and where the lists are stored. The fixture writes the configuration
 * into globals and registers a recording game network before it requires a gvkit module, and each
 * test then loads the manager through scores(). Added scores are read back through the list
 * getters, and the posts are read from the recording network that the fixture shares with the
 * runtime.
 */
#include "gvkit/GVHighScoresManager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "gvkit/GVGameNetwork.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/GameNetwork.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Lists are read from index 1 up to and including length(). The result is a plain vector, so a
// whole list can be compared, order included, in one expectation; an element that is a record
// rather than a number does not belong here.
std::vector<double> numbers(const TablePtr& list) {
    std::vector<double> out;
    for (std::size_t i = 1; i <= list->length(); ++i) out.push_back(list->at(i).asNumber());
    return out;
}

struct ScoresFixture : ::testing::Test {
    testing_support::TestApp app;
    // The fixture keeps its own reference to the service it hands to the runtime, so a test can
    // read the posted scores after the calls.
    std::shared_ptr<platform::RecordingGameNetwork> network =
        std::make_shared<platform::RecordingGameNetwork>();

    // Order matters here: the service and both configuration tables are in place before
    // gvkit.GVGameNetwork is required and published as a global. With ios set, the boards named
    // best and fast are expected to be posted under their gamecenterID values.
    ScoresFixture() {
        app.runtime().setService<platform::GameNetwork>(network);
        gv::setGlobal("platform", Table::of({{"ios", true}}));
        gv::setGlobal(
            "configGVGameNetwork",
            Table::of({{"leaderboards",
                        Table::of({{"best", Table::of({{"gamecenterID", "gc.best"}})},
                                   {"fast", Table::of({{"gamecenterID", "gc.fast"}})}})}}));
        // The categories cover the accepted forms of an entry: an order given as a word or as a
        // function, a leaderboard given as a name or as an id with a key, and entries that leave
        // out size, order or board. The function returns true when its first record has the
        // smaller ms, so shorter times rank first. The entry named bad has a number as its order.
        gv::setGlobal(
            "configGVHighScoresManager",
            Table::of(
                {{"categories",
                  Table::of({
                      {"top3",
                       Table::of(
                           {{"size", 3}, {"sort", "kSortDescending"}, {"leaderboard", "best"}})},
                      {"lowest", Table::of({{"size", 3}, {"sort", "kSortAscending"}})},
                      {"unsorted", Table::of({{"initialScores", Table::list({2, 8, 5})}})},
                      {"bad", Table::of({{"sort", 7}})},
                      {"times",
                       Table::of({{"size", 2},
                                  {"sort", gv::makeFunction([](const gv::Args& a) {
                                       return Value(gv::arg(a, 0).asTable()->numberOr("ms", 0) <
                                                    gv::arg(a, 1).asTable()->numberOr("ms", 0));
                                   })},
                                  {"leaderboard", Table::of({{"id", "fast"}, {"key", "ms"}})}})},
                  })}}));
        gv::setGlobal("GVGameNetwork", platform::require("gvkit.GVGameNetwork"));
    }
    std::shared_ptr<gv::GVHighScoresManager> scores() {
        return platform::requireAs<gv::GVHighScoresManager>("gvkit.GVHighScoresManager");
    }
};

}  // namespace

TEST_F(ScoresFixture, TheRecentAndTheBestListsKeepTheirSize) {
    const auto module = scores();
    // The constant's value is its own name, so a configuration table can hold the plain string
    // even when it is built before the manager is loaded.
    EXPECT_EQ(gv::globals()->get("kSortAscending"), Value("kSortAscending"));
    EXPECT_EQ(gv::globals()->get("kHighScoresSettingsKey"), Value("kHighScoresSettingsKey"));
    for (double score : {5, 9, 1, 7}) module->addScoreToCategory("top3", score);
    // With room for three, the recent list is newest first and loses its oldest entry, 5. The best
    // list loses its lowest, 1, so the same four scores leave different survivors.
    EXPECT_EQ(numbers(module->getScoresForCategory("top3")), (std::vector<double>{7, 1, 9}));
    EXPECT_EQ(numbers(module->getHighScoresForCategory("top3")), (std::vector<double>{9, 7, 5}));
    // Every score went to the category's board.
    ASSERT_EQ(network->scores().size(), 4u);
    EXPECT_EQ(network->scores()[3].category, "gc.best");
    EXPECT_EQ(network->scores()[3].value, 7);

    // Ascending order turns the cut around: 9 is now the worst of the four and drops out. This
    // category names no leaderboard, so the number of posts stays at the four made above.
    for (double score : {5, 9, 1, 7}) module->addScoreToCategory("lowest", score);
    EXPECT_EQ(numbers(module->getHighScoresForCategory("lowest")), (std::vector<double>{1, 5, 7}));
    EXPECT_EQ(network->scores().size(), 4u);
}

TEST_F(ScoresFixture, ACategoryWithoutOrderSortsDescending) {
    const auto module = scores();
    // The initial scores are copied into both lists, sorted only in the best one and not cut.
    EXPECT_EQ(numbers(module->getScoresForCategory("unsorted")), (std::vector<double>{2, 8, 5}));
    EXPECT_EQ(numbers(module->getHighScoresForCategory("unsorted")),
              (std::vector<double>{8, 5, 2}));
    // The 6 is inserted at its sorted place. Four entries remain because the category sets no size
    // and the default limit of ten is not reached.
    module->addScoreToCategory("unsorted", 6);
    EXPECT_EQ(numbers(module->getHighScoresForCategory("unsorted")),
              (std::vector<double>{8, 6, 5, 2}));
    // A category the configuration lacks keeps ten.
    for (int score = 1; score <= 12; ++score) module->addScoreToCategory("other", score);
    // Of the scores 1 to 12, the two lowest fall out. The 12 in first place shows that descending
    // order is the default here too.
    EXPECT_EQ(module->getHighScoresForCategory("other")->length(), 10u);
    EXPECT_EQ(module->getHighScoresForCategory("other")->at(1), Value(12));
}

TEST_F(ScoresFixture, RecordsAreOrderedByTheirFunctionAndPostedByTheirField) {
    const auto module = scores();
    module->addScoreToCategory("times", Table::of({{"ms", 900}}));
    module->addScoreToCategory("times", Table::of({{"ms", 400}}));
    module->addScoreToCategory("times", Table::of({{"ms", 700}}));
    // The size is 2, so of 900, 400 and 700 the slowest time is dropped and the best list holds
    // 400, then 700.
    const auto best = module->getHighScoresForCategory("times");
    ASSERT_EQ(best->length(), 2u);
    EXPECT_EQ(best->table(1)->get("ms"), Value(400));
    EXPECT_EQ(best->table(2)->get("ms"), Value(700));
    // A record is posted even if it later falls out of the list, and posts keep the order of the
    // calls. The value sent is the field named by the leaderboard's key, here ms.
    ASSERT_EQ(network->scores().size(), 3u);
    EXPECT_EQ(network->scores()[0].category, "gc.fast");
    EXPECT_EQ(network->scores()[1].value, 400);
}

TEST_F(ScoresFixture, TheListsLiveInTheSettingsDocument) {
    scores()->addScoreToCategory("top3", 42);
    // Reads the document directly instead of asking the manager: under the settings key there is
    // one table per category, and its scores field holds the recent list.
    const auto stored = platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile")
                            ->read("kHighScoresSettingsKey")
                            .asTable();
    EXPECT_EQ(numbers(stored->table("top3")->table("scores")), std::vector<double>{42});
}

TEST_F(ScoresFixture, AnOrderThatIsNeitherAWordNorAFunctionStops) {
    try {
        // A lookup is enough to raise the error, with no score added. Without an exception the
        // next line records a failure, so the test cannot pass silently.
        scores()->getInfoForCategory("bad");
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVHighScoreManager : sortScore - function expected got number "
                     "instead");
    }
}
