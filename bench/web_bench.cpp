// Speed of the web popup's renderer: reading and laying out the 320 x 50 banner page, a 20 KB page
// of 60 games and the heaviest pages the page limits accept; and the popup's share of a
// 960 x 640 frame. A frame lasts 16.7 ms at 60 fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GamesPage.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "platform/display/Display.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/web/HtmlPage.hpp"
#include "platform/web/HtmlView.hpp"
#include "platform/web/PageCheck.hpp"
#include "support/TestApp.hpp"

using namespace platform;

namespace {

// A count of zero or less gives an empty string.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Ignores each request and has no picture to give, so the size search and the timed layouts both
// run without any image work.
struct NoPictures : PageImages {
    void request(const std::string&) override {}
    BitmapPtr picture(const std::string&) const override { return nullptr; }
};

// Serves both the layout benchmark and the popup drawn in drawFrames, so the two figures are about
// the same markup.
std::string bannerPage() {
    return gv::insertStyleBlock(
        "<html><head><meta name=\"viewport\" content=\"width=320; user-scalable=0;\"/></head>"
        "<body style=\"margin:0; padding:0; background:#1e6fd9; color:white\"><div "
        "id=\"adContainer\"><a href='https://ads.example/go'>Play Zorvane today: catch every "
        "prisoner before the clock runs out</a></div></body></html>");
}

// The largest page of a family that the limits still accept: the family's size is searched.
std::string largestAccepted(const std::function<std::string(int)>& family, int high) {
    // A binary search, so it holds only for a family in which every size below an accepted one is
    // accepted too. Size 1 is taken as accepted without a test, and a result equal to the starting
    // high means the cap was reached, not necessarily the page limits.
    testing_support::TestApp app;
    auto& engine = app.runtime().service<PageEngine>();
    NoPictures pictures;
    const auto accepted = [&](const std::string& html) {
        std::string refusal;
        return HtmlPage::create(engine, html, "file:///p.html", pictures, &refusal) != nullptr;
    };
    int low = 1;
    while (low < high) {
        // Rounds up so that the range shrinks each time: with low 3 and high 4, mid is 4. Rounding
        // down would give 3, and an accepted 3 would leave low unchanged for ever.
        const int mid = (low + high + 1) / 2;
        if (accepted(family(mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return family(low);
}

// The fastest of the repetitions: the figure least disturbed by what else the machine runs.
double fastest(const std::vector<double>& times) {
    // Needs at least one time, since the end of an empty vector can't be dereferenced.
    return *std::min_element(times.begin(), times.end());
}

std::string worstDeepTree() {
    // The 60 divs are never closed, so the spans that follow sit inside the innermost one, and n
    // adds elements at full depth.
    return largestAccepted(
        [](int n) { return repeated("<div>", 60) + repeated("<span>ab</span> ", n); }, 4000);
}

std::string worstText() {
    // The same nesting, but n lengthens one run of text instead of adding elements.
    return largestAccepted([](int n) { return repeated("<div>", 60) + repeated("word ", n); },
                           30000);
}

std::string worstTables() {
    const std::string nest = repeated("<table><tr><td>", 3);
    const std::string close = repeated("</td></tr></table>", 3);
    return largestAccepted(
        [&](int n) {
            // Each step of n adds one outer row holding three tables nested in each other, so n =
            // 10 makes 31 tables.
            return "<table>" + repeated("<tr><td>" + nest + "cell" + close + "</td></tr>", n) +
                   "</table>";
        },
        800);
}

std::string worstSelectors() {
    return largestAccepted(
        [](int n) {
            // No element is named p0, p1 and so on, so no rule applies. Yet each of the 200 spans
            // fits the "div span" end of every rule, and only the leftmost part fails: 100 rules
            // give 20,000 such pairs.
            std::string css;
            for (int i = 0; i < n; ++i)
                css += "p" + std::to_string(i) + " div span { color: red } ";
            return "<style>" + css + "</style>" + repeated("<div>", 40) +
                   repeated("<span>x</span>", 200);
        },
        2000);
}

void layOut(benchmark::State& state, const std::string& html) {
    testing_support::TestApp app;
    auto& engine = app.runtime().service<PageEngine>();
    NoPictures pictures;
    std::string refusal;
    // A trial run before the timing, so that a refused page is reported with its reason instead of
    // being measured.
    if (!HtmlPage::create(engine, html, "file:///p.html", pictures, &refusal)) {
        state.SkipWithError(("refused: " + refusal).c_str());
        return;
    }
    for (auto _ : state) {
        // A new page for each iteration, so reading, layout and the page's destruction are all in
        // the time.
        auto page = HtmlPage::create(engine, html, "file:///p.html", pictures, &refusal);
        if (!page) {
            state.SkipWithError("refused");
            // SkipWithError doesn't leave the loop by itself.
            break;
        }
        page->layout(320, 480);
        // Uses the height so that the compiler can't drop the work as unused.
        benchmark::DoNotOptimize(page->height());
    }
    state.SetLabel(std::to_string(html.size()) + " bytes");
}

void LayOutTheBannerPage(benchmark::State& state) {
    layOut(state, bannerPage());
}
void LayOutTwentyKilobytesOfSixtyGames(benchmark::State& state) {
    layOut(state, bench_pages::gamesPage());
}
void LayOutTheWorstAcceptedDeepTree(benchmark::State& state) {
    // The search for the page runs while the argument is made, before layOut starts its timed
    // loop, and again each time the library calls this function.
    layOut(state, worstDeepTree());
}
void LayOutTheWorstAcceptedText(benchmark::State& state) {
    layOut(state, worstText());
}
void LayOutTheWorstAcceptedTables(benchmark::State& state) {
    layOut(state, worstTables());
}
void LayOutTheWorstAcceptedSelectors(benchmark::State& state) {
    layOut(state, worstSelectors());
}

// A 960 x 640 frame of a stage with and without the banner popup at rest on it: the difference
// is the popup's share. A plain picture of the popup's size shows what any such picture costs.
enum class Extra { None, Popup, Picture };

void drawFrames(benchmark::State& state, Extra extra) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    auto background = display::newRect(nullptr, 0, 0, 480, 320);
    background->setFillColour(40, 40, 60, 255);
    if (extra == Extra::Picture) {
        // 640 x 100 pixels over 320 x 50 units is two pixels a unit, the scale of a 960 x 640
        // display on a 480 x 320 stage.
        auto picture = Image::create(
            Bitmap::fromPixels(640, 100, std::vector<std::uint8_t>(640 * 100 * 4, 200)), 320, 50);
        // The centre of the area the popup covers from its top left corner at 0, 272: 320 / 2 =
        // 160 and 272 + 50 / 2 = 297.
        picture->setPosition(160, 297);
        app.stage().nativeLayer()->insert(picture);
    }
    if (extra == Extra::Popup) {
        HtmlView::Settings settings;
        settings.width = 320;
        settings.height = 50;
        settings.background = false;
        auto view = HtmlView::create(settings);
        view->setPosition(0, 272);
        app.stage().nativeLayer()->insert(view);
        // Shown once before the loop, which then only draws.
        view->showPage(bannerPage(), "file:///webview.html");
    }
    Renderer& renderer = app.renderer();
    for (auto _ : state) {
        app.stage().draw(renderer);
        renderer.present();
        renderer.finish();
    }
}

void DrawAFrameWithoutThePopup(benchmark::State& state) {
    drawFrames(state, Extra::None);
}
void DrawAFrameWithTheBannerPopup(benchmark::State& state) {
    drawFrames(state, Extra::Popup);
}
void DrawAFrameWithAPictureOfTheBannersSize(benchmark::State& state) {
    drawFrames(state, Extra::Picture);
}

}  // namespace

BENCHMARK(LayOutTheBannerPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(LayOutTwentyKilobytesOfSixtyGames)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(LayOutTheWorstAcceptedDeepTree)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(LayOutTheWorstAcceptedText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(LayOutTheWorstAcceptedTables)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(LayOutTheWorstAcceptedSelectors)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
// The three frame benchmarks are registered in a row, so their results are listed together for
// subtracting.
BENCHMARK(DrawAFrameWithoutThePopup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(DrawAFrameWithAPictureOfTheBannersSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(DrawAFrameWithTheBannerPopup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
