// One frame of the library's timing machinery at the scale of a busy scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gvkit/GVPausableTimer.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Function.hpp"
#include "support/FakeAnimatable.hpp"
#include "support/TestApp.hpp"

namespace {

constexpr int kObjects = 10000;
constexpr int kTimers = 10000;
constexpr int kFiring = 1000;
constexpr double kForever = 1e12;

// 10,000 live tweens of x, y and alpha on 10,000 objects; each iteration is one frame.
void BM_TweenEngineFrame(benchmark::State& state) {
    testing_support::TestApp app;
    auto engine = std::make_shared<gv::GVTransitionImproved>();
    std::vector<std::shared_ptr<testing_support::FakeAnimatable>> objects;
    std::vector<gv::TweenPtr> tweens;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_shared<testing_support::FakeAnimatable>());
        gv::TweenParams params;
        params.x = 480;
        params.y = 320;
        params.alpha = 0;
        params.time = kForever;
        params.transition = i % 2 ? "inOutQuad" : "linear";
        tweens.push_back(engine->to(objects.back(), params));
    }
    for (auto _ : state) app.stepFrame();
    state.counters["tweens"] = static_cast<double>(engine->tweens().size());
}
BENCHMARK(BM_TweenEngineFrame)->Unit(benchmark::kMicrosecond);

// 10,000 tracked pausable timers, 1,000 of which fire in every frame.
void BM_PausableTimersFrame(benchmark::State& state) {
    testing_support::TestApp app;
    auto timers = gv::GVTimer::load(gv::GVPausableTimer::load());
    int fired = 0;
    const gv::Value listener(gv::makeProcedure([&](const gv::Args&) { ++fired; }));
    for (int i = 0; i < kTimers - kFiring; ++i) timers->performWithDelay(kForever, listener, 0);
    for (int i = 0; i < kFiring; ++i) timers->performWithDelay(1, listener, 0);
    app.stepFrame();
    fired = 0;
    for (auto _ : state) app.stepFrame();
    state.counters["firings/frame"] =
        benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PausableTimersFrame)->Unit(benchmark::kMicrosecond);

// The same, with the 1,000 firing timers one-shots started in the frame before: start, fire, end.
void BM_OneShotTimersFrame(benchmark::State& state) {
    testing_support::TestApp app;
    auto timers = gv::GVTimer::load(gv::GVPausableTimer::load());
    const gv::Value listener(gv::makeProcedure([](const gv::Args&) {}));
    for (int i = 0; i < kTimers - kFiring; ++i) timers->performWithDelay(kForever, listener, 0);
    for (auto _ : state) {
        for (int i = 0; i < kFiring; ++i) timers->performWithDelay(1, listener);
        app.stepFrame();
    }
    state.counters["tracked"] = static_cast<double>(timers->timerArray().size());
}
BENCHMARK(BM_OneShotTimersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
