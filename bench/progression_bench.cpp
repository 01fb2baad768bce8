// Cost of the progression counters' operations, saves included, with the documents in a folder
// on this machine's disk (each save writes the whole settings or credits file and syncs it):
//   ExperienceCrossingOneLevel: setCurrentExperience passing one threshold (one "levelIncrease",
//     one "experienceIncrease"; target under 4 ms);
//   ExperienceCrossingThreeLevels: passing three thresholds (target under 8 ms);
//   RefillingCheck: check on a trials counter that one interval has passed (target under 4 ms);
//   SettingsSave: one save of the same settings document, the unit the others are made of (a
//     level crossed costs one save, the final experience one more; a refill saves the settings
//     and the credits).
// A frame lasts 16.7 ms at 60 fps; the counter `percentOfFrame` is one operation's share of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "gvkit/GVPlayerLevelManager.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTrialsManager.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/DeviceRuns.hpp"

using gv::Table;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A game's run with the settings the game itself starts with.
void configureGame(testing_support::TestApp&) {
    gv::setGlobal("configGVSettingsFile", Table::of({{"firstPlay", true},
                                                     {"boughtSomething", false},
                                                     {"totalPlay", 0},
                                                     {"selectedGame", 1}}));
    gv::setGlobal("kCreditTrial", "kCreditTrial");
    gv::setGlobal("configGVCredits", Table::of({{"kCreditCoins", 0}, {"kCreditTrial", 0}}));
}

// Times `operation` alone in every iteration; `prepare` runs untimed before it.
void timeEach(benchmark::State& state, const std::function<void()>& prepare,
              const std::function<void()>& operation) {
    double seconds = 0;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        operation();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
        seconds += spent.count();
    }
    state.counters["percentOfFrame"] =
        100 * seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void experienceCrossing(benchmark::State& state, double experience) {
    testing_support::DeviceRuns runs(configureGame);
    runs.start();
    const auto manager =
        platform::requireAs<gv::GVPlayerLevelManager>("gvkit.GVPlayerLevelManager")->newManager();
    // Every threshold on the way is cached once before the timing starts.
    manager->setCurrentExperience(experience);
    timeEach(
        state,
        [&] {
            manager->setLevel(1);
            manager->setCurrentExperience(0);
        },
        [&] { manager->setCurrentExperience(experience); });
    if (manager->getLevel() < 2) state.SkipWithError("no level was crossed");
}

void ExperienceCrossingOneLevel(benchmark::State& state) {
    experienceCrossing(state, 1600);
}

void ExperienceCrossingThreeLevels(benchmark::State& state) {
    experienceCrossing(state, 6200);
}

void RefillingCheck(benchmark::State& state) {
    testing_support::DeviceRuns runs(configureGame);
    runs.start();
    const auto manager = platform::requireAs<gv::GVTrialsManager>("gvkit.GVTrialsManager")
                             ->newManager(Table::of({{"maxTrials", 1e9}}));
    manager->init();
    std::int64_t now = testing_support::DeviceRuns::kFirstStart;
    timeEach(
        state,
        [&] {
            now += 10;
            runs.setWallClock(now);
        },
        [&] { manager->check(); });
    if (manager->getCurrentTrials() != static_cast<double>(state.iterations())) {
        state.SkipWithError("a check did not refill");
    }
}

void SettingsSave(benchmark::State& state) {
    testing_support::DeviceRuns runs(configureGame);
    runs.start();
    platform::requireAs<gv::GVPlayerLevelManager>("gvkit.GVPlayerLevelManager")
        ->newManager()
        ->setCurrentExperience(6200);
    const auto settings = platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    timeEach(
        state, [] {}, [&] { settings->save(); });
}

}  // namespace

BENCHMARK(SettingsSave)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ExperienceCrossingOneLevel)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ExperienceCrossingThreeLevels)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(RefillingCheck)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_MAIN();
