/*
 * Shows the home menu with a trembling light over a street picture, and switches music, back key
 * and frame updates on and off as the scene comes and goes. The create event builds the view, the
 * "will" phase of show silences old sounds, and the "did" phase starts the intro, the spotlight
 * and the back-key handling. Hiding undoes the listeners but not the music timer. The entered_
 * flag records whether the scene is in use, and the overlay events and the destructor rely on it.
 */
#include "Screens/ScreenHome/ScreenHome.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Advertising.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/SceneSheet.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVAudio.hpp"
#include "gvkit/GVFB.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/SystemServices.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenHome";
constexpr const char* kInterstitialScreen = "HomeScreen";

// Has three outcomes that callers tell apart: true, false, and nil when nothing is stored or the
// settings are absent. Only a stored true leads to the tutorial; nil counts like false when the
// interstitial is decided.
gv::Value firstPlay() {
    const auto settings = gv::global<gv::GVSettingsFile>("GVSettings");
    return settings ? settings->read(gv::Value("firstPlay")) : gv::Value();
}

// The application-wide back-key swallower of the entry module, on or off the key events.
void listenWithCaptureBackKey(bool on) {
    // The same global value is used for adding and removing, since a listener is found again by
    // its value. Without one there is nothing to switch.
    const gv::Value capture = gv::globals()->get("captureBackKey");
    if (capture.isNil()) return;
    auto& events = platform::Runtime::current().events();
    if (on) {
        events.addEventListener("key", capture);
    } else {
        events.removeEventListener("key", capture);
    }
}

// A control point within 10 units of (153, 96), whole numbers, x drawn before y.
platform::Point trembleAroundTheSpot() {
    const auto screen = game::screen();
    const double x = static_cast<double>(game::randomInteger(143, 163));
    const double y = static_cast<double>(game::randomInteger(86, 106));
    // The drawn numbers count from the corner of the visible area: with left at -20, x lies
    // between 123 and 143.
    return {x + screen.left, y + screen.top};
}

// The menu music of a visit is stale once a round has begun since: the play scene has its own.
bool aRoundHasBegun() {
    // Asked when the timer fires, not when it is set, so it sees where the player has got to by
    // then. Other scenes, such as the one before a round, do not count as a round.
    const std::string current =
        platform::Runtime::current().service<platform::SceneManager>().currentSceneName();
    return current == gameScreenScriptFile || current == gameOverScreenScriptFile;
}

}  // namespace

ScreenHome::ScreenHome()
    : frames_("enterFrame", gv::makeProcedure([this](const gv::Args&) {
                  // The lock keeps the scene alive for the length of the step. A frame that comes
                  // before create or after destroy finds no spotlight and does nothing.
                  if (const auto alive = weak_from_this().lock(); alive && spotlight_)
                      spotlight_->move();
              })) {
    if (const auto sounds = game::audio()) sounds->loadSoundGroup(gv::Value("general"));
    backKeys_ =
        platform::requireAs<gv::GVBackKeyListeners>(gv::libraryModulePath("GVBackKeyListeners"));
}

ScreenHome::~ScreenHome() {
    // A scene destroyed without its hide event may still have its back-key handler attached. Once
    // the runtime itself has gone, the handler is left alone.
    if (platform::Runtime::currentOrNull() && entered_) listenToBackKey(false);
}

void ScreenHome::sceneEvent(const gv::TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    const std::string phase = event->stringOr("phase", "");
    if (name == "create") {
        create();
    } else if (name == "show" && phase == "will") {
        willEnter();
    } else if (name == "show" && phase == "did") {
        entered();
    } else if (name == "hide" && phase == "will") {
        left();
    } else if (name == "overlayBegan") {
        // While an overlay is open, the back key must not trigger this scene's quit handler. The
        // spotlight's frame updates go on underneath.
        listenToBackKey(false);
    } else if (name == "overlayEnded") {
        // The flag decides, so an overlay that ends after the scene has begun to hide does not
        // attach the handler again.
        listenToBackKey(entered_);
    } else if (name == "destroy") {
        spotlight_.reset();
        spotlightGroup_.reset();
        play_.reset();
        options_.reset();
        share_.reset();
        moreGames_.reset();
    }
}

void ScreenHome::create() {
    const SceneSheet scene = SceneSheet::load(
        kModule, std::string(homeScreenResourcesFolder) + "home.png",
        gv::Value(gv::GVUtil::scaledImageSheet(std::string(homeScreenResourcesPath) + "home")));
    const auto& style = scene.style;
    const auto& sheet = scene.sheet;
    const auto& info = scene.info;
    const auto screen = game::screen();

    // The street, seen only through the light.
    spotlightGroup_ = platform::display::newGroup(view());
    // The background belongs to the masked group, while the buttons go straight into the view and
    // stay visible outside the light.
    auto background = gv::GVUtil::bgImageFromImageSheet(sheet, info, "mainmenubg");
    background->setPosition(screen.centerX, screen.centerY);
    spotlightGroup_->insert(background);
    spotlightGroup_->setMask(
        platform::display::newMask(std::string(homeScreenResourcesFolder) + "lightmask.png"));
    // The mask has to be placed before the first move, because the spotlight starts its first
    // segment wherever the mask is.
    spotlightGroup_->setMaskX(kFirstSpotlightCentre.x);
    spotlightGroup_->setMaskY(kFirstSpotlightCentre.y);
    spotlightGroup_->setMaskScaleX(kMaskScale);
    spotlightGroup_->setMaskScaleY(kMaskScale);
    // No pulling back is needed here: the drawn points span 20 units on each axis, so a mirrored
    // point lies at most 20 beyond them. A segment that ends at x 163 after a control point at 143
    // goes on through 183.
    spotlight_.emplace(spotlightGroup_, &trembleAroundTheSpot, false);

    // Each button is placed by its edges once its size is known.
    const auto button = [&](const char* id, const char* frame, void (ScreenHome::*release)()) {
        return style->addButton(view(), gv::Table::of({
                                            {"id", id},
                                            {"imageSheet", sheet},
                                            {"sheetInfo", info},
                                            {"defaultImage", std::string(frame) + "_up"},
                                            {"overImage", std::string(frame) + "_down"},
                                            {"label", ""},
                                            {"onRelease", sceneProcedure(*this, release)},
                                        }));
    };
    options_ = button("btSettings", "button_options", &ScreenHome::optionsButtonEvent);
    // Half the size turns the wanted edges into a centre. With right at 480 and a width of 60 the
    // centre is at 450, so the button touches the screen's edge; its top is 30 units above the
    // middle.
    options_->setPosition(screen.right - options_->width() / 2,
                          screen.centerY - 30 + options_->height() / 2);
    play_ = button("btPlay", "button_play", &ScreenHome::playButtonEvent);
    // The right edge is 60 units in from the screen's and the top 100 units above the bottom. With
    // right 480, bottom 320 and a size of 120 by 80, the centre is (360, 260).
    play_->setPosition(screen.right - 60 - play_->width() / 2,
                       screen.bottom - 100 + play_->height() / 2);
    share_ = button("btShare", "button_fb", &ScreenHome::shareButtonEvent);
    share_->setPosition(screen.right - share_->width() / 2,
                        screen.centerY - 92 + share_->height() / 2);
    moreGames_ = button("btMoreGames", "button_more", &ScreenHome::moreGamesButtonEvent);
    // Placed against the left edge, with its top 90 units above the bottom.
    moreGames_->setPosition(screen.left + moreGames_->width() / 2,
                            screen.bottom - 90 + moreGames_->height() / 2);
}

void ScreenHome::willEnter() {
    const auto sounds = game::audio();
    // Without an audio object the scene still works, only silently. The stops have to happen in
    // this phase, since entered starts the intro afterwards.
    if (!sounds) return;
    // The menu's music and intro start from their beginning again; a round's music ends.
    sounds->stopSound(gv::Value(kBGMMenu), true);
    sounds->stopSound(gv::Value(kIntroMenu), true);
    sounds->stopSound(gv::Value(kBGMGame));
    sounds->stopSound(gv::Value(kIntroGame));
    sounds->loadSoundGroup(gv::Value(kGeneralSoundGroup));
}

void ScreenHome::entered() {
    entered_ = true;
    platform::Runtime::current().service<platform::SceneManager>().removeAll();
    // The application-wide listener would swallow the back key, so it is off while this scene
    // handles the key itself; left puts it back.
    listenWithCaptureBackKey(false);
    const gv::Value first = firstPlay();
    // A player whose first play is still ahead, with a stored true, sees no interstitial here.
    if (first.isNil() || first == gv::Value(false)) {
        advertising::showInterstitialIfNoCredits(kInterstitialScreen);
    }
    startMenuMusic();
    frames_.listen(true);
    listenToBackKey(true);
}

void ScreenHome::startMenuMusic() {
    // The intro plays at once, and the music follows after kMenuMusicDelay through the timer
    // below.
    game::playSound(kIntroMenu);
    // The music of an earlier visit would start over this visit's intro.
    game::cancelTimer(menuMusicTimer_);
    // Not stopped by leaving the scene: the menus after it play the same music.
    menuMusicTimer_ = game::timers().performWithDelay(
        kMenuMusicDelay, gv::Value(gv::makeProcedure([](const gv::Args&) {
            // If the player has reached a round in the meantime, the music is skipped; in the
            // scene before the round it still starts.
            if (!aRoundHasBegun()) game::playSound(kBGMMenu);
        })));
}

void ScreenHome::left() {
    // Cleared first, so that an overlay ending from here on leaves the back key off. The rest
    // reverses what entered switched on.
    entered_ = false;
    listenWithCaptureBackKey(true);
    listenToBackKey(false);
    advertising::ignorePendingInterstitial();
    frames_.listen(false);
}

void ScreenHome::listenToBackKey(bool on) {
    // Without the back-key module the scene runs with no quit handling.
    if (!backKeys_) return;
    if (on) {
        backKeys_->addQuitAppEvent();
    } else {
        backKeys_->removeQuitAppEvent();
    }
}

void ScreenHome::playButtonEvent() {
    game::playSound(kButtonSound1);
    // Read again at each tap, so a change made since the scene was entered counts. A missing value
    // leads to the pregame scene, like false.
    const bool tutorialFirst = firstPlay() == gv::Value(true);
    navigation::gotoScene(tutorialFirst ? tutorialScreenScriptFile : pregameScreenScriptFile,
                          "fade", kFade);
}

void ScreenHome::optionsButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::logEvent("ScreenSettings");
    // Opens on top of this scene, which stays entered; the overlay events hand the back key over
    // and take it back.
    navigation::showOverlay(settingsScreenScriptFile, "fade", kFade);
}

void ScreenHome::shareButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::logEvent("facebookHome");
    const auto social = gv::global<gv::GVFB>("GVFB");
    const auto config = gv::globalTable("configGVFB");
    // Without the social object or its configuration the tap has only played its sound and been
    // logged.
    if (social && config) social->postToWall(config->table("shareInfo"));
}

void ScreenHome::moreGamesButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::logEvent("moreGames");
    const auto config = gv::globalTable("configGVMoreGames");
    // A missing configuration and a missing "url" are treated alike: a warning is written and no
    // page opens, though the tap has been logged by then.
    const auto address = config ? config->string("url") : std::nullopt;
    if (!address) {
        gv::warn(kModule, "moreGames", "no address of the games page configured");
        return;
    }
    platform::Runtime::current().service<platform::SystemServices>().openURL(*address);
}

}  // namespace zorvane
