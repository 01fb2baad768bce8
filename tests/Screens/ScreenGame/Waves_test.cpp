/*
 * Checks the table of waves that shapes a round and how a running round follows it. One test reads
 * the table itself, the others step a round frame by frame and note the playing second at which
 * the current wave changes. Spawn times wait in a pending list until their characters are
 * released, so the long test balances that list at each frame to learn how many came out.
 */
#include "Screens/ScreenGame/GameConfiguration.hpp"

#include <map>
#include <set>

#include "platform/services/Analytics.hpp"

#include "RoundFixture.hpp"

using namespace round_testing;
using gv::Value;
using zorvane::GameConfiguration;

namespace {

// Both calls return the same table, and the second puts the 3 lives back over the 7 written
// through the first. A caller that changes the table must therefore use it before the next
// creation, which also resets it for everybody holding it.
TEST(GameConfiguration, EveryCallHandsOutTheOneTableWithThreeLives) {
    Round round;
    const auto module =
        platform::requireAs<GameConfiguration>("Screens.ScreenGame.GameConfiguration");
    const auto first = module->create();
    first->set("livesCount", 7);
    const auto second = module->create();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->get("livesCount"), Value(3));
    EXPECT_EQ(second->get("initialTime"), Value(60));
    std::size_t started = 0;
    for (const auto& event : round.app.analytics().events()) {
        if (event.name == "startGame_") ++started;
    }
    // Each creation logs its own event, even though no new table comes of it.
    EXPECT_EQ(started, 2u);
    const auto waves = second->table("waveParams");
    ASSERT_EQ(waves->length(), 10u);
    for (std::size_t i = 1; i <= waves->length(); ++i) {
        double total = 0;
        for (const auto& [kind, weight] : waves->table(i)->table("probabilities")->entries()) {
            total += weight.asNumber();
        }
        // The weights of a wave are percentages, so a change to one kind has to be balanced by the
        // others.
        EXPECT_EQ(total, 100) << "wave " << i;
    }
}

// A whole endless round that nobody plays, with lives enough to outlast it: the waves start on
// the timeline of their rows, each spawn comes out in the second after its time, and no kind comes
// before its wave gives it a weight.
TEST(Waves, TheTimelineOfARound) {
    Round round(zorvane::kEndlessmode, 21);
    auto configuration = GameConfiguration::makeTable();
    configuration->set("livesCount", 1000);
    auto game = round.start(configuration);

    // `pendingAdded` is a running total: the spawn times of all waves begun so far, not those of
    // this wave alone.
    struct Start {
        int wave;
        int second;
        std::size_t pendingAdded;
    };
    std::vector<Start> starts;
    std::size_t spawnTimes = 0, released = 0;
    std::set<EnemyPtr> seen;         // held, so no address is used twice
    std::map<int, int> firstWaveOf;  // character type -> first wave it came in
    int wave = 0;
    std::size_t pending = 0;
    while (game->playingTime() < 292) {
        round.app.stepFrame();
        const auto& now = game->enemiesToInsertFromWave();
        // A new wave number marks a start. The last row starts again at 290 under the same number,
        // so that start is recognised by its second, and the check on the last entry keeps the
        // other frames of that second from recording it again.
        if (game->currentWave() != wave ||
            (starts.size() == 10 && game->playingTime() == 290 && starts.back().second != 290)) {
            const auto row = configuration->table("waveParams")->table(game->currentWave());
            const auto added = static_cast<std::size_t>(row->numberOr("numberOfBalloons", 0));
            spawnTimes += added;
            // What was pending plus what the wave added, less what is pending now, has been
            // released. With 1 left over, 8 added and 9 pending, nothing came out in this frame.
            released += pending + added - now.size();
            starts.push_back({game->currentWave(), game->playingTime(), spawnTimes});
            wave = game->currentWave();
        } else {
            released += pending - now.size();
        }
        pending = now.size();
        for (const double t : now) EXPECT_GE(t, game->playingTime() - 1.0);
        for (const auto& e : game->itemStage()->items()) {
            // Static items are not spawned by waves, and a character already seen must not be
            // counted for a later wave.
            if (e->info().isStatic || !seen.insert(e).second) continue;
            const int type = *e->info().enemyType;
            if (!firstWaveOf.count(type)) firstWaveOf[type] = wave;
        }
    }

    const std::vector<std::pair<int, int>> expected = {{1, 0},   {2, 7},    {3, 24},  {4, 36},
                                                       {5, 48},  {6, 65},   {7, 82},  {8, 99},
                                                       {9, 136}, {10, 198}, {10, 290}};
    // Wave 1 brings 2 spawns and wave 2 brings 8, making 10. The last row brings 40 each time it
    // runs: 89 to 129, then to 169.
    const std::vector<std::size_t> soFar = {2, 10, 15, 21, 29, 34, 41, 56, 89, 129, 169};
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(starts[i].wave, expected[i].first) << i;
        EXPECT_EQ(starts[i].second, expected[i].second) << i;
        EXPECT_EQ(starts[i].pendingAdded, soFar[i]) << i;
    }
    // All spawns of the ten rows must be out by the end. Of the 40 added at 290 some may still be
    // pending, as the loop stops at 292.
    EXPECT_GE(released, 129u);
    EXPECT_EQ(firstWaveOf[zorvane::kEnemyType], 1);
    // A kind is drawn by weight, so it may first turn up later than the wave that allows it; only
    // coming earlier is wrong.
    EXPECT_GE(firstWaveOf[zorvane::kPowerupType], 3);
    EXPECT_GE(firstWaveOf[zorvane::kBombType], 5);
    EXPECT_EQ(firstWaveOf[zorvane::kNPCType], 2);
    // The last row starts again with its own scale.
    EXPECT_EQ(game->maskScale(), 1.0);
}

TEST(Waves, WaveTwoStartsOnTheFirstFrameOfSecondSeven) {
    Round round(zorvane::kNormalMode);
    auto game = round.start();
    int lastSecondOfWaveOne = -1;
    while (game->currentWave() < 2) {
        // Noted before the frame is stepped, so after the loop it holds the second in which the
        // last frame of wave one began.
        lastSecondOfWaveOne = game->playingTime();
        round.app.stepFrame();
    }
    EXPECT_EQ(lastSecondOfWaveOne, 6);
    EXPECT_EQ(game->playingTime(), 7);
    const auto row = game->configuration()->table("waveParams")->table(2);
    EXPECT_EQ(row->get("startTime"), Value(7));
    EXPECT_EQ(row->get("endTime"), Value(22));
}

}  // namespace
