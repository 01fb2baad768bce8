// The web view's share of a 960 x 640 frame while the player drags the 20 KB page of games under
// the more-games band: each frame the finger moves and the stage is drawn. The same frames
// without the view, and with a plain picture of the view's size, show what the rest costs. A
// frame lasts 16.7 ms at 60 fps. Wall time and the main thread's processor time are both given:
// Mesa's rasteriser works on threads of its own, which the processor time does not see.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "GamesPage.hpp"
#include "platform/display/Display.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/web/DesktopWebView.hpp"
#include "support/TestApp.hpp"

using namespace platform;

namespace {

constexpr double kTop = 44;
constexpr double kHeight = 320 - kTop;
// The finger moves this far each frame.
constexpr double kStep = 6;

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

enum class Extra { None, Picture, WebView };

// A finger dragging the page: kStep units a frame, lifted and put down again at the screen's
// edge.
struct Drag {
    static constexpr double kLow = kTop + 10;
    static constexpr double kHigh = 310;
    double finger = kHigh;
    double direction = -1;

    void step(testing_support::TestApp& app) {
        const double next = finger + direction * kStep;
        if (next < kLow || next > kHigh) {
            app.touch(1, "ended", 240, finger);
            finger = direction < 0 ? kHigh : kLow;
            app.touch(1, "began", 240, finger);
            return;
        }
        finger = next;
        app.touch(1, "moved", 240, finger);
    }
    void turn(testing_support::TestApp& app) {
        app.touch(1, "ended", 240, finger);
        direction = -direction;
        finger = direction < 0 ? kHigh : kLow;
        app.touch(1, "began", 240, finger);
    }
};

// Whether the page has been scrolled as far as the finger's direction takes it.
bool atEnd(const DesktopWebView& view, double direction) {
    const double scrolled = view.page()->scrollY();
    const double end = view.page()->page()->height() - kHeight;
    return direction < 0 ? scrolled >= end - 0.5 : scrolled <= 0.5;
}

void dragFrames(benchmark::State& state, Extra extra) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    auto background = display::newRect(nullptr, 0, 0, 480, 320);
    background->setFillColour(45, 45, 45, 255);
    std::shared_ptr<DesktopWebView> view;
    if (extra == Extra::WebView) {
        view = DesktopWebView::create(480, kHeight);
        view->setPosition(0, kTop);
        app.stage().nativeLayer()->insert(view);
        view->page()->showPage(bench_pages::gamesPage(), "file:///games.html");
    }
    if (extra == Extra::Picture) {
        auto picture = Image::create(
            Bitmap::fromPixels(960, 552, std::vector<std::uint8_t>(960 * 552 * 4, 200)), 480,
            kHeight);
        picture->setPosition(240, kTop + kHeight / 2);
        app.stage().nativeLayer()->insert(picture);
    }
    Renderer& renderer = app.renderer();
    // The finger goes up the screen and, at the band, starts again at the bottom, so the page
    // scrolls on through all its games (strips come into view all the time); at the page's end
    // it goes the other way.
    Drag drag;
    app.touch(1, "began", 240, drag.finger);
    for (auto _ : state) {
        drag.step(app);
        if (view && atEnd(*view, drag.direction)) drag.turn(app);
        app.stage().draw(renderer);
        renderer.present();
        renderer.finish();
    }
    app.touch(1, "ended", 240, drag.finger);
    if (view) {
        state.SetLabel("page of " +
                       std::to_string(static_cast<int>(view->page()->page()->height())) +
                       " units, " + std::to_string(view->page()->paintCount()) + " strips painted");
    }
}

void DragAFrameWithoutTheWebView(benchmark::State& state) {
    dragFrames(state, Extra::None);
}
void DragAFrameWithAPictureOfTheViewsSize(benchmark::State& state) {
    dragFrames(state, Extra::Picture);
}
void DragAFrameOfTheGamesPage(benchmark::State& state) {
    dragFrames(state, Extra::WebView);
}

}  // namespace

BENCHMARK(DragAFrameWithoutTheWebView)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(DragAFrameWithAPictureOfTheViewsSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(DragAFrameOfTheGamesPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
