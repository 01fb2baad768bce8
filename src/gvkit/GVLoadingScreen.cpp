/*
 * Covers a scene change with a picture and a bar that fills over a set time. gotoSceneWithLoading
 * stores the target, build puts up the overlay and starts two tweens, and the end of the fill
 * tween calls finish, which opens the stored target and removes the overlay. A non-null overlay_
 * marks a loading screen under way, and target_ can be replaced until finish reads it. On
 * platforms other than iOS and Android the overlay is skipped.
 */
#include "gvkit/GVLoadingScreen.hpp"

#include "gvkit/GVDevices.hpp"
#include "gvkit/GVTransition.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/scene/SceneManager.hpp"

namespace gv {

// Two messages are listed twice and so take two of the fifteen places each. The draw in build has
// the count 15 written out, so it must change together with this list.
const std::array<const char*, 15> GVLoadingScreen::kMessages = {
    "Generating assets of the secret enemy.",
    "We love cats!",
    "Loading time, loading time everywhere!",
    "Searching for Llamas...",
    "Animating animations.",
    "1, 2, 3, sound testing...",
    "Trying to understand the game's code.",
    "Coming up with new loading messages.",
    "Tell me more about yourself.",
    "Coming up with new loading messages.",
    "Tell me more about yourself.",
    "Waking up the characters.",
    "Making magic happen.",
    "Finishing a snack.",
    "Counting the digits of pi.",
};

namespace {

// Starts a tracked tween through the library's tween wrapper, or the platform's engine without it.
void tween(const std::shared_ptr<platform::Animatable>& target, platform::TweenParams params) {
    // The global is looked up for each tween, so the wrapper is used as soon as it is published.
    if (auto transition = global<GVTransition>("GVTransition")) {
        transition->to(target, std::move(params), true);
    } else {
        platform::Runtime::current().service<platform::TweenService>().to(target,
                                                                          std::move(params));
    }
}

}  // namespace

GVLoadingScreen::LaunchImage GVLoadingScreen::launchImageFor(bool landscape, bool android,
                                                             bool iPad, double screenWidth,
                                                             double screenHeight,
                                                             bool doubleScale) {
    // Android is tested before iPad, so its rows win if both flags are set. A rotation of -90
    // turns an upright picture on its side: 320 by 480 then covers 480 by 320.
    if (landscape) {
        if (android) return {{"Default.png"}, 320, 480, -90};
        if (iPad) {
            return {{doubleScale ? "Default-Landscape@2x~ipad.png" : "Default-Landscape~ipad.png"},
                    480,
                    360,
                    0};
        }
        // This is an exact match: any other width takes the 480-high picture below.
        if (screenWidth == 568) return {{"Default-568h@2x.png"}, 320, 568, -90};
        return {{doubleScale ? "Default@2x~iphone.png" : "Default~iphone.png"}, 320, 480, -90};
    }
    if (android) return {{"Default.png", "Default~iphone.png"}, 320, 480, 0};
    if (iPad) {
        if (doubleScale) {
            return {
                {"Default-Portrait@2x~ipad.png", "Default@2x~ipad.png", "Default@2x~iphone.png"},
                360,
                480,
                0};
        }
        return {
            {"Default-Portrait~ipad.png", "Default~ipad.png", "Default~iphone.png"}, 360, 480, 0};
    }
    if (screenHeight == 568) return {{"Default-568h@2x.png", "Default@2x~iphone.png"}, 320, 568, 0};
    return {{doubleScale ? "Default@2x~iphone.png" : "Default~iphone.png"}, 320, 480, 0};
}

void GVLoadingScreen::gotoSceneWithLoading(const std::string& scene, const TablePtr& options) {
    auto& scenes = platform::Runtime::current().service<platform::SceneManager>();
    if (!GVDevices::has("ios") && !GVDevices::has("android")) {
        scenes.gotoScene(scene);
        return;
    }
    // Stored before the overlay test, so that a call during loading still redirects the bar. Such
    // a call's options are ignored, and its scene is not preloaded here.
    target_ = scene;
    if (overlay_) return;  // the bar under way opens the latest target
    build(options ? options : Table::make());
    scenes.loadScene(target_);
}

void GVLoadingScreen::build(const TablePtr& options) {
    auto& runtime = platform::Runtime::current();
    const auto& metrics = runtime.service<platform::Stage>().metrics();
    const double centerX = globalNumber("centerX", metrics.contentCenterX());
    const double centerY = globalNumber("centerY", metrics.contentCenterY());
    const double screenWidth = globalNumber("screenWidth", metrics.actualContentWidth);
    const double screenHeight = globalNumber("screenHeight", metrics.actualContentHeight);

    overlay_ = platform::display::newGroup();
    overlay_->toFront();

    // The launch picture: the first file of its row that exists.
    const auto image = launchImageFor(screenWidth > screenHeight, GVDevices::has("android"),
                                      GVDevices::has("iPad"), screenWidth, screenHeight,
                                      1.0 / metrics.pixelScale <= 0.5);
    auto& folders = runtime.service<platform::Folders>();
    for (const auto& file : image.files) {
        if (!platform::Files::exists(folders.pathForFile(file))) continue;
        if (auto picture =
                platform::display::newImageRect(overlay_, file, image.width, image.height)) {
            picture->setPosition(centerX, centerY);
            picture->setRotation(image.rotation);
        }
        // The trial ends at the first existing file, even if no picture could be made from it. If
        // no file exists, the bar appears without a picture.
        break;
    }

    // The bar: frame, track, fill and message, centred on (barX, barY).
    const double barX = options->numberOr("barX", centerX);
    const double barY = options->numberOr("barY", centerY + 100);
    auto bar = platform::display::newGroup(overlay_);
    auto frame = platform::display::newRoundedRect(bar, 0, 0, 204, 20, 8);
    frame->setFill(platform::Colour::grey(220));
    frame->setPosition(barX, barY);
    auto track = platform::display::newRoundedRect(bar, 0, 0, 200, 15, 8);
    track->setAlpha(0.7);
    track->setPosition(barX, barY);
    auto fill = platform::display::newRoundedRect(bar, 0, 0, 10, 15, 8);
    fill->setFill(platform::Colour::grey(220));
    fill->setPosition(barX - 98, barY);
    platform::TextOptions text;
    text.text = kMessages[static_cast<std::size_t>(runtime.random().integer(1, 15) - 1)];
    text.fontSize = 11;
    if (const auto font = options->string("textFont")) text.font = *font;
    auto message = platform::display::newText(bar, text);
    message->setFillColour(75, 75, 75, 255);
    message->setPosition(barX, barY);

    // Just the bar fades in; the picture lies directly in the overlay and shows at once.
    bar->setAlpha(0);
    platform::TweenParams fadeIn;
    fadeIn.properties = {{"alpha", 1}};
    fadeIn.time = 250;
    tween(bar, fadeIn);

    platform::TweenParams grow;
    // Width and x are tweened together because the fill is placed by its centre: it starts 10 wide
    // at barX - 98, spanning barX - 103 to barX - 93, and ends spanning barX - 100 to barX + 100.
    grow.properties = {{"width", 200}, {"x", barX}};
    grow.time = options->numberOr("loadTime", kDefaultLoadTime);
    // The weak pointer keeps a pending tween from prolonging the module's life; if the module is
    // gone, nothing happens. shared_from_this needs the module to be held by a shared_ptr.
    grow.onComplete = [weak = std::weak_ptr<GVLoadingScreen>(
                           std::static_pointer_cast<GVLoadingScreen>(shared_from_this()))] {
        if (auto self = weak.lock()) self->finish();
    };
    tween(fill, grow);
}

void GVLoadingScreen::finish() {
    // No test is made here of whether the preload has ended; the end of the fill tween alone leads
    // here.
    platform::Runtime::current().service<platform::SceneManager>().gotoScene(target_);
    if (overlay_) overlay_->removeSelf();
    // An empty overlay_ lets the next call build a new loading screen.
    overlay_.reset();
}

}  // namespace gv
