#include "Screens/ScreenGame/ScreenGame.hpp"

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Advertising.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/ScreenGame/GameConfiguration.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVAudio.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVNotification.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenGame";

void setMultitouch(bool on) {
    platform::display::stage().touches().setMultitouch(on);
}

// Every audio channel back to the start of its sound.
void rewindEveryChannel() {
    auto& channels = platform::Runtime::current().service<platform::Audio>();
    for (int channel = 1; channel <= channels.channelCount(); ++channel) {
        if (const auto sound = channels.soundOn(channel)) channels.rewind(sound);
    }
}

}  // namespace

// Called from the dispatcher and the bus: each listener checks that the scene is still there.
ScreenGame::ScreenGame()
    : application_(
          "system", gv::makeProcedure([this](const gv::Args& args) {
              const auto alive = weak_from_this().lock();
              const auto event = gv::arg(args, 0).toTable();
              const std::string type = event ? event->stringOr("type", "") : "";
              if (alive && hud_ && (type == "applicationSuspend" || type == "applicationExit")) {
                  hud_->pauseGame();
              }
          })) {
    if (const auto sounds = game::audio()) sounds->loadSoundGroup(gv::Value("general"));
    gameOverListener_ = gv::makeProcedure([this](const gv::Args& args) {
        // Registered without a target: called with the bus and the payload.
        if (const auto alive = weak_from_this().lock()) gameOver({args.begin() + 1, args.end()});
    });
    exitListener_ = gv::makeProcedure([this](const gv::Args&) {
        if (const auto alive = weak_from_this().lock()) exitGame();
    });
}

ScreenGame::~ScreenGame() {
    if (platform::Runtime::currentOrNull()) listenToBus(false);
}

void ScreenGame::sceneEvent(const gv::TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    const std::string phase = event->stringOr("phase", "");
    if (name == "create") {
        create();
    } else if (name == "show" && phase == "did") {
        entered();
    } else if (name == "hide" && phase == "will") {
        leaving();
    } else if (name == "hide" && phase == "did") {
        left();
    } else if (name == "overlayBegan") {
        overlayBegan(event->stringOr("sceneName", ""));
    } else if (name == "overlayEnded") {
        overlayEnded(event->stringOr("sceneName", ""));
    } else if (name == "destroy") {
        // The visit is over; the next one builds its own round.
        game_.reset();
        hud_.reset();
        musicTimer_.reset();
    }
}

void ScreenGame::create() {
    if (const auto sounds = game::audio()) sounds->loadSoundGroup(gv::Value(kGameSoundGroup));
    const auto tuning =
        platform::requireAs<GameConfiguration>(std::string(gameScreenPath) + "GameConfiguration");
    gv::check(tuning != nullptr, kModule, "create", "GameConfiguration is not available");
    const gv::TablePtr configuration = tuning->create();
    // The display listens before the round announces its starting lives, score and time.
    hud_ = Hud::create(configuration);
    game_ = Game::create(configuration);
    view()->insert(game_);
    view()->insert(hud_);
}

void ScreenGame::entered() {
    setMultitouch(true);
    startMusic();
    navigation::logEvent("startGame");
    const auto screen = game::screen();
    advertising::setBannerPosition(screen.left, screen.bottom - kBannerHeight);
    advertising::showBannerIfNoCredits();
    application_.listen(true);
    listenToBus(true);
}

void ScreenGame::startMusic() {
    if (const auto sounds = game::audio()) {
        // Music left over from an earlier visit goes; the menu's only stops.
        sounds->stopSound(gv::Value(kBGMGame), true);
        sounds->stopSound(gv::Value(kIntroGame), true);
        sounds->loadSoundGroup(gv::Value(kGameSoundGroup));
        sounds->stopSound(gv::Value(kBGMMenu));
        sounds->stopSound(gv::Value(kIntroMenu));
    }
    rewindEveryChannel();
    game::playSound(kIntroGame);
    // Runs on while the round is paused; the scene's exit cancels it with every tracked timer.
    musicTimer_ = game::timers().performWithDelay(
        kMusicDelay,
        gv::Value(gv::makeProcedure([](const gv::Args&) { game::playSound(kBGMGame); })));
    view()->properties()->set("musicTimer", gv::Value(musicTimer_));
}

void ScreenGame::leaving() {
    setMultitouch(false);
    game::timers().cancelAll();
    advertising::hideBanner();
    application_.listen(false);
    listenToBus(false);
    if (game_) {
        // On the exit road this ends the round: the best score is stored, and the game-over
        // announcement it schedules finds nobody listening, so no coins are credited.
        game_->finish();
        game_->removeEventListeners();
    }
    if (hud_) hud_->removeEventListeners();
}

void ScreenGame::left() {
    if (game_) game_->finishItemStage();
}

void ScreenGame::overlayBegan(const std::string& overlay) {
    setMultitouch(false);
    // A suspend while the game is paused opens no second pause overlay.
    if (overlay == pauseScreenScriptFile) application_.listen(false);
}

void ScreenGame::overlayEnded(const std::string& overlay) {
    setMultitouch(true);
    if (overlay == pauseScreenScriptFile) application_.listen(true);
}

void ScreenGame::listenToBus(bool on) {
    const auto bus = gv::global<gv::GVNotification>("GVNotification");
    if (!bus) return;
    const std::pair<std::string_view, gv::FunctionPtr> entries[] = {
        {gameOverNotification, gameOverListener_}, {exitGameNotification, exitListener_}};
    for (const auto& [name, listener] : entries) {
        // Deregistered first, so a listener is never registered twice.
        bus->deregister(gv::Value(name), gv::Value(), listener);
        if (on) bus->registerListener(gv::Value(name), gv::Value(), listener);
    }
}

void ScreenGame::gameOver(const gv::Args& payload) {
    const gv::Value score = gv::arg(payload, 0);
    const gv::Value best = gv::arg(payload, 1);
    const gv::Value coins = gv::arg(payload, 2);
    // Saved at once, before the next scene is made.
    if (const auto credits = gv::global<gv::GVCredits>("GVCredits")) {
        credits->addCredits(gv::Value(kCreditCoins), coins.toNumber().value_or(0));
    }
    navigation::gotoScene(gameOverScreenScriptFile, "fade", kGameOverFade,
                          gv::Table::of({{"score", score}, {"highscore", best}, {"coins", coins}}));
}

void ScreenGame::exitGame() {
    navigation::gotoScene(homeScreenScriptFile, "crossFade", kExitCrossFade);
}

}  // namespace zorvane
