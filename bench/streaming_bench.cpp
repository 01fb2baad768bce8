// Speed of the streaming controls: a large tile grid scrolled for a minute, the frame it draws,
// a three-layer parallax frame and a move of a physics group. A frame lasts 16.7 ms at 60 fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "gvkit/GVGridController.hpp"
#include "gvkit/GVParallax.hpp"
#include "gvkit/GVPhysicsGroup.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

constexpr double kCell = 32;

// Where the cells' four images come from: frames of one sheet (one texture, as a game's tile set
// is) or four image files (a texture each).
enum class Art { Sheet, Files };

// A few shared cell descriptions: 32 x 32 images of four colours, made by the style factory as
// a game's cells are.
std::vector<gv::TablePtr> descriptions(testing_support::TestApp& app, Art art = Art::Sheet) {
    app.useTemporaryResources();
    const auto root = app.temporaryDirectory();
    platform::require("gvkit.GVStyle");
    const std::uint8_t colours[][3] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {200, 200, 60}};
    fixtures::writePng(root / "Bench/cells.png", 128, 32, [&](int x, int) {
        const auto* c = colours[x / 32];
        return platform::Bitmap::Pixel{c[0], c[1], c[2], 255};
    });
    fixtures::writeText(root / "assets/Bench/cells.json", R"({"sheet": {"frames": [
        {"x": 0, "y": 0, "width": 32, "height": 32}, {"x": 32, "y": 0, "width": 32, "height": 32},
        {"x": 64, "y": 0, "width": 32, "height": 32}, {"x": 96, "y": 0, "width": 32, "height": 32}],
        "sheetContentWidth": 128, "sheetContentHeight": 32},
        "frameIndex": {"a": 1, "b": 2, "c": 3, "d": 4}})");
    std::vector<gv::TablePtr> out;
    for (std::size_t i = 0; i < 4; ++i) {
        gv::TablePtr image;
        if (art == Art::Sheet) {
            image = Table::of({{"imageSheet", "Bench/cells.png"},
                               {"sheetInfo", "assets.Bench.cells"},
                               {"name", std::string(1, static_cast<char>('a' + i))}});
        } else {
            const std::string file = "Bench/cell" + std::to_string(i) + ".png";
            const auto* c = colours[i];
            fixtures::writePng(root / file, 16, 16, fixtures::solid(c[0], c[1], c[2]));
            image = Table::of({{"name", file}, {"width", kCell}, {"height", kCell}});
        }
        out.push_back(Table::of({{"image", image}}));
    }
    return out;
}

// A 1,000 x 1,000 grid of 32-unit cells in the callback form, with zero margins.
gv::GridControllerPtr bigGrid(testing_support::TestApp& app, const platform::GroupPtr& group,
                              Art art = Art::Sheet) {
    const auto cells = descriptions(app, art);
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
        const auto grid = bigGrid(app, group);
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

void DrawScrolledGrid(benchmark::State& state, Art art) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    const auto group = platform::display::newGroup();
    const auto grid = bigGrid(app, group, art);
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

void DrawScrolledGridAt960x640(benchmark::State& state) {
    DrawScrolledGrid(state, Art::Sheet);
}

// The same cells from four image files: each cell is then a draw of its own texture.
void DrawScrolledGridOfImageFilesAt960x640(benchmark::State& state) {
    DrawScrolledGrid(state, Art::Files);
}

// Three looping layers of 64-unit cells at factors 1, 0.5 and 0.25, one auto-move frame each.
void ParallaxFrameOfThreeLayers(benchmark::State& state) {
    testing_support::TestApp app;
    const auto cells = descriptions(app);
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
BENCHMARK(DrawScrolledGridOfImageFilesAt960x640)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallaxFrameOfThreeLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteXOfAPhysicsGroupOfFiveHundred)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
