// Speed of the display layer: one headless frame of 1,000, 5,000 and 10,000 sheet images of 64
// pixels, alpha-blended, half of them turned, linear filtering, at 960 x 640, with the whole frame
// read back; and one hit-test through 1,000 objects. Frames are timed one by one: medianMs and its
// share of the 16.7 ms of a frame at 60 fps, cpuMs the CPU of the whole process per frame (the
// rasteriser's threads included), drawMs and readMs the mean time spent setting the frame up and
// waiting for it to be rasterised and read back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FrameClock.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/Renderer.hpp"
#include "support/TestApp.hpp"

using namespace platform;

namespace {

// A 256 x 64 atlas of four 64 x 64 frames, each a soft disc of its own colour.
ImageSheetPtr makeSheet() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int frame = x / 64;
            const double dx = x % 64 - 31.5, dy = y - 31.5;
            const bool inside = dx * dx + dy * dy < 30 * 30;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(frame == 0 ? 255 : 60),
                                         static_cast<std::uint8_t>(frame == 1 ? 255 : 60),
                                         static_cast<std::uint8_t>(frame >= 2 ? 255 : 60),
                                         static_cast<std::uint8_t>(inside ? 255 : 0)});
        }
    }
    const auto sheet = gv::json::decode(R"({"frames": [
        {"x": 0, "y": 0, "width": 64, "height": 64}, {"x": 64, "y": 0, "width": 64, "height": 64},
        {"x": 128, "y": 0, "width": 64, "height": 64}, {"x": 192, "y": 0, "width": 64, "height": 64}],
        "sheetContentWidth": 256, "sheetContentHeight": 64})");
    return ImageSheet::fromTable(Bitmap::fromPixels(256, 64, std::move(pixels)), sheet->asTable(),
                                 nullptr);
}

void DrawSheetImagesAt960x640(benchmark::State& state) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    const auto sheet = makeSheet();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // 64-pixel images: 32 content units at 2 pixels per unit.
        auto image =
            display::newImageRect(nullptr, sheet, static_cast<std::size_t>(i % 4 + 1), 32, 32);
        image->setPosition((i * 37) % 480, (i * 53) % 320);
        image->setAlpha(0.5 + (i % 5) / 10.0);
        if (i % 2) image->setRotation(i % 360);
    }
    Renderer& renderer = app.renderer();
    bench_support::FrameClock clock(state);
    double drawMs = 0, readMs = 0;
    int frames = 0;
    for (auto _ : state) {
        clock.start();
        const auto started = std::chrono::steady_clock::now();
        app.stage().draw(renderer);
        const auto drawn = std::chrono::steady_clock::now();
        const auto frame = renderer.readPixels();
        const auto read = std::chrono::steady_clock::now();
        drawMs += std::chrono::duration<double, std::milli>(drawn - started).count();
        readMs += std::chrono::duration<double, std::milli>(read - drawn).count();
        ++frames;
        renderer.present();
        clock.stop();
        if (!frame) {
            state.SkipWithError("the frame could not be read back");
            break;
        }
        benchmark::DoNotOptimize(frame->data());
    }
    clock.report();
    // Where the frame goes: the scene walked and its draws set up on this thread, then the wait
    // for the rasteriser to finish and the frame read back.
    state.counters["drawMs"] = drawMs / frames;
    state.counters["readMs"] = readMs / frames;
}

void HitTestThroughThousandObjects(benchmark::State& state) {
    testing_support::TestApp app;
    // Ten groups of a hundred small rectangles, some turned and scaled, spread over the stage;
    // the touch lands on the bottom-most one, so every object is looked at.
    std::vector<GroupPtr> groups;
    for (int g = 0; g < 10; ++g) {
        auto group = display::newGroup();
        group->setPosition(g * 3, g * 2);
        for (int i = 0; i < 100; ++i) {
            auto rect = display::newRect(group, (i * 37) % 440, (i * 53) % 280 + 20, 30, 30);
            if (i % 3 == 0) rect->setRotation(i);
            if (i % 4 == 0) rect->setScale(1.5, 0.5);
        }
        groups.push_back(group);
    }
    std::vector<DisplayObject*> hits;
    hits.reserve(64);
    auto& touches = app.stage().touches();
    for (auto _ : state) {
        touches.hitTest(Point{200, 150}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

}  // namespace

BENCHMARK(DrawSheetImagesAt960x640)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);
BENCHMARK(HitTestThroughThousandObjects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
