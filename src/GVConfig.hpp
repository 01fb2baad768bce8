#pragma once

#include "Constants.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace zorvane {

// Product names: constant keys, the keys of `configGVProducts`. "Desarmer" is spelled so.
#define ZORVANE_PRODUCT_NAMES(KEY, TEXT, NUMBER) \
    KEY(kProductMarker)                          \
    KEY(kProductBombDesarmer)                    \
    KEY(kProductBugRemover)                      \
    KEY(kProductDaytime)                         \
    KEY(kProductEndless)

ZORVANE_DEFINE_CONSTANTS(ZORVANE_PRODUCT_NAMES, productNames)

// Sound titles: the keys of `configGVAudio`. Three hold a text of their own, the rest their own
// names; four begin with a capital "K".
#define ZORVANE_SOUND_TITLES(KEY, TEXT, NUMBER) \
    TEXT(kBGMGame, "bgmGame")                   \
    TEXT(kBGMMenu, "bgmMenu")                   \
    KEY(kIntroMenu)                             \
    KEY(kIntroGame)                             \
    TEXT(kButtonSound1, "buttonSound1")         \
    KEY(kBuySound)                              \
    KEY(kBombTickingSound)                      \
    KEY(KBombSlowDesarmSound)                   \
    KEY(KBombFastDesarmSound)                   \
    KEY(KBombExplosionSound)                    \
    KEY(kPowerupClockSound)                     \
    KEY(kPowerupLifeSound)                      \
    KEY(kPowerupPencilSound)                    \
    KEY(kPrisonerSound)                         \
    KEY(kPrisonerSound2)                        \
    KEY(kPrisonerSound3)                        \
    KEY(kNpcManholeSound)                       \
    KEY(kNpcCopSound)                           \
    KEY(kNpcLadySound)                          \
    KEY(kNpcAristocratSound)                    \
    KEY(kNpcDoctorSound)                        \
    KEY(kNpcCatSound)                           \
    KEY(kNpcDogSound)                           \
    KEY(kNpcMimicSound)                         \
    KEY(kInsectFlyingSound)                     \
    KEY(kInsectHitSound)                        \
    KEY(kInsectDyingSound)                      \
    KEY(kInsectDyingLightSound)                 \
    KEY(kLoseTimeSound)                         \
    KEY(kLoseLifeSound)                         \
    KEY(kLowTimeSound)                          \
    KEY(kNewHighscoreSound)

ZORVANE_DEFINE_CONSTANTS(ZORVANE_SOUND_TITLES, soundTitles)

// Sound groups: the menus' sounds and the round's sounds.
#define ZORVANE_SOUND_GROUPS(KEY, TEXT, NUMBER)   \
    TEXT(kGeneralSoundGroup, "generalSoundGroup") \
    TEXT(kGameSoundGroup, "gameSoundGroup")

ZORVANE_DEFINE_CONSTANTS(ZORVANE_SOUND_GROUPS, soundGroups)

// The service settings of the configuration: identifiers, hosts and keys of outside services.
// Each is read from ZORVANE_<NAME> or the settings file (see platform::ServiceSettings). The
// hosts default to ".invalid" names and the keys to placeholders of the right form, so a build
// with no settings contacts nobody. Rows: SETTING(name, default) or SECRET(name, default).
#define ZORVANE_SERVICE_SETTINGS(SETTING, SECRET)           \
    SETTING(appstoreId, "0000000000")                       \
    SETTING(androidBundle, "invalid.zorvane.game")          \
    SETTING(socialAppId, "000000000000000")                 \
    SETTING(leaderboardNormalId, "000001")                  \
    SETTING(leaderboardDaytimeId, "000002")                 \
    SETTING(leaderboardEndlessId, "000003")                 \
    SETTING(linkHost, "https://links.zorvane.invalid")      \
    SETTING(storageHost, "https://storage.zorvane.invalid") \
    SETTING(gamesPageHost, "https://games.zorvane.invalid") \
    SECRET(analyticsKeyIos, "PLACEHOLDERIOSKEY000")         \
    SECRET(analyticsKeyAndroid, "PLACEHOLDERANDROID00")     \
    SECRET(pushDebugAppKey, "placeholder_dbg_appkey")       \
    SECRET(pushDebugAppSecret, "placeholder_dbg_secret")    \
    SECRET(pushReleaseAppKey, "placeholder_rel_appkey")     \
    SECRET(pushReleaseAppSecret, "placeholder_rel_secret")

namespace setting {
#define ZORVANE_DEFINE_SETTING(name, fallback) \
    inline constexpr platform::SettingDefinition name{#name, fallback, false};
#define ZORVANE_DEFINE_SECRET(name, fallback) \
    inline constexpr platform::SettingDefinition name{#name, fallback, true};
ZORVANE_SERVICE_SETTINGS(ZORVANE_DEFINE_SETTING, ZORVANE_DEFINE_SECRET)
#undef ZORVANE_DEFINE_SETTING
#undef ZORVANE_DEFINE_SECRET

#define ZORVANE_SETTING_ENTRY(name, fallback) name,
inline constexpr auto all = std::to_array<platform::SettingDefinition>(
    {ZORVANE_SERVICE_SETTINGS(ZORVANE_SETTING_ENTRY, ZORVANE_SETTING_ENTRY)});
#undef ZORVANE_SETTING_ENTRY
}  // namespace setting

// The module `GVConfig`: every configuration table of the game and the library, published in the
// globals with the product names, sound titles and sound groups. Keys a reader takes only when
// present are left absent here; readers use their own defaults.
class GVConfig : public gv::Module {
public:
    // `debug` of `configGV`; it also picks the push service's key pair.
    static constexpr bool debug = true;

    // Every table, in the order the configuration defines them, as a record of table name to
    // table. `debugBuild` stands for `configGV.debug`.
    static gv::TablePtr tables(const platform::ServiceSettings& settings, bool debugBuild = debug);

    // Publishes the vocabulary and the tables, reading the runtime's service settings.
    GVConfig();
};

}  // namespace zorvane
