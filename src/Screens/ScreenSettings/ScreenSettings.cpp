/*
 * Builds the settings overlay on "create" and turns each release of a switch into a change in the
 * module behind it. The sound manager and the notification module own the states: a switch method
 * reads the state there, stores the opposite and only then sets the picture of the switch. Both
 * modules may be absent; their switches then show off and do nothing. All display members are null
 * before "create" and after "destroy", which the switch methods allow for.
 */
#include "Screens/ScreenSettings/ScreenSettings.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/SceneSheet.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVAudio.hpp"
#include "gvkit/GVLocalNotifications.hpp"
#include "main.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenSettings";

// Null when the module is not registered, so both callers test it.
std::shared_ptr<gv::GVLocalNotifications> notifications() {
    return gv::global<gv::GVLocalNotifications>("GVLocalNotifications");
}

}  // namespace

// Hides the overlay directly and without the button sound, unlike backButtonEvent. The function
// captures nothing, so it does not depend on the overlay being alive.
ScreenSettings::ScreenSettings()
    : backKey_([] { navigation::hideOverlay("fade", kHideFade); }) {}

void ScreenSettings::sceneEvent(const gv::TablePtr& event) {
    // Comes first, so the back key handler sees every event, not only the two handled below.
    backKey_.followScene(event);
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "destroy") {
        // Drops the references only; a switch method that runs later still changes its module but
        // skips the picture.
        background_.reset();
        music_.reset();
        effects_.reset();
        notification_.reset();
        back_.reset();
        credits_.reset();
    }
}

void ScreenSettings::create() {
    const std::string folder(optionsResourcesFolder);
    const SceneSheet scene =
        SceneSheet::load(kModule, folder + "Options-sheet.png",
                         gv::Value(std::string(optionsResourcesPath) + "Options-sheet"));
    const auto& style = scene.style;
    const auto& sheet = scene.sheet;
    const auto& info = scene.info;
    const auto screen = game::screen();

    // Nothing beneath the overlay reacts while it is shown.
    background_ = navigation::addBackdrop(view(), folder + "optionsbg.jpg");
    // Without the image the overlay is built all the same. Placed by its centre in fixed content
    // coordinates, the panel covers 0 to 342 across and 15 to 273 down.
    if (auto panel = platform::display::newImageRect(view(), folder + "options.png", 342, 258)) {
        panel->setPosition(171, 144);
    }

    // The parent is a parameter because the back button belongs to the view, while the credits
    // button belongs to the centred group.
    const auto button = [&](const platform::GroupPtr& parent, const char* id,
                            const char* defaultImage, const char* overImage, double x, double y,
                            gv::FunctionPtr release) {
        return style->addButton(parent, gv::Table::of({
                                            {"id", id},
                                            {"imageSheet", sheet},
                                            {"sheetInfo", info},
                                            {"defaultImage", defaultImage},
                                            {"overImage", overImage},
                                            {"label", ""},
                                            {"x", x},
                                            {"y", y},
                                            {"onRelease", release},
                                        }));
    };
    // Built at 0, 0 and moved afterwards, since its width is only known once it exists.
    back_ = button(view(), "btBack", "button_back_up", "button_back_down", 0, 0,
                   sceneProcedure(*this, &ScreenSettings::backButtonEvent));
    // Half the width puts the left edge on the edge of the screen: a button 60 wide gets its
    // centre 30 to the right of it.
    back_->setPosition(screen.left + back_->width() / 2, screen.bottom - 30);

    // The switches and the credits button, around the screen centre.
    auto controls = platform::display::newGroup(view());
    // From here on, positions inside the group are offsets from the screen centre; the credits
    // button at 85, 130 is 85 to the right and 130 below.
    controls->setPosition(screen.centerX, screen.centerY);
    // A switch is placed by the middle of its left edge; the off-button shows "button_off" at
    // rest and the on-button "button_on", each the other while pressed.
    const auto toggle = [&](const char* id, bool isOn, double left, double middle,
                            void (ScreenSettings::*release)()) {
        // Both halves of a switch share one procedure. It needs no direction, because the switch
        // methods negate the stored state.
        const auto onRelease = sceneProcedure(*this, release);
        // The suffix keeps the ids apart: "btMusic" gives "btMusicOn" and "btMusicOff".
        const auto look = [&](const char* suffix, const char* rest, const char* pressed) {
            return gv::Table::of({{"id", std::string(id) + suffix},
                                  {"imageSheet", sheet},
                                  {"sheetInfo", info},
                                  {"defaultImage", rest},
                                  {"overImage", pressed},
                                  {"x", 0},
                                  {"y", 0},
                                  {"onRelease", onRelease}});
        };
        auto made = style->addToggleButton(
            controls, gv::Table::of({{"onButton", look("On", "button_on", "button_off")},
                                     {"offButton", look("Off", "button_off", "button_on")},
                                     {"isOn", isOn}}));
        // The width of the on-button stands for the whole switch. With a left edge at -80 and a
        // button 60 wide, the switch is put at x -50.
        made->setPosition(left + made->onButton()->width() / 2, middle);
        return made;
    };
    // Looked up once for the first two switches; a null module makes the condition false, so the
    // switch starts as off.
    const auto sounds = game::audio();
    const auto reminders = notifications();
    music_ = toggle("btMusic", sounds && sounds->getEnableBgm(), -80, -105,
                    &ScreenSettings::musicSwitchEvent);
    effects_ = toggle("btEffects", sounds && sounds->getEnableSfx(), -20, -50,
                      &ScreenSettings::effectsSwitchEvent);
    notification_ = toggle("btNotification", reminders && reminders->getEnableLocalNotifications(),
                           25, 10, &ScreenSettings::notificationSwitchEvent);
    credits_ = button(controls, "btCredits", "button_credits", "button_credits_down", 85, 130,
                      sceneProcedure(*this, &ScreenSettings::creditsButtonEvent));
}

void ScreenSettings::backButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::hideOverlay("fade", kHideFade);
}

// Hands on the handler's answer, so the caller learns whether the event was used.
bool ScreenSettings::backKey(const gv::TablePtr& event) {
    return backKey_.handle(event);
}

void ScreenSettings::musicSwitchEvent() {
    const auto sounds = game::audio();
    if (!sounds) return;
    // Derived from the sound manager and not from the picture of the switch, so the two cannot
    // drift apart over several taps.
    const bool on = !sounds->getEnableBgm();
    // Turning the music off stops every music title that plays.
    sounds->setEnableBgm(on);
    game::playSound(kButtonSound1);
    // The switch does not flip by itself on release; this line brings its picture in step with the
    // stored state.
    if (music_) music_->setIsOn(on);
    // With the music now off, nothing plays.
    game::playSound(kBGMMenu);
}

void ScreenSettings::effectsSwitchEvent() {
    const auto sounds = game::audio();
    if (!sounds) return;
    const bool on = !sounds->getEnableSfx();
    // Has to precede the sound below, which is played under the new setting.
    sounds->setEnableSfx(on);
    // Heard only when the effects are now on.
    game::playSound(kButtonSound1);
    if (effects_) effects_->setIsOn(on);
}

void ScreenSettings::notificationSwitchEvent() {
    const auto reminders = notifications();
    if (!reminders) return;
    const bool on = !reminders->getEnableLocalNotifications();
    // Stored in the settings; turning it off cancels every scheduled notification.
    reminders->setEnableLocalNotifications(on);
    game::playSound(kButtonSound1);
    // The reminder is scheduled only after the module has been enabled, since registerIfEnabled
    // depends on that state. Switching off removes the scheduled notifications as well, so none
    // arrives later.
    if (on) {
        reminders->registerIfEnabled(gv::Value(Main::kReminder), Main::kReminderDelaySeconds, 0, 0);
    } else {
        reminders->unregisterAll();
    }
    if (notification_) notification_->setIsOn(on);
}

void ScreenSettings::creditsButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::logEvent("ScreenCredits");
    // Takes this overlay's place.
    navigation::showOverlay(creditsScreenScriptFile);
}

}  // namespace zorvane
