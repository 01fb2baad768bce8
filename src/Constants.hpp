#pragma once

#include <array>
#include <span>
#include <string_view>
#include <variant>

#include "platform/core/Module.hpp"

namespace zorvane {

// One named constant of the game's vocabulary, as it is published in the globals.
struct Constant {
    std::string_view name;
    std::variant<std::string_view, int> value;
};

// Stores every constant in the globals under its name.
void publishConstants(std::span<const Constant> constants);

// The vocabulary is written once, as lists of X-macro rows; the C++ constants and the tables that
// publish them are both expanded from the same rows. A row is one of
//   KEY(name)           a constant key: a text holding its own name
//   TEXT(name, "text")  a text of its own
//   NUMBER(name, n)     a whole number
#define ZORVANE_DEFINE_KEY(name) inline constexpr std::string_view name = #name;
#define ZORVANE_DEFINE_TEXT(name, text) inline constexpr std::string_view name = text;
#define ZORVANE_DEFINE_NUMBER(name, number) inline constexpr int name = number;
#define ZORVANE_ENTRY_KEY(name) Constant{#name, name},
#define ZORVANE_ENTRY_VALUE(name, value) Constant{#name, name},

// Defines the C++ constants of a list and the array `table` of its entries.
#define ZORVANE_DEFINE_CONSTANTS(LIST, table)                            \
    LIST(ZORVANE_DEFINE_KEY, ZORVANE_DEFINE_TEXT, ZORVANE_DEFINE_NUMBER) \
    inline constexpr auto table = std::to_array<Constant>(               \
        {LIST(ZORVANE_ENTRY_KEY, ZORVANE_ENTRY_VALUE, ZORVANE_ENTRY_VALUE)});

// Module paths use "." and end with "." when they are a prefix; file folders use "/" and end
// with "/". A scene's folder prefix is screensPath + scene + ".", its module the prefix + scene.
#define ZORVANE_GAME_CONSTANTS(KEY, TEXT, NUMBER)                               \
    /* scene module paths */                                                    \
    TEXT(screensPath, "Screens.")                                               \
    TEXT(gameScreenPath, "Screens.ScreenGame.")                                 \
    TEXT(gameScreenScriptFile, "Screens.ScreenGame.ScreenGame")                 \
    TEXT(tutorialScreenPath, "Screens.ScreenTutorial.")                         \
    TEXT(tutorialScreenScriptFile, "Screens.ScreenTutorial.ScreenTutorial")     \
    TEXT(settingsScreenFolder, "Screens.ScreenSettings.")                       \
    TEXT(settingsScreenScriptFile, "Screens.ScreenSettings.ScreenSettings")     \
    TEXT(homeScreenFolder, "Screens.ScreenHome.")                               \
    TEXT(homeScreenScriptFile, "Screens.ScreenHome.ScreenHome")                 \
    TEXT(pauseScreenFolder, "Screens.ScreenPause.")                             \
    TEXT(pauseScreenScriptFile, "Screens.ScreenPause.ScreenPause")              \
    TEXT(gameOverScreenFolder, "Screens.ScreenGameOver.")                       \
    TEXT(gameOverScreenScriptFile, "Screens.ScreenGameOver.ScreenGameOver")     \
    TEXT(pregameScreenFolder, "Screens.ScreenPregame.")                         \
    TEXT(pregameScreenScriptFile, "Screens.ScreenPregame.ScreenPregame")        \
    TEXT(creditsScreenFolder, "Screens.ScreenCredits.")                         \
    TEXT(creditsScreenScriptFile, "Screens.ScreenCredits.ScreenCredits")        \
    /* artwork: descriptor module prefixes and file folders */                  \
    TEXT(resourcesPath, "assets.")                                              \
    TEXT(resourcesFolder, "assets/")                                            \
    TEXT(soundsResourcesFolder, "assets/Sounds/")                               \
    TEXT(generalResourcesFolder, "assets/General/")                             \
    TEXT(pregameResourcesPath, "assets.ScreenPregame.")                         \
    TEXT(pregameResourcesFolder, "assets/ScreenPregame/")                       \
    TEXT(gameResourcesPath, "assets.ScreenGame.")                               \
    TEXT(gameResourcesFolder, "assets/ScreenGame/")                             \
    TEXT(gameOverResourcesPath, "assets.ScreenGameOver.")                       \
    TEXT(gameOverResourcesFolder, "assets/ScreenGameOver/")                     \
    TEXT(optionsResourcesPath, "assets.ScreenOptions.")                         \
    TEXT(optionsResourcesFolder, "assets/ScreenOptions/")                       \
    TEXT(homeScreenResourcesPath, "assets.ScreenHome.")                         \
    TEXT(homeScreenResourcesFolder, "assets/ScreenHome/")                       \
    TEXT(creditsScreenResourcesPath, "assets.ScreenCredits.")                   \
    TEXT(creditsScreenResourcesFolder, "assets/ScreenCredits/")                 \
    /* game modes: the values of the setting "selectedGame" */                  \
    NUMBER(kNormalMode, 1)                                                      \
    NUMBER(kDaytimeMode, 2)                                                     \
    NUMBER(kEndlessmode, 3)                                                     \
    /* credit names (stored in the credits document exactly so) */              \
    KEY(kCreditCoins)                                                           \
    KEY(kCreditMarker)                                                          \
    KEY(kCreditFastBombRemove)                                                  \
    KEY(kCreditBugRemover)                                                      \
    KEY(kCreditDoubleCoins)                                                     \
    KEY(kCreditNoAds)                                                           \
    KEY(kCreditkDaytime)                                                        \
    KEY(kCreditEndless)                                                         \
    /* best scores and leaderboards */                                          \
    KEY(kHighscoresSettingsKey)                                                 \
    KEY(kHighscoreCategory)                                                     \
    KEY(kHighscoreDaymodeCategory)                                              \
    KEY(kHighscoreEndlessCategory)                                              \
    TEXT(kLeaderboardAllHighscores, "highScore")                                \
    TEXT(kLeaderboardDaytimeHighscores, "highScoreDaytime")                     \
    TEXT(kLeaderboardEndlessHighscores, "highScoreEndless")                     \
    /* notifications of the play scene */                                       \
    TEXT(timeChangedNotification, "timeChanged")                                \
    TEXT(scoreChangedNotification, "scoreChanged")                              \
    TEXT(livesChangedNotification, "livesChanged")                              \
    TEXT(pauseNotification, "pauseEvent")                                       \
    TEXT(resumeNotification, "resumeEvent")                                     \
    TEXT(restartNotification, "restartEvent")                                   \
    TEXT(exitGameNotification, "exitGameNotification")                          \
    TEXT(gameOverNotification, "gameOverNotification")                          \
    TEXT(markerNotification, "markerNotification")                              \
    /* character ids */                                                         \
    TEXT(EnemyIdNormal, "normal")                                               \
    TEXT(EnemyIdSpecial, "special")                                             \
    TEXT(EnemyIdBomb, "bomb")                                                   \
    TEXT(enemyIdPowerup, "powerup")                                             \
    TEXT(EnemyIdStatic, "static")                                               \
    TEXT(enemyIdBoss, "boss")                                                   \
    /* character types */                                                       \
    NUMBER(kRegularType, 0)                                                     \
    NUMBER(kNPCType, 1)                                                         \
    NUMBER(kEnemyType, 2)                                                       \
    NUMBER(kPowerupType, 3)                                                     \
    NUMBER(kBombType, 4)                                                        \
    NUMBER(kEnemyTypeBoss, 999)                                                 \
    /* a bomb's hold time is divided by this while a fast disarm is in stock */ \
    NUMBER(kFastBombRemoverFactor, 70)

ZORVANE_DEFINE_CONSTANTS(ZORVANE_GAME_CONSTANTS, gameConstants)

// The module `Constants`: loading it publishes the game's vocabulary in the globals. It has no
// operations and nothing changes after load.
class Constants : public gv::Module {
public:
    Constants();
};

}  // namespace zorvane
