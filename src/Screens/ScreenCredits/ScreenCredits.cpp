/*
 * Builds and runs the credits overlay from the scene's events: "create" fills the view, "destroy"
 * lets go of it, and all events pass through the back key handler. There are two ways out: the
 * button swaps in the settings overlay, while the back key only hides this one with a fade.
 */
#include "Screens/ScreenCredits/ScreenCredits.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/SceneSheet.hpp"
#include "Screens/ScreenGame/GameServices.hpp"

namespace zorvane {

namespace {
constexpr const char* kModule = "ScreenCredits";
}  // namespace

ScreenCredits::ScreenCredits() : backKey_([] { navigation::hideOverlay("fade", kHideFade); }) {}

void ScreenCredits::sceneEvent(const gv::TablePtr& event) {
    // Runs for every event and before the content is dropped, so "destroy" also ends the key
    // listening.
    backKey_.followScene(event);
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "destroy") {
        background_.reset();
        back_.reset();
    }
}

void ScreenCredits::create() {
    const std::string folder(creditsScreenResourcesFolder);
    const SceneSheet scene =
        SceneSheet::load(kModule, folder + "Credits-sheet.png",
                         gv::Value(std::string(creditsScreenResourcesPath) + "Credits-sheet"));
    const auto& style = scene.style;
    const auto& sheet = scene.sheet;
    const auto& info = scene.info;
    const auto screen = game::screen();

    // The backdrop goes in first because it takes all touches; the button, inserted after it, lies
    // above and stays reachable.
    background_ = navigation::addBackdrop(view(), folder + "credits.jpg");
    // sceneProcedure needs the scene to be owned by a shared pointer, so the button is made here
    // and not in the constructor.
    back_ = style->addButton(
        view(), gv::Table::of({
                    {"id", "btBack"},
                    {"imageSheet", sheet},
                    {"sheetInfo", info},
                    {"defaultImage", "button_back_up"},
                    {"overImage", "button_back_down"},
                    {"label", ""},
                    {"x", screen.left + 30},
                    {"y", screen.bottom - 30},
                    {"onRelease", sceneProcedure(*this, &ScreenCredits::backButtonEvent)},
                }));
}

void ScreenCredits::backButtonEvent() {
    game::playSound(kButtonSound1);
    // Takes this overlay's place.
    navigation::showOverlay(settingsScreenScriptFile);
}

bool ScreenCredits::backKey(const gv::TablePtr& event) {
    return backKey_.handle(event);
}

}  // namespace zorvane
