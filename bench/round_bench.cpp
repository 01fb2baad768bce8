// Cost of one frame of a busy round: wave 10 under way, with every kind of character on the
// field (prisoners, the seven passers-by, the three power-up men, bombs, moths, the trash can and
// the manhole), without drawing and drawn headless at 960 x 640. Both run the same frames from the
// same start, so they measure the same field: `characters` is its mean size. Frames are timed one
// by one: medianMs and its share of the 16.7 ms of a frame at 60 fps, cpuMs the CPU of the whole
// process per frame (the rasteriser's threads included).
#include <benchmark/benchmark.h>

#include <set>

#include "FrameClock.hpp"
#include "Screens/ScreenGame/RoundFixture.hpp"
#include "platform/render/Renderer.hpp"

using namespace round_testing;

namespace {

// Frames per run: the same for both benchmarks, so that they see the same field.
constexpr benchmark::IterationCount kFrames = 600;

// Puts back any kind of character that has left the field, so that every kind stays on it.
void keepEveryKindOnTheField(Round& round) {
    std::set<std::string> present;
    for (const auto& e : round.game->itemStage()->items()) {
        if (e->removing()) continue;
        present.insert(e->info().animations[0].imageName);
    }
    const auto fill = [&](std::string_view id, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto info = (*Round::catalogue()->itemInfo(id))[i];
            if (present.count(info.animations[0].imageName)) continue;
            if (id == "boss") {
                round.game->addBoss();
            } else {
                round.spawn(id, 60 + 40.0 * static_cast<double>(i), 150, i);
            }
        }
    };
    fill("normal", 1);
    fill("special", 7);
    fill("powerup", 3);
    fill("bomb", 1);
    fill("boss", 1);
}

std::unique_ptr<Round> busyRound(bool draw) {
    auto round = std::make_unique<Round>(zorvane::kEndlessmode, 9);
    if (draw) round->app.enableDisplay(960, 640);
    auto configuration = zorvane::GameConfiguration::makeTable();
    configuration->set("livesCount", 100000);
    round->start(configuration);
    while (round->game->currentWave() < 10) round->app.stepFrame();
    round->game->markEnemies(true);
    keepEveryKindOnTheField(*round);
    round->app.advance(1000);
    return round;
}

// Each iteration is one frame, timed alone: topping the field up between frames is not counted.
void runFrames(benchmark::State& state, bool draw) {
    auto round = busyRound(draw);
    std::size_t characters = 0;
    bench_support::FrameClock clock(state);
    for (auto _ : state) {
        clock.start();
        round->app.stepFrame();
        if (draw) round->app.renderer().finish();
        clock.stop();
        characters += round->game->itemStage()->items().size();
        keepEveryKindOnTheField(*round);
    }
    clock.report();
    state.counters["characters"] =
        static_cast<double>(characters) / static_cast<double>(state.iterations());
}

void BusyRoundFrameWithoutDrawing(benchmark::State& state) {
    runFrames(state, false);
}

void BusyRoundFrameDrawnAt960x640(benchmark::State& state) {
    runFrames(state, true);
}

}  // namespace

BENCHMARK(BusyRoundFrameWithoutDrawing)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Iterations(kFrames);
BENCHMARK(BusyRoundFrameDrawnAt960x640)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Iterations(kFrames);
BENCHMARK_MAIN();
