/*
 * Checks that requiring the Constants module publishes the game's constants as globals, and that
 * key texts and folder paths keep their form. Three of the tests start their own TestApp, load the
 * module into it and then read the globals. The path test needs no app, because it compares the
 * C++ constants directly. Some expectations come from the definitions and others are written out
 * as literals, so a changed definition cannot silently change those too.
 */
#include "Constants.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using testing_support::TestApp;

namespace {

// The value is a variant; the visitor wraps whichever alternative it holds, so one helper serves
// both texts and numbers.
Value publishedValue(const zorvane::Constant& constant) {
    return std::visit([](auto v) { return Value(v); }, constant.value);
}

// The modules are registered before the require, which asks for the module by its name.
void loadConstants(TestApp& app) {
    zorvane::registerModules(app.runtime().modules());
    platform::require("Constants");
}

}  // namespace

TEST(Constants, LoadingPublishesEveryConstantWithItsCxxValue) {
    TestApp app;
    loadConstants(app);
    // The expected value comes from the definition itself, so this loop proves publication but not
    // the values; the literals below pin a few of those.
    for (const auto& constant : zorvane::gameConstants) {
        SCOPED_TRACE(std::string(constant.name));
        EXPECT_EQ(gv::globals()->get(std::string(constant.name)), publishedValue(constant));
    }
    // Modes and types are numbers, not texts.
    EXPECT_EQ(gv::globals()->get("kEndlessmode"), Value(3));
    EXPECT_EQ(gv::globals()->get("kEnemyTypeBoss"), Value(999));
    EXPECT_EQ(gv::globals()->get("kFastBombRemoverFactor"), Value(70));
}

// Stored documents hold these texts; an earlier run's data is read back only with exactly these
// spellings, so they are written out here independently of the definitions.
TEST(Constants, KeysOfStoredDataKeepTheirSpelling) {
    TestApp app;
    loadConstants(app);
    // The leaderboard constants are the exception here: their texts differ from their names, as
    // with kLeaderboardAllHighscores, which holds "highScore".
    const struct {
        std::string_view constant;
        const char* spelling;
    } cases[] = {
        {zorvane::kCreditCoins, "kCreditCoins"},
        {zorvane::kCreditMarker, "kCreditMarker"},
        {zorvane::kCreditFastBombRemove, "kCreditFastBombRemove"},
        {zorvane::kCreditBugRemover, "kCreditBugRemover"},
        {zorvane::kCreditDoubleCoins, "kCreditDoubleCoins"},
        {zorvane::kCreditNoAds, "kCreditNoAds"},
        {zorvane::kCreditkDaytime, "kCreditkDaytime"},
        {zorvane::kCreditEndless, "kCreditEndless"},
        {zorvane::kHighscoresSettingsKey, "kHighscoresSettingsKey"},
        {zorvane::kHighscoreCategory, "kHighscoreCategory"},
        {zorvane::kHighscoreDaymodeCategory, "kHighscoreDaymodeCategory"},
        {zorvane::kHighscoreEndlessCategory, "kHighscoreEndlessCategory"},
        {zorvane::kLeaderboardAllHighscores, "highScore"},
        {zorvane::kLeaderboardDaytimeHighscores, "highScoreDaytime"},
        {zorvane::kLeaderboardEndlessHighscores, "highScoreEndless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spelling);
        EXPECT_EQ(c.constant, c.spelling);
    }
    // A constant key is a global whose text is its own name.
    for (const char* key : {"kCreditkDaytime", "kCreditCoins", "kHighscoresSettingsKey"}) {
        // The table above compares the C++ constants; this reads the published globals, so both
        // sides are covered.
        EXPECT_EQ(gv::globals()->get(key), Value(key));
    }
}

TEST(Constants, NamesWithUnusualCaseAreDefinedAsSpelled) {
    TestApp app;
    loadConstants(app);
    // The prefix is spelled in two ways, enemyId for the power-up and the boss and EnemyId for the
    // other kinds, and code that reads these globals depends on the exact case.
    const struct {
        const char* global;
        Value value;
    } cases[] = {
        {"kEndlessmode", 3},
        {"kNormalMode", 1},
        {"kDaytimeMode", 2},
        {"enemyIdPowerup", "powerup"},
        {"enemyIdBoss", "boss"},
        {"EnemyIdNormal", "normal"},
        {"EnemyIdSpecial", "special"},
        {"EnemyIdBomb", "bomb"},
        {"EnemyIdStatic", "static"},
        {"pauseNotification", "pauseEvent"},
        {"timeChangedNotification", "timeChanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.global);
        EXPECT_EQ(gv::globals()->get(c.global), c.value);
    }
    // Near misses of defined names: two differ in the case of one letter, and kCreditDaytime lacks
    // the second "k" of kCreditkDaytime. Nil shows that no alias was published under them.
    for (const char* misspelt : {"kEndlessMode", "EnemyIdPowerup", "kCreditDaytime"}) {
        EXPECT_TRUE(gv::globals()->get(misspelt).isNil()) << misspelt;
    }
}

TEST(Constants, SceneAndArtworkPathsFollowTheFolderRules) {
    using namespace zorvane;
    const std::string screens(screensPath);
    const struct {
        const char* scene;
        std::string_view folder;
        std::string_view module;
    } scenes[] = {
        {"ScreenGame", gameScreenPath, gameScreenScriptFile},
        {"ScreenTutorial", tutorialScreenPath, tutorialScreenScriptFile},
        {"ScreenSettings", settingsScreenFolder, settingsScreenScriptFile},
        {"ScreenHome", homeScreenFolder, homeScreenScriptFile},
        {"ScreenPause", pauseScreenFolder, pauseScreenScriptFile},
        {"ScreenGameOver", gameOverScreenFolder, gameOverScreenScriptFile},
        {"ScreenPregame", pregameScreenFolder, pregameScreenScriptFile},
        {"ScreenCredits", creditsScreenFolder, creditsScreenScriptFile},
    };
    EXPECT_EQ(screens, "Screens.");
    // For ScreenHome the folder must be "Screens.ScreenHome." and the module
    // "Screens.ScreenHome.ScreenHome", so the scene's name appears twice.
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.scene);
        EXPECT_EQ(s.folder, screens + s.scene + ".");
        EXPECT_EQ(s.module, std::string(s.folder) + s.scene);
    }

    const std::string descriptors(resourcesPath);
    const std::string files(resourcesFolder);
    // Each scene's artwork has two prefixes: a dotted one for descriptors and one with slashes for
    // files.
    const struct {
        const char* folder;
        std::string_view descriptorPrefix;
        std::string_view fileFolder;
    } artwork[] = {
        {"ScreenPregame", pregameResourcesPath, pregameResourcesFolder},
        {"ScreenGame", gameResourcesPath, gameResourcesFolder},
        {"ScreenGameOver", gameOverResourcesPath, gameOverResourcesFolder},
        {"ScreenOptions", optionsResourcesPath, optionsResourcesFolder},
        {"ScreenHome", homeScreenResourcesPath, homeScreenResourcesFolder},
        {"ScreenCredits", creditsScreenResourcesPath, creditsScreenResourcesFolder},
    };
    EXPECT_EQ(descriptors, "assets.");
    EXPECT_EQ(files, "assets/");
    // ScreenGame, for example, must give "assets.ScreenGame." and "assets/ScreenGame/"; the
    // closing separator lets a name be appended directly.
    for (const auto& a : artwork) {
        SCOPED_TRACE(a.folder);
        EXPECT_EQ(a.descriptorPrefix, descriptors + a.folder + ".");
        EXPECT_EQ(a.fileFolder, files + a.folder + "/");
    }
    EXPECT_EQ(generalResourcesFolder, files + "General/");
    EXPECT_EQ(soundsResourcesFolder, files + "Sounds/");
}
