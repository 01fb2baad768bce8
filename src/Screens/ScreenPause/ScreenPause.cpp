#include "Screens/ScreenPause/ScreenPause.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/Style.hpp"
#include "gvkit/GVBackKeyListeners.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenPause";

void notify(std::string_view name) {
    if (const auto bus = gv::global<gv::GVNotification>("GVNotification")) {
        bus->notify(gv::Value(name));
    }
}

void hideOverlay(const char* effect, double time) {
    platform::SceneOptions options;
    options.effect = effect;
    options.time = time;
    platform::Runtime::current().service<platform::SceneManager>().hideOverlay(options);
}

// A listener that reports every touch and tap as handled.
void swallowTouches(platform::DisplayObject& object) {
    const auto swallow = gv::makeFunction([](const gv::Args&) { return gv::Value(true); });
    object.setHitTestable(true);
    object.addEventListener("touch", swallow);
    object.addEventListener("tap", swallow);
}

}  // namespace

ScreenPause::ScreenPause() {
    keyListener_ = gv::makeFunction([this](const gv::Args& args) {
        return backKey(gv::arg(args, 0).toTable()) ? gv::Value(true) : gv::Value();
    });
}

ScreenPause::~ScreenPause() {
    if (platform::Runtime::currentOrNull()) listenToBackKey(false);
}

gv::FunctionPtr ScreenPause::procedure(void (ScreenPause::*operation)()) {
    const std::weak_ptr<gv::Object> weak = weak_from_this();
    return gv::makeProcedure([weak, this, operation](const gv::Args&) {
        if (const auto alive = weak.lock()) (this->*operation)();
    });
}

void ScreenPause::sceneEvent(const gv::TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "show" && event->stringOr("phase", "") == "did") {
        listenToBackKey(true);
    } else if (name == "hide" || name == "destroy") {
        listenToBackKey(false);
    }
    if (name == "destroy") {
        touchSwallower_.reset();
        resume_.reset();
        restart_.reset();
        exit_.reset();
    }
}

void ScreenPause::create() {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    const auto style = platform::requireAs<Style>(std::string(screensPath) + "Style");
    gv::check(util && style, kModule, "create", "GVUtil and Style must be available");
    const auto [sheet, info] =
        util->newImageSheet(gv::Value(std::string(gameResourcesFolder) + "Pause-sheet.png"),
                            gv::Value(std::string(gameResourcesPath) + "Pause-sheet"));
    const auto screen = game::screen();
    const double centerX = screen.centerX;
    const double centerY = screen.centerY;
    const double top = screen.top;

    // Nothing of the round can be seen or touched through the backdrop.
    auto backdrop =
        platform::display::newRect(view(), screen.left, top, screen.width, screen.height);
    backdrop->setFill(platform::Colour{0, 0, 0, 255});
    swallowTouches(*backdrop);

    const auto titleFrame = gv::GVUtil::frameIndexesFromImageSheetByName(info, "pause_title");
    auto title = platform::display::newImageRect(
        view(), sheet, static_cast<std::size_t>(titleFrame->at(1).asNumber()), 268, 92);
    title->setPosition(centerX, top + 46);

    const auto button = [&](const char* id, const char* frame, double dy,
                            void (ScreenPause::*release)()) {
        return style->addButton(view(), gv::Table::of({
                                            {"id", id},
                                            {"imageSheet", sheet},
                                            {"sheetInfo", info},
                                            {"defaultImage", frame},
                                            {"overImage", std::string(frame) + "_down"},
                                            {"x", centerX},
                                            {"y", centerY + dy},
                                            {"onRelease", procedure(release)},
                                        }));
    };
    resume_ = button("btResume", "button_resume", -55, &ScreenPause::resumeButtonEvent);
    restart_ = button("btRestart", "button_restart", 10, &ScreenPause::restartButtonEvent);
    exit_ = button("btBack", "button_exit", 75, &ScreenPause::backButtonEvent);
}

void ScreenPause::listenToBackKey(bool on) {
    if (on == listening_) return;
    listening_ = on;
    auto& events = platform::Runtime::current().events();
    if (on) {
        events.addEventListener("key", gv::Value(keyListener_));
    } else {
        events.removeEventListener("key", gv::Value(keyListener_));
    }
}

void ScreenPause::resumeButtonEvent() {
    game::playSound(kButtonSound1);
    disableUI();
    notify(resumeNotification);
    hideOverlay("crossFade", kResumeCrossFade);
}

void ScreenPause::restartButtonEvent() {
    game::playSound(kButtonSound1);
    notify(restartNotification);
    hideOverlay("fade", kHideFade);
    disableUI();
}

void ScreenPause::backButtonEvent() {
    game::playSound(kButtonSound1);
    // The play scene leaves for the home scene and takes the overlay with it.
    notify(exitGameNotification);
    disableUI();
}

bool ScreenPause::backKey(const gv::TablePtr& event) {
    if (!gv::GVBackKeyListeners::isBackKeyRelease(event)) return false;
    notify(resumeNotification);
    hideOverlay("fade", kHideFade);
    return true;
}

void ScreenPause::disableUI() {
    // The overlay may already have gone with the play scene.
    if (touchSwallower_ || !view()) return;
    const auto size = view()->contentBounds();
    touchSwallower_ = platform::display::newRect(view(), 0, 0, size.width(), size.height());
    touchSwallower_->setFill(platform::Colour{255, 255, 255, 0});
    swallowTouches(*touchSwallower_);
}

}  // namespace zorvane
