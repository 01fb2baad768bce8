// Speed of the streaming controls: a large tile grid scrolled for a minute, the frame it draws,
// a three-layer parallax frame and a move of a physics group. A frame lasts 16.7 ms at 60 fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "gvkit/GVGridController.hpp"
#include "gvkit/GVParallax.hpp"
#include "gvkit/GVPhysicsGroup.hpp"
#include "platform/display/Display.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

constexpr double kCell = 32;

// A few shared cell descriptions: 32 x 32 squares of four colours.
std::vector<gv::TablePtr> descriptions() {
    std::vector<gv::TablePtr> out;
    const platform::Colour colours[] = {
        {200, 60, 60, 255}, {60, 200, 60, 255}, {60, 60, 200, 255}, {200, 200, 60, 255}};
    for (const auto& colour : colours) {
        out.push_back(Table::of({{"image", gv::makeFunction([colour](const gv::Args&) {
                                      auto square = platform::Rect::create(kCell, kCell);
                                      square->setFill(colour);
                                      return Value(square);
                                  })}}));
    }
    return out;
}

// A 1,000 x 1,000 grid of 32-unit cells in the callback form, with zero margins.
gv::GridControllerPtr bigGrid(const platform::GroupPtr& group) {
    const auto cells = descriptions();
    return platform::requireAs<gv::GVGridController>("gvkit.GVGridController")
        ->newGridController(Table::of({
            {"group", Value(group)},
            {"width", kCell},
            {"height", kCell},
            {"getGridDimensions", gv::makeFunction([](const gv::Args&) {
                 return Value(Table::list({1000, 1000}));
             })},
            {"getImageForCoordinates", gv::makeFunction([cells](const gv::Args& a) {
                 const auto c = static_cast<std::size_t>(gv::arg(a, 1).asNumber());
                 const auto r = static_cast<std::size_t>(gv::arg(a, 2).asNumber());
                 return Value(cells[(c * 7 + r * 3) % cells.size()]);
             })},
        }));
}

// 3,600 frames of a diagonal scroll at 8 units a frame, each a move and an update. Reports the
// mean and worst frame, and the most cells and occupancy entries seen after an update.
void ScrollGridDiagonallyForAMinute(benchmark::State& state) {
    testing_support::TestApp app;
    for (auto _ : state) {
        const auto group = platform::display::newGroup();
        const auto grid = bigGrid(group);
        std::vector<double> frames;
        frames.reserve(3600);
        std::size_t cells = 0, occupied = 0;
        for (int frame = 0; frame < 3600; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            group->translate(-8, -8);
            grid->update();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            frames.push_back(took.count());
            cells = std::max(cells, grid->items().size());
            occupied = std::max(occupied, grid->occupiedCellCount());
        }
        double total = 0;
        for (const double ms : frames) total += ms;
        std::sort(frames.begin(), frames.end());
        state.counters["mean_ms"] = total / 3600;
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["worst_ms"] = frames.back();
        state.counters["max_cells"] = static_cast<double>(cells);
        state.counters["max_occupied"] = static_cast<double>(occupied);
        group->removeSelf();
    }
}

void DrawScrolledGridAt960x640(benchmark::State& state) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    const auto group = platform::display::newGroup();
    const auto grid = bigGrid(group);
    for (int frame = 0; frame < 100; ++frame) {
        group->translate(-8, -8);
        grid->update();
    }
    platform::Renderer& renderer = app.renderer();
    for (auto _ : state) {
        app.stage().draw(renderer);
        renderer.present();
        renderer.finish();
    }
    state.counters["cells"] = static_cast<double>(grid->items().size());
}

// Three looping layers of 64-unit cells at factors 1, 0.5 and 0.25, one auto-move frame each.
void ParallaxFrameOfThreeLayers(benchmark::State& state) {
    testing_support::TestApp app;
    const auto cells = descriptions();
    auto layers = Table::make();
    for (const double factor : {1.0, 0.5, 0.25}) {
        auto images =
            Table::list({Table::list({cells[0], cells[1]}), Table::list({cells[2], cells[3]})});
        layers->append(Table::of(
            {{"images", images}, {"width", 64}, {"height", 64}, {"velocityFactor", factor}}));
    }
    const auto parallax = platform::requireAs<gv::GVParallax>("gvkit.GVParallax")
                              ->newParallax(Table::of({{"layers", layers}, {"velocity", 8}}));
    for (auto _ : state) parallax->enterFrame(nullptr);
}

void WriteXOfAPhysicsGroupOfFiveHundred(benchmark::State& state) {
    testing_support::TestApp app;
    const auto group = gv::GVPhysicsGroup::newGroup();
    for (int i = 0; i < 500; ++i) {
        platform::display::newRect(group, (i * 37) % 480, (i * 53) % 320, 10, 10);
    }
    double x = 0;
    for (auto _ : state) {
        x += 1;
        group->setX(x);
    }
}

}  // namespace

BENCHMARK(ScrollGridDiagonallyForAMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawScrolledGridAt960x640)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallaxFrameOfThreeLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteXOfAPhysicsGroupOfFiveHundred)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
