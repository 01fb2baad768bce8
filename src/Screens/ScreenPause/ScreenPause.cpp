/*
 * Builds the pause overlay's contents when the scene is created, and turns each way out of it into
 * a notification. Resume, restart and the back key notify and then ask navigation to hide the
 * overlay, while exit only notifies and leaves the closing to the receiver. The destroy event
 * drops the handles so that a later create starts fresh. The blocker handle doubles as the flag
 * that the buttons have already been shut off.
 */
#include "Screens/ScreenPause/ScreenPause.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/SceneSheet.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/display/Display.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenPause";

}  // namespace

ScreenPause::ScreenPause()
    : backKey_([] {
          // The back key sends the same notification as the resume button, but without the click
          // sound or the touch blocker, and with a plain fade instead of the cross-fade.
          game::notify(resumeNotification);
          navigation::hideOverlay("fade", kHideFade);
      }) {}

void ScreenPause::sceneEvent(const gv::TablePtr& event) {
    // Every scene event goes to the handler before the name is looked at, because it also has to
    // follow events that the branches below ignore.
    backKey_.followScene(event);
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "destroy") {
        // disableUI takes a non-null handle to mean that the view is already blocked, so a handle
        // kept from a destroyed view would leave the buttons of the next one unblocked.
        touchSwallower_.reset();
        resume_.reset();
        restart_.reset();
        exit_.reset();
    }
}

void ScreenPause::create() {
    const SceneSheet scene =
        SceneSheet::load(kModule, std::string(gameResourcesFolder) + "Pause-sheet.png",
                         gv::Value(std::string(gameResourcesPath) + "Pause-sheet"));
    const auto& style = scene.style;
    const auto& sheet = scene.sheet;
    const auto& info = scene.info;
    const auto screen = game::screen();
    const double centerX = screen.centerX;
    const double centerY = screen.centerY;
    const double top = screen.top;

    // Nothing of the round can be seen or touched through the backdrop.
    auto backdrop =
        platform::display::newRect(view(), screen.left, top, screen.width, screen.height);
    backdrop->setFill(platform::Colour{0, 0, 0, 255});
    navigation::swallowTouches(*backdrop);

    const auto titleFrame = gv::GVUtil::frameIndexesFromImageSheetByName(info, "pause_title");
    // The lookup returns a list of frame indexes counted from 1, of which the first is used.
    auto title = platform::display::newImageRect(
        view(), sheet, static_cast<std::size_t>(titleFrame->at(1).asNumber()), 268, 92);
    title->setPosition(centerX, top + 46);

    // The three buttons differ only in id, frame, offset from the screen centre and handler. The
    // pressed image is derived from the frame name, so "button_resume" needs a
    // "button_resume_down" in the same sheet. The offsets -55, 10 and 75 keep the buttons 65
    // apart.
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
                                            {"onRelease", sceneProcedure(*this, release)},
                                        }));
    };
    resume_ = button("btResume", "button_resume", -55, &ScreenPause::resumeButtonEvent);
    restart_ = button("btRestart", "button_restart", 10, &ScreenPause::restartButtonEvent);
    exit_ = button("btBack", "button_exit", 75, &ScreenPause::backButtonEvent);
}

void ScreenPause::resumeButtonEvent() {
    game::playSound(kButtonSound1);
    disableUI();
    game::notify(resumeNotification);
    navigation::hideOverlay("crossFade", kResumeCrossFade);
}

void ScreenPause::restartButtonEvent() {
    game::playSound(kButtonSound1);
    game::notify(restartNotification);
    navigation::hideOverlay("fade", kHideFade);
    disableUI();
}

void ScreenPause::backButtonEvent() {
    game::playSound(kButtonSound1);
    // The play scene leaves for the home scene and takes the overlay with it.
    game::notify(exitGameNotification);
    disableUI();
}

bool ScreenPause::backKey(const gv::TablePtr& event) {
    return backKey_.handle(event);
}

void ScreenPause::disableUI() {
    // The overlay may already have gone with the play scene.
    if (touchSwallower_ || !view()) return;
    // The blocker is measured from what the view holds at this moment and is added after the
    // buttons, so it lies over them.
    const auto size = view()->contentBounds();
    touchSwallower_ = platform::display::newRect(view(), 0, 0, size.width(), size.height());
    touchSwallower_->setFill(platform::Colour{255, 255, 255, 0});
    navigation::swallowTouches(*touchSwallower_);
}

}  // namespace zorvane
