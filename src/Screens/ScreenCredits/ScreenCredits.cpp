#include "Screens/ScreenCredits/ScreenCredits.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/Style.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

namespace {
constexpr const char* kModule = "ScreenCredits";
}  // namespace

ScreenCredits::ScreenCredits() : backKey_([] { navigation::hideOverlay("fade", kHideFade); }) {}

void ScreenCredits::sceneEvent(const gv::TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "show" && event->stringOr("phase", "") == "did") {
        backKey_.listen(true);
    } else if (name == "hide" || name == "destroy") {
        backKey_.listen(false);
    }
    if (name == "destroy") {
        background_.reset();
        back_.reset();
    }
}

void ScreenCredits::create() {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    const auto style = platform::requireAs<Style>(std::string(screensPath) + "Style");
    gv::check(util && style, kModule, "create", "GVUtil and Style must be available");
    const std::string folder(creditsScreenResourcesFolder);
    const auto [sheet, info] =
        util->newImageSheet(gv::Value(folder + "Credits-sheet.png"),
                            gv::Value(std::string(creditsScreenResourcesPath) + "Credits-sheet"));
    const auto screen = game::screen();

    if (auto background = gv::GVUtil::bgImageFromImageName(folder + "credits.jpg")) {
        view()->insert(background);
        navigation::swallowTouches(*background);
        background_ = background;
    }
    const std::weak_ptr<gv::Object> weak = weak_from_this();
    back_ =
        style->addButton(view(), gv::Table::of({
                                     {"id", "btBack"},
                                     {"imageSheet", sheet},
                                     {"sheetInfo", info},
                                     {"defaultImage", "button_back_up"},
                                     {"overImage", "button_back_down"},
                                     {"label", ""},
                                     {"x", screen.left + 30},
                                     {"y", screen.bottom - 30},
                                     {"onRelease", gv::makeProcedure([weak, this](const gv::Args&) {
                                          if (const auto alive = weak.lock()) backButtonEvent();
                                      })},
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
