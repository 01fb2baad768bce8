/*
 * Fits the content area into the output, draws the two layers through that mapping and steps the
 * playing sprites. Content settings and output size arrive separately, and a change to either
 * recomputes the letterbox from the latest of both. Drawing measures the renderer itself instead
 * of using the stored metrics. Sprites are held weakly and stepped by a frame callback that is
 * removed with the stage.
 */
#include "platform/display/Stage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DrawContext.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

ContentSettings ContentSettings::fromTable(const gv::TablePtr& content) {
    ContentSettings settings;
    if (!content) return settings;
    // The defaults are crossed because the input is in portrait terms. 320 x 480 becomes 480 x
    // 320; a lone width of 400 pairs with 480 and gives 480 x 400.
    const double w = content->numberOr("width", settings.height);
    const double h = content->numberOr("height", settings.width);
    settings.width = std::max(w, h);
    settings.height = std::min(w, h);
    settings.bgWidth = content->numberOr("bgWidth", settings.bgWidth);
    settings.bgHeight = content->numberOr("bgHeight", settings.bgHeight);
    if (const auto suffixes = content->table("imageSuffix")) {
        // A given table replaces the default variants, even when it is empty.
        settings.imageSuffixes.clear();
        for (const auto& [key, value] : suffixes->entries()) {
            const auto name = key.toString();
            const auto from = value.toNumber();
            if (!name || !from || *from <= 0) continue;
            // A variant meant from scale s is drawn at twice the base resolution or more.
            settings.imageSuffixes.push_back({*name, *from, std::max(2.0, std::round(*from))});
        }
    }
    return settings;
}

DisplayMetrics DisplayMetrics::letterbox(int pixelWidth, int pixelHeight, double contentWidth,
                                         double contentHeight) {
    DisplayMetrics m;
    // At least one pixel, so an output of size 0 cannot make the scale 0, by which the lines below
    // divide.
    m.pixelWidth = std::max(1, pixelWidth);
    m.pixelHeight = std::max(1, pixelHeight);
    m.contentWidth = contentWidth;
    m.contentHeight = contentHeight;
    // The smaller ratio fits the whole area. For 480 x 320 in 1136 x 640 the scale is min(2.37, 2)
    // = 2, each side margin is 88 pixels, the screen origin's x is -44 and the visible width is
    // 568 units.
    m.pixelScale = std::min(m.pixelWidth / contentWidth, m.pixelHeight / contentHeight);
    m.offsetX = (m.pixelWidth - contentWidth * m.pixelScale) / 2;
    m.offsetY = (m.pixelHeight - contentHeight * m.pixelScale) / 2;
    m.screenOriginX = -m.offsetX / m.pixelScale;
    m.screenOriginY = -m.offsetY / m.pixelScale;
    m.actualContentWidth = m.pixelWidth / m.pixelScale;
    m.actualContentHeight = m.pixelHeight / m.pixelScale;
    return m;
}

Affine DisplayMetrics::contentToPixels() const {
    return Affine{pixelScale, 0, 0, pixelScale, offsetX, offsetY};
}

// The inverse of contentToPixels; pixels in the margins come out negative or beyond the content
// size.
Point DisplayMetrics::pixelToContent(double px, double py) const {
    return Point{(px - offsetX) / pixelScale, (py - offsetY) / pixelScale};
}

Stage::Stage(Runtime& runtime)
    : runtime_(runtime),
      root_(Group::create()),
      nativeLayer_(Group::create()),
      touches_(std::make_unique<TouchInput>(runtime, root_, nativeLayer_)) {
    configure(ContentSettings{});
    spriteStep_ = runtime_.addFrameStep(FramePhase::Tweens, [this] { updateSprites(); });
}

Stage::~Stage() {
    // The callback captures this, so it must not outlive the stage.
    runtime_.removeFrameStep(spriteStep_);
}

void Stage::configure(const ContentSettings& settings) {
    settings_ = settings;
    // A content size that the library set keeps standing.
    if (!reportedReplaced_) {
        reportedWidth_ = settings.width;
        reportedHeight_ = settings.height;
    }
    runtime_.service<ImageFiles>().setSuffixes(settings.imageSuffixes);
    metrics_ = DisplayMetrics::letterbox(metrics_.pixelWidth, metrics_.pixelHeight, settings.width,
                                         settings.height);
}

void Stage::setOutputSize(int pixelWidth, int pixelHeight) {
    metrics_ =
        DisplayMetrics::letterbox(pixelWidth, pixelHeight, settings_.width, settings_.height);
}

void Stage::setReportedContentSize(double width, double height) {
    // From here on configure leaves the reported size alone. The letterbox still follows the
    // settings, so this changes what is reported, not how the stage is scaled.
    reportedReplaced_ = true;
    reportedWidth_ = width;
    reportedHeight_ = height;
}

void Stage::draw(Renderer& renderer) const {
    // Clamped before the cast, because converting an out-of-range double to an integer type is
    // undefined.
    auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); };
    renderer.beginFrame(channel(background_.r), channel(background_.g), channel(background_.b));
    // The renderer's output is the truth: the window may have been resized since.
    const DisplayMetrics m = DisplayMetrics::letterbox(renderer.width(), renderer.height(),
                                                       settings_.width, settings_.height);
    DrawContext context(renderer, m.pixelScale);
    root_->draw(context, m.contentToPixels(), 1.0);
    nativeLayer_->draw(context, m.contentToPixels(), 1.0);
    renderer.flush();
}

void Stage::animate(const std::shared_ptr<Sprite>& sprite) {
    for (const auto& s : sprites_) {
        // A sprite paused and played again before the list is cleaned would otherwise be listed
        // twice.
        if (s.lock() == sprite) return;
    }
    sprites_.push_back(sprite);
}

void Stage::updateSprites() {
    const double now = runtime_.getTimer();
    // Updates send events whose listeners may start other sprites and so grow sprites_, which
    // could invalidate the iteration. Sprites added meanwhile get their first update in the next
    // step.
    const auto snapshot = sprites_;
    for (const auto& weak : snapshot) {
        if (auto sprite = weak.lock()) sprite->update(now);
    }
    // Runs after the updates, so a sprite restarted by its own "ended" listener stays listed.
    std::erase_if(sprites_, [](const auto& weak) {
        auto sprite = weak.lock();
        return !sprite || !sprite->isPlaying() || sprite->isRemoved();
    });
}

}  // namespace platform
