// One posted game event in a game with 1,000 achievements, 50 of them active, three conditions
// each; the event's name is used by 20 of the active ones. A frame lasts 16.7 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gvkit/GVAchievementsManager.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

namespace {

constexpr int kAchievements = 1000;
constexpr int kBufferSize = 50;
constexpr int kSharing = 20;

gv::TablePtr condition(double target) {
    return gv::Table::of({{"value", target}, {"cumulative", true}});
}

// The first 20 achievements share "hit"; only the first can complete, once its own two
// conditions are met.
gv::TablePtr configuration() {
    auto list = gv::Table::make();
    for (int i = 0; i < kAchievements; ++i) {
        const std::string own = "event" + std::to_string(i);
        const double target = i == 0 ? 1 : 1e12;
        auto conditions =
            gv::Table::of({{own + "a", condition(target)}, {own + "b", condition(target)}});
        conditions->set(i < kSharing ? "hit" : own + "c", condition(target));
        list->append(gv::Table::of({{"id", "achievement" + std::to_string(i)},
                                    {"achievementID", "network" + std::to_string(i)},
                                    {"conditions", conditions}}));
    }
    return gv::Table::of({{"achievementsBufferSize", kBufferSize}, {"achievements", list}});
}

// Counts the completions announced, to show that each run did what it says.
struct Announcements {
    double completed = 0;
    gv::FunctionPtr listener = gv::makeProcedure([this](const gv::Args& args) {
        const auto event = gv::arg(args, 0).asTable();
        if (event->get("phase") == gv::Value("completed")) {
            completed += static_cast<double>(event->table("achievements")->length());
        }
    });
};

std::shared_ptr<gv::GVAchievementsManager> start(testing_support::TestApp& app,
                                                 Announcements& announcements) {
    app.runtime().events().addEventListener(gv::GVAchievementsManager::kEventName,
                                            announcements.listener);
    gv::setGlobal("configGVAchievementsManager", configuration());
    auto manager = platform::requireAs<gv::GVAchievementsManager>("gvkit.GVAchievementsManager");
    manager->getCurrentAchievements();
    return manager;
}

// Meets the first achievement's own two conditions, so that one hit completes it.
void prepareCompletion(const std::shared_ptr<gv::GVAchievementsManager>& manager) {
    manager->postEvent("event0a", 1);
    manager->postEvent("event0b", 1);
}

// 20 achievements update; none completes (the one that could has completed already).
void BM_PostEventWithoutCompletion(benchmark::State& state) {
    testing_support::TestApp app;
    Announcements announcements;
    const auto manager = start(app, announcements);
    prepareCompletion(manager);
    manager->postEvent("hit", 1);
    announcements.completed = 0;
    for (auto _ : state) manager->postEvent("hit", 1);
    state.counters["completions"] = benchmark::Counter(announcements.completed);
}
BENCHMARK(BM_PostEventWithoutCompletion)->Unit(benchmark::kMicrosecond);

// 20 achievements update and one completes: the document of 1,000 records is saved and the
// completion announced.
void BM_PostEventWithCompletion(benchmark::State& state) {
    testing_support::TestApp app;
    Announcements announcements;
    const auto manager = start(app, announcements);
    for (auto _ : state) {
        state.PauseTiming();
        manager->reset();
        manager->updateCurrentAchievements();
        prepareCompletion(manager);
        state.ResumeTiming();
        manager->postEvent("hit", 1);
    }
    state.counters["completions/run"] =
        benchmark::Counter(announcements.completed / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PostEventWithCompletion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
