// Speed of the table view and the bars. A frame lasts 16.7 ms at 60 fps.
// - One momentum frame of a 10,000-item table view whose rows are refilled as they leave the
//   view, without drawing and drawn headless at 960 x 640.
// - One frame of 20 masked loading bars, each with two fills sliding back and forth, drawn
//   headless at 960 x 640.
// The CPU column is the main thread's processor time; the offscreen renderer's rasteriser
// threads are not in it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gvkit/GVLoadingBar.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTableView.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;

namespace {

constexpr int kItems = 10000;
constexpr int kBars = 20;

// A 10,000-item list whose rows are a plate and a text, flung up so that momentum carries it
// through the list, several rows a frame; the fling is repeated (outside the timing) whenever
// friction has slowed it to less than a row a frame.
struct FlungList {
    std::shared_ptr<gv::GVTableView> module;
    gv::TableViewPtr view;
    testing_support::TestApp& app;
    double finger = 250;

    explicit FlungList(testing_support::TestApp& a) : app(a) {
        module = platform::requireAs<gv::GVTableView>("gvkit.GVTableView");
        auto data = Table::make();
        for (int i = 1; i <= kItems; ++i) data->append("Row " + std::to_string(i));
        view = module->newList(Table::of(
            {{"data", data}, {"callback", gv::Value(gv::makeFunction([](const gv::Args& args) {
                                  auto row = platform::display::newGroup();
                                  auto plate = platform::display::newRect(row, 0, 2, 480, 56);
                                  plate->setFillColour(40, 60, 90, 255);
                                  platform::TextOptions text;
                                  text.text = gv::arg(args, 0).asString();
                                  text.fontSize = 16;
                                  platform::display::newText(row, text)->setPosition(80, 30);
                                  return gv::Value(row);
                              }))}}));
        fling();
    }
    void fling() {
        if (view->listItems->y() < -(kItems - 20) * 60.0) view->scrollTo(0, 0);
        app.touch(1, "began", 240, finger);
        app.stepFrame();
        app.touch(1, "moved", 240, finger - 240);
        app.stepFrame();
        app.touch(1, "ended", 240, finger - 240);
    }
    void frame(benchmark::State& state) {
        if (module->velocity() > -3) {
            state.PauseTiming();
            fling();
            state.ResumeTiming();
        }
        app.stepFrame();
    }
};

void MomentumFrameOfATenThousandItemTableWithoutDrawing(benchmark::State& state) {
    testing_support::TestApp app;
    FlungList list(app);
    for (auto _ : state) list.frame(state);
    state.counters["offset"] = list.view->listItems->y();
}

void MomentumFrameOfATenThousandItemTableAt960x640(benchmark::State& state) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    FlungList list(app);
    for (auto _ : state) {
        list.frame(state);
        app.renderer().finish();
    }
    state.counters["offset"] = list.view->listItems->y();
}

void FrameOfTwentyAnimatedMaskedBarsAt960x640(benchmark::State& state) {
    testing_support::TestApp app;
    app.useTemporaryResources();
    const auto root = app.temporaryDirectory();
    fixtures::writePng(root / "Bench/fill.png", 200, 20, fixtures::solid(40, 200, 60));
    fixtures::writePng(root / "Bench/fill2.png", 200, 20, fixtures::solid(60, 90, 230));
    fixtures::writePng(root / "Bench/frame.png", 210, 26, fixtures::solid(70, 70, 80));
    fixtures::writePng(root / "Bench/window.png", 200, 20, [](int x, int) {
        const std::uint8_t v = x < 4 || x > 195 ? 0 : 255;
        return platform::Bitmap::Pixel{v, v, v, 255};
    });
    app.enableDisplay(960, 640);
    platform::requireAs<gv::GVStyle>("gvkit.GVStyle");
    const auto module = platform::requireAs<gv::GVLoadingBar>("gvkit.GVLoadingBar");
    const auto descriptor = [](const char* file) {
        return Table::of({{"name", file}, {"width", 200}, {"height", 20}});
    };
    std::vector<std::shared_ptr<gv::LoadingBar>> bars;
    for (int i = 0; i < kBars; ++i) {
        bars.push_back(module->newLoadingBar(Table::of(
            {{"fillImages",
              Table::list({Table::of({{"image", descriptor("Bench/fill.png")}, {"speed", 1}}),
                           Table::of({{"image", descriptor("Bench/fill2.png")}, {"speed", 0.5}})})},
             {"fillReferencePoint", "center"},
             {"mask", "Bench/window.png"},
             {"backgroundImage",
              Table::of({{"name", "Bench/frame.png"}, {"width", 210}, {"height", 26}})},
             {"x", 120 + (i % 2) * 240},
             {"y", 20 + (i / 2) * 30},
             {"speed", 0.4}})));
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 30 frames each bar heads for the other end.
        if (frame++ % 30 == 0) {
            for (const auto& bar : bars) bar->setValue(bar->value() == 100.0 ? 0 : 100, true);
        }
        app.stepFrame();
        app.renderer().finish();
    }
    state.counters["percent"] = *bars.front()->percent();
}

}  // namespace

BENCHMARK(MomentumFrameOfATenThousandItemTableWithoutDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(MomentumFrameOfATenThousandItemTableAt960x640)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(FrameOfTwentyAnimatedMaskedBarsAt960x640)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
