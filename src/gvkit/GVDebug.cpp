/*
 * Draws a small statistics panel and refreshes it from the engine's frame event. showFPS picks the
 * horizontal position, build creates the display objects and hooks up the callbacks, and onFrame
 * then samples every frame and rewrites the texts on every fifth. A non-null group_ doubles as the
 * mark that the panel exists, so build runs once per module.
 */
#include "gvkit/GVDebug.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/MemoryUsage.hpp"

namespace gv {

namespace {

// Half the box width. showFPS also moves the centre inwards by it, so with a left edge at 0 the
// centre is 52.5 and the box spans 0 to 105.
constexpr double kHalfWidth = 52.5;

platform::TextPtr overlayText(const platform::GroupPtr& parent, double x) {
    platform::TextOptions options;
    options.text = "0";
    options.font = "Helvetica";
    options.fontSize = 12;
    auto text = platform::display::newText(parent, options);
    text->setFillColour(255, 255, 255, 255);
    text->setX(x);
    return text;
}

}  // namespace

std::shared_ptr<GVDebug> GVDebug::load() {
    requireLibraryModule("GVUtil");
    requireLibraryModule("GVScreenDimensions");
    return std::make_shared<GVDebug>();
}

void GVDebug::showFPS(const Value& first, const Value& second) {
    if (group_) return;
    const auto& metrics = platform::Runtime::current().service<platform::Stage>().metrics();
    // An argument left out is an empty Value and equals neither word, so a plain showFPS() keeps
    // the centre.
    auto hasWord = [&](const char* word) { return first == Value(word) || second == Value(word); };
    double x = globalNumber("centerX", metrics.contentCenterX());
    if (hasWord("left")) {
        x = globalNumber("screenLeft", metrics.screenOriginX) + kHalfWidth;
    } else if (hasWord("right")) {
        x = globalNumber("screenRight", metrics.screenOriginX + metrics.actualContentWidth) -
            kHalfWidth;
    }
    build(x, globalNumber("screenTop", metrics.screenOriginY));
}

void GVDebug::build(double centerX, double top) {
    auto& runtime = platform::Runtime::current();
    group_ = platform::display::newGroup();
    auto box = platform::display::newRect(group_, centerX - kHalfWidth, top, 2 * kHalfWidth, 45);
    box->setFill(platform::Colour{0, 0, 0, 255});
    box->setAlpha(0.5);
    textureText_ = overlayText(group_, centerX);
    textureText_->setY(top + textureText_->contentHeight() / 2 + 2);
    fpsText_ = overlayText(group_, centerX);
    fpsText_->setY(top + 23);
    memoryText_ = overlayText(group_, centerX);
    memoryText_->setY(top + 36);

    // The module keeps frameListener_, so a strong capture here would form a cycle.
    // shared_from_this also needs the module to be owned by a shared pointer, as load arranges.
    const std::weak_ptr<GVDebug> weak = std::static_pointer_cast<GVDebug>(shared_from_this());
    frameListener_ = makeFunction([weak](const Args&) {
        if (auto self = weak.lock()) self->onFrame();
        return Value();
    });
    runtime.events().addEventListener("enterFrame", frameListener_);

    // Above everything shown so far, once the scene of the moment has been built.
    auto raise = makeFunction([weak](const Args&) {
        auto self = weak.lock();
        if (!self) return Value();
        platform::display::stageGroup()->insert(self->group_);
        self->group_->toFront();
        return Value();
    });
    if (auto timer = global<GVTimer>("GVTimer")) {
        timer->performWithDelay(200, raise, 1);
    } else {
        runtime.timers().performWithDelay(200, raise, 1);
    }
}

void GVDebug::onFrame() {
    const double now = platform::Runtime::current().getTimer();
    const double elapsed = now - previous_;
    previous_ = now;
    // Times are in milliseconds: a frame of 16.7 ms gives floor(59.88) = 59. Two frames at the
    // same time give 0 instead of a division by zero.
    const double fps = elapsed > 0 ? std::floor(1000 / elapsed) : 0;
    samples_[static_cast<std::size_t>(next_)] = fps;
    // samples_ is a ring: after slot 29 the oldest value is overwritten. stored_ stops at 30 and
    // keeps the loop below off slots not yet written, whose 0 would win the minimum.
    next_ = (next_ + 1) % kSamples;
    stored_ = std::min(stored_ + 1, kSamples);
    double minimum = 10000;
    for (int i = 0; i < stored_; ++i)
        minimum = std::min(minimum, samples_[static_cast<std::size_t>(i)]);

    // frames_ starts at 0, so the first frame already replaces the "0" placeholders. Reclaiming
    // comes before both memory figures are read.
    if (frames_ % 5 == 0) {
        platform::MemoryUsage::reclaim();
        fpsText_->setText("FPS: " + formatNumber(fps) + " (min: " + formatNumber(minimum) + ")");
        const double bytes = static_cast<double>(platform::MemoryUsage::textureBytes());
        // Rounds up to hundredths of a million bytes: 1234567 gives 123.4567, then 124, then 1.24.
        textureText_->setText("Tex: " + formatNumber(std::ceil(bytes * 0.0001) * 0.01) + " mb");
        char memory[64];
        // Shown in units of 1024 bytes with six significant digits: 1234567 bytes print as
        // 1205.63.
        std::snprintf(memory, sizeof memory, "%g",
                      static_cast<double>(platform::MemoryUsage::heapBytesInUse()) / 1024.0);
        memoryText_->setText(std::string("Mem: ") + memory);
    }
    ++frames_;
}

}  // namespace gv
