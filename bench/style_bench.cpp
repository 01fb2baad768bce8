// Speed of the styled widget set: one headless frame at 960 x 640 in which 50 counting texts
// take a step over a background of 600 sheet tiles and four boxes with tiled borders, and the 50
// steps alone without drawing. A frame lasts 16.7 ms at 60 fps.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gvkit/GVStyle.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;

namespace {

constexpr int kTexts = 50;
constexpr double kForever = 1e9;

// A sheet of one 16 x 16 frame "tile", its descriptor, and a style sheet for the boxes and
// texts, in the app's resource folder; then GVStyle with that sheet as its default.
std::shared_ptr<gv::GVStyle> loadStyle(testing_support::TestApp& app) {
    app.useTemporaryResources();
    const auto root = app.temporaryDirectory();
    fixtures::writePng(root / "Bench/tiles.png", 16, 16, [](int x, int y) {
        const bool edge = x == 0 || y == 0;
        return platform::Bitmap::Pixel{static_cast<std::uint8_t>(edge ? 40 : 90),
                                       static_cast<std::uint8_t>(edge ? 90 : 160), 220, 255};
    });
    fixtures::writeText(root / "assets/Bench/tiles.json", R"({"sheet": {"frames": [
        {"x": 0, "y": 0, "width": 16, "height": 16}],
        "sheetContentWidth": 16, "sheetContentHeight": 16}, "frameIndex": {"tile": 1}})");
    auto style = platform::requireAs<gv::GVStyle>("gvkit.GVStyle");
    const auto tile = [] {
        return Table::of({{"imageSheet", "Bench/tiles.png"},
                          {"sheetInfo", "assets.Bench.tiles"},
                          {"name", "tile"}});
    };
    const auto edge = [&] { return Table::of({{"tiled", true}, {"image", tile()}}); };
    style->configureDefaultStyleSheet(Table::of({
        {"text", Table::of({{"score", Table::of({{"size", 12},
                                                 {"color", Table::list({255, 255, 0, 255})}})}})},
        {"background",
         Table::of({{"panel", Table::of({{"color", Table::list({30, 30, 60, 255})}})}})},
        {"border", Table::of({{"tiles", Table::of({{"topBorder", edge()},
                                                   {"bottomBorder", edge()},
                                                   {"leftBorder", edge()},
                                                   {"rightBorder", edge()}})}})},
        {"box", Table::of({{"panel", Table::of({{"background", "panel"},
                                                {"border", "tiles"},
                                                {"inset", Table::of({{"left", 16},
                                                                     {"top", 16},
                                                                     {"right", 16},
                                                                     {"bottom", 16}})}})}})},
    }));
    // 30 x 20 tiles of 16 units cover the 480 x 320 stage: 600 of them.
    auto background = style->newTiledImage(
        Table::of({{"image", tile()}, {"width", 480}, {"height", 320}, {"constrainScale", true}}));
    background->setPosition(240, 160);
    for (int i = 0; i < 4; ++i) {
        style->newBox(Table::of({{"style", "panel"},
                                 {"x", 120 + (i % 2) * 240},
                                 {"y", 80 + (i / 2) * 160},
                                 {"width", 200},
                                 {"height", 120}}));
    }
    return style;
}

// 50 counting texts that take one step every frame (a 1 ms step fires once per frame).
std::vector<std::shared_ptr<gv::CountingText>> countingTexts(gv::GVStyle& style) {
    std::vector<std::shared_ptr<gv::CountingText>> texts;
    for (int i = 0; i < kTexts; ++i) {
        texts.push_back(style.newUpdatableText(Table::of({{"style", "score"},
                                                          {"x", 30 + (i % 10) * 45},
                                                          {"y", 40 + (i / 10) * 60},
                                                          {"referencePoint", "centerLeft"}})));
        texts.back()->setValue(kForever, kForever, 1);
    }
    return texts;
}

void FrameOfFiftyCountingTextsOverTilesAndBoxesAt960x640(benchmark::State& state) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    const auto style = loadStyle(app);
    const auto texts = countingTexts(*style);
    app.stepFrame();
    for (auto _ : state) {
        app.stepFrame();
        app.renderer().finish();
    }
    state.counters["tiles"] = 600;
    state.counters["value"] = texts.front()->value();
}

void FiftyCountingStepsWithoutDrawing(benchmark::State& state) {
    testing_support::TestApp app;
    const auto style = loadStyle(app);
    const auto texts = countingTexts(*style);
    app.stepFrame();
    for (auto _ : state) app.stepFrame();
    state.counters["value"] = texts.front()->value();
}

}  // namespace

BENCHMARK(FrameOfFiftyCountingTextsOverTilesAndBoxesAt960x640)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(FiftyCountingStepsWithoutDrawing)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
