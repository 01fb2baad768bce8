// Speed of the text field: one keystroke in a text of 500 characters wrapped at a width of 200,
// as updateText alone, as updateText and the frame that draws its new lines, and as the whole way
// from the desktop box's text input to the redrawn (hidden) text area and the callback. A frame
// lasts 16.7 ms at 60 fps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gvkit/GVTextField.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/input/DesktopTextInput.hpp"
#include "platform/input/KeyInput.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;

namespace {

// 500 characters of words of 2 to 9 letters.
std::string fiveHundredCharacters() {
    std::string text;
    for (int word = 0; text.size() < 500; ++word) {
        if (!text.empty()) text += ' ';
        text.append(static_cast<std::size_t>(2 + (word * 7) % 8),
                    static_cast<char>('a' + word % 26));
    }
    text.resize(500);
    return text;
}

std::shared_ptr<gv::TextField> field(const std::string& text, int* changes = nullptr) {
    platform::require("gvkit.GVTextField");
    return gv::GVTextField::newTextField(
        Table::of({{"x", 240},
                   {"y", 160},
                   {"width", 200},
                   {"size", 12},
                   {"text", text},
                   {"callback", gv::makeProcedure([changes](const gv::Args&) {
                        if (changes) ++*changes;
                    })}}));
}

void UpdateTextOf500CharactersAtWidth200(benchmark::State& state) {
    testing_support::TestApp app;
    const std::string text = fiveHundredCharacters();
    const auto f = field(text);
    bool longer = false;
    for (auto _ : state) {
        // One keystroke: a letter more, or one less.
        longer = !longer;
        f->setText(longer ? text + "x" : text);
        f->updateText();
    }
    state.counters["lines"] = static_cast<double>(f->textArea()->children().size() - 1);
}

void KeystrokeThroughTheDesktopBox(benchmark::State& state) {
    testing_support::TestApp app;
    auto input = std::make_shared<platform::DesktopTextInput>(app.runtime());
    app.runtime().setService<platform::TextInput>(input);
    int changes = 0;
    const auto f = field(fiveHundredCharacters(), &changes);
    app.tap(240, 160);
    bool type = false;
    for (auto _ : state) {
        type = !type;
        if (type) {
            input->textInput("x");
        } else {
            input->keyEvent(platform::KeyPress{"down", "backspace"});
        }
    }
    state.counters["changes"] = changes;
}

// The keystroke's text area shown: the field not editing, so the next frame lays out and draws
// its new lines (a frame of 960 x 640 with nothing else on the stage).
void UpdateTextAndTheFrameThatDrawsIt(benchmark::State& state) {
    testing_support::TestApp app;
    app.enableDisplay(960, 640);
    const std::string text = fiveHundredCharacters();
    const auto f = field(text);
    app.stepFrame();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        f->setText(longer ? text + "x" : text);
        f->updateText();
        app.stepFrame();
        app.renderer().finish();
    }
}

}  // namespace

BENCHMARK(UpdateTextOf500CharactersAtWidth200)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdateTextAndTheFrameThatDrawsIt)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeThroughTheDesktopBox)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
