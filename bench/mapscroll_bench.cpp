// Speed of the scroll views and the group manager: a drag move and a fling frame of a
// scroll-and-zoom view over a map of 5,000 images, and one onMoving of a group manager of 10,000
// elements on a 20,000 x 20,000 map. A frame lasts 16.7 ms at 60 fps; each should take well
// under 0.5 ms of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "gvkit/GVGroupManager.hpp"
#include "gvkit/GVMapScroll.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using namespace platform;

namespace {

// A map of 5,000 32-unit images over 4,000 x 4,000 units, equipped with the module's defaults
// (fading bars: every move wakes them).
struct ImageMap {
    testing_support::TestApp app;
    GroupPtr map = display::newGroup();
    std::shared_ptr<gv::GVMapScroll> module = requireAs<gv::GVMapScroll>("gvkit.GVMapScroll");

    ImageMap() {
        app.stage().touches().setMultitouch(true);
        const auto picture = Bitmap::fromPixels(1, 1, {200, 120, 40, 255});
        for (int i = 0; i < 5000; ++i) {
            auto image = Image::create(picture, 32, 32);
            image->setPosition((i * 7919) % 4000, (i * 104729) % 4000);
            map->insert(image);
        }
        // The map's content spans 0 to 4,000; the window sits in its middle.
        map->setPosition(-1760, -1840);
        const auto window = gv::Table::of({{"xMin", 0}, {"xMax", 480}, {"yMin", 0}, {"yMax", 320}});
        module->addMapScrolling(map, window, nullptr, nullptr, 4);
    }
};

void DragMoveOverFiveThousandImages(benchmark::State& state) {
    ImageMap world;
    auto& touches = world.app.stage().touches();
    touches.deliver(1, "began", 240, 160, 0);
    double time = 0;
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that the map never reaches an edge.
        const double x = 240 + ((step++ % 2) ? 3 : -3);
        touches.deliver(1, "moved", x, 160, time += 1);
    }
    touches.deliver(1, "ended", 240, 160, time);
}

void FlingFrameOverFiveThousandImages(benchmark::State& state) {
    ImageMap world;
    auto& touches = world.app.stage().touches();
    auto& events = world.app.runtime().events();
    double time = 0;
    int flings = 0;
    auto frame = gv::makeEvent("enterFrame");
    for (auto _ : state) {
        if (!world.module->isFlinging()) {
            state.PauseTiming();
            // A release after 200 ms, 100 units from its start, one way and then the other.
            const double direction = (flings++ % 2) ? 1 : -1;
            touches.deliver(1, "began", 240, 160, time += 1000);
            touches.deliver(1, "ended", 240 + 100 * direction, 160, time += 200);
            frame->set("time", time += 16);
            events.dispatchEvent(frame);  // the first frame only notes the time
            state.ResumeTiming();
        }
        frame->set("time", time += 16);
        events.dispatchEvent(frame);
    }
    state.counters["flings"] = flings;
}

void GroupManagerOnMovingOfTenThousandElements(benchmark::State& state) {
    testing_support::TestApp app;
    const auto module = requireAs<gv::GVGroupManager>("gvkit.GVGroupManager");
    // A grid of 100 x 100 elements 200 apart: 20,000 x 20,000 units.
    auto elements = gv::Table::make();
    const auto create = gv::makeFunction([](const gv::Args& args) {
        const auto d = gv::arg(args, 0).asTable();
        auto rect = Rect::create(50, 50);
        d->set("object", gv::Value(std::static_pointer_cast<DisplayObject>(rect)));
        return gv::Value(std::static_pointer_cast<DisplayObject>(rect));
    });
    const auto destroy = gv::makeProcedure([](const gv::Args& args) {
        const auto d = gv::arg(args, 0).asTable();
        if (auto object = d->get("object").toObject<DisplayObject>()) object->removeSelf();
        d->set("object", gv::Value());
    });
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 100; ++column) {
            elements->append(gv::Value(gv::Table::of({{"x", column * 200.0},
                                                      {"y", row * 200.0},
                                                      {"width", 50},
                                                      {"height", 50},
                                                      {"create", gv::Value(create)},
                                                      {"destroy", gv::Value(destroy)}})));
        }
    }
    app.clearPrinted();
    const auto manager = module->newGroupManager(gv::Table::of({{"elements", elements}}));
    manager->setPosition(-10000, -10000);
    manager->onMoving();
    int step = 0;
    for (auto _ : state) {
        // Steps of 150 units back and forth: elements are made and dropped at the edges.
        manager->translate((step++ % 2) ? 150 : -150, 0);
        manager->onMoving();
    }
    state.counters["live"] = static_cast<double>(manager->liveCount());
}

}  // namespace

BENCHMARK(DragMoveOverFiveThousandImages)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlingFrameOverFiveThousandImages)->Unit(benchmark::kMicrosecond);
BENCHMARK(GroupManagerOnMovingOfTenThousandElements)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
