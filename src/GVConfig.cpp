/*
 * Builds the configuration of the game and its library as one record of named tables, then stores
 * each table in the globals. The constructor publishes the product, sound and group names, fetches
 * the service settings from the runtime and hands them to tables(), which calls a helper for the
 * larger tables and writes the small ones inline. Values come from constexpr rows, literal texts
 * and the settings. The module keeps no state of its own, but the runtime must already offer the
 * service settings when it is constructed.
 */
#include "GVConfig.hpp"

#include <optional>
#include <string>

#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace zorvane {

namespace {

using gv::Table;
using gv::TablePtr;
using gv::Value;

// Makes an owned copy, because a string_view neither converts implicitly to std::string nor joins
// with a literal through +.
std::string text(std::string_view view) {
    return std::string(view);
}

// A host setting without a trailing "/", so that paths can be appended to it.
std::string host(const platform::ServiceSettings& settings,
                 const platform::SettingDefinition& definition) {
    // All trailing slashes go, not just one, so a host ending in "//" still gives a single slash
    // once a path such as "/icons/zorvane.png" is appended. The empty test comes first because
    // back() on an empty string is undefined; a value of slashes alone ends up empty.
    std::string value = settings.value(definition);
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
}

// Wraps one credit and its amount in a one-element list. Prices and grants share this shape:
// creditList(kCreditCoins, 150) is a list holding one record with name "kCreditCoins" and quantity
// 150.
TablePtr creditList(std::string_view credit, int quantity) {
    return Table::list({Table::of({{"name", credit}, {"quantity", quantity}})});
}

// One row per product: the price in coins, the credit it grants and how many.
struct ProductRow {
    // Becomes the key of the product's entry, so each row needs a different name.
    std::string_view product;
    int priceInCoins;
    // Should be one of the names that creditsTable() starts at 0; a credit missing there would
    // have no starting entry.
    std::string_view grants;
    int quantity;
    bool consumable;
};

// clang-format off
constexpr ProductRow kProductRows[] = {
    // product             coins  grants                 quantity, consumable
    {kProductMarker,        150,   kCreditMarker,          3,  true},
    {kProductBombDesarmer,  200,   kCreditFastBombRemove,  3,  true},
    {kProductBugRemover,    750,   kCreditBugRemover,      1,  false},
    {kProductDaytime,       1000,  kCreditkDaytime,        1,  false},
    {kProductEndless,       1500,  kCreditEndless,         1,  false},
};
// clang-format on

TablePtr productTable() {
    // Turns each row into a record keyed by product. The kProductMarker row gives purchaseCredits
    // of 3 kCreditMarker and chargeCredits of 150 kCreditCoins, so the price is itself expressed
    // as an amount of a credit.
    auto products = Table::make();
    for (const auto& row : kProductRows) {
        products->set(row.product,
                      Table::of({
                          {"purchaseCredits", creditList(row.grants, row.quantity)},
                          {"chargeCredits", creditList(kCreditCoins, row.priceInCoins)},
                          {"consumable", row.consumable},
                      }));
    }
    return products;
}

// One row per sound title. Music (the intros and the two loops) is background; the loops repeat
// endlessly and each intro leads into its loop. Menu sounds are in the general group, the
// round's in the game group, so a round's end stops all of them at once.
struct SoundRow {
    std::string_view title;
    // Stored as a one-element list under "groups", although a row can name just one group.
    std::string_view group;
    bool isBackground;
    // An empty optional leaves the key out of the entry; only kIntroMenu has a value here, 1000.
    std::optional<int> fadein;
    std::optional<int> loops;
};

// clang-format off
constexpr SoundRow kSoundRows[] = {
    // title                 group                background fadein loops
    {kIntroMenu,              kGeneralSoundGroup,  true,   1000,  {}},
    {kBGMMenu,                kGeneralSoundGroup,  true,   {},    -1},
    {kButtonSound1,           kGeneralSoundGroup,  false,  {},    {}},
    {kBuySound,               kGeneralSoundGroup,  false,  {},    {}},
    {kNewHighscoreSound,      kGeneralSoundGroup,  false,  {},    {}},
    {kIntroGame,              kGameSoundGroup,     true,   {},    {}},
    {kBGMGame,                kGameSoundGroup,     true,   {},    -1},
    {kBombTickingSound,       kGameSoundGroup,     false,  {},    {}},
    {KBombSlowDesarmSound,    kGameSoundGroup,     false,  {},    {}},
    {KBombFastDesarmSound,    kGameSoundGroup,     false,  {},    {}},
    {KBombExplosionSound,     kGameSoundGroup,     false,  {},    {}},
    {kPowerupClockSound,      kGameSoundGroup,     false,  {},    {}},
    {kPowerupLifeSound,       kGameSoundGroup,     false,  {},    {}},
    {kPowerupPencilSound,     kGameSoundGroup,     false,  {},    {}},
    {kPrisonerSound,          kGameSoundGroup,     false,  {},    {}},
    {kPrisonerSound2,         kGameSoundGroup,     false,  {},    {}},
    {kPrisonerSound3,         kGameSoundGroup,     false,  {},    {}},
    {kNpcManholeSound,        kGameSoundGroup,     false,  {},    {}},
    {kNpcCopSound,            kGameSoundGroup,     false,  {},    {}},
    {kNpcLadySound,           kGameSoundGroup,     false,  {},    {}},
    {kNpcAristocratSound,     kGameSoundGroup,     false,  {},    {}},
    {kNpcDoctorSound,         kGameSoundGroup,     false,  {},    {}},
    {kNpcCatSound,            kGameSoundGroup,     false,  {},    {}},
    {kNpcDogSound,            kGameSoundGroup,     false,  {},    {}},
    {kNpcMimicSound,          kGameSoundGroup,     false,  {},    {}},
    {kInsectFlyingSound,      kGameSoundGroup,     false,  {},    {}},
    {kInsectHitSound,         kGameSoundGroup,     false,  {},    {}},
    {kInsectDyingSound,       kGameSoundGroup,     false,  {},    {}},
    {kInsectDyingLightSound,  kGameSoundGroup,     false,  {},    {}},
    {kLoseTimeSound,          kGameSoundGroup,     false,  {},    {}},
    {kLoseLifeSound,          kGameSoundGroup,     false,  {},    {}},
    {kLowTimeSound,           kGameSoundGroup,     false,  {},    {}},
};
// clang-format on

// The menu intro is the one sound file of its own name; every other file is its title + ".ogg".
std::string soundFile(std::string_view title) {
    // Compares the title's text, not its identity. kBGMGame holds "bgmGame" and gives
    // "assets/Sounds/bgmGame.ogg", while kBuySound holds its own name and gives
    // "assets/Sounds/kBuySound.ogg". Changing a title's text therefore changes the file that is
    // looked for.
    const std::string file = title == kIntroMenu ? "MenuIntro.mp3" : text(title) + ".ogg";
    return text(soundsResourcesFolder) + file;
}

// Entries exist only for titles that have a row above, so a new sound needs both a name in
// ZORVANE_SOUND_TITLES and a row here.
TablePtr audioTable() {
    auto audio = Table::make();
    for (const auto& row : kSoundRows) {
        auto entry = Table::of({
            {"file", soundFile(row.title)},
            {"groups", Table::list({row.group})},
            {"isBackground", row.isBackground},
        });
        // Tests presence, not value: a row giving 0 would still write the key, whereas an empty
        // optional leaves it absent so that the reader's default applies.
        if (row.fadein) entry->set("fadein", *row.fadein);
        if (row.loops) entry->set("loops", *row.loops);
        audio->set(row.title, entry);
    }
    return audio;
}

// Both share records differ only in their description; name, caption, link and picture come from
// here, so a change reaches both.
TablePtr shareRecord(const platform::ServiceSettings& settings, std::string_view description) {
    return Table::of({
        {"name", "Zorvane!"},
        {"caption", "Fugitive Spotting Game for iPhone, iPad and Android"},
        {"link", host(settings, setting::linkHost) + "/redirect-zorvane"},
        {"picture", host(settings, setting::storageHost) + "/icons/zorvane.png"},
        {"description", description},
    });
}

// The %d in the score text is stored as it stands; no score is filled in here, so the placeholder
// must survive any rewording.
TablePtr facebookTable(const platform::ServiceSettings& settings) {
    return Table::of({
        {"appId", settings.value(setting::socialAppId)},
        {"shareInfo",
         shareRecord(settings,
                     "I am playing game called Zorvane! Give it a try too! Available for FREE on "
                     "the App Store and on Google Play.")},
        {"shareScore",
         shareRecord(settings,
                     "I just scored %d on Zorvane, can you beat me to it? Give it a try on "
                     "Zorvane! Available for FREE on the App Store and on Google Play.")},
    });
}

TablePtr ratingTable() {
    return Table::of({
        {"title", "Rate Zorvane!"},
        {"message",
         "If you enjoy playing Zorvane!, please support us by taking a minute to rate it. "
         "Thanks!"},
        {"rateButton", "Let's do it!"},
        {"rateLaterButton", "Not now"},
        {"customEvents", Table::of({{"show", Table::list({1})}})},
    });
}

// The boards are keyed by the texts of the constants, such as "highScore", not by their C++ names.
// Each id is read from the settings as text, which keeps leading zeros like those of the default
// "000001".
TablePtr gameNetworkTable(const platform::ServiceSettings& settings) {
    auto board = [&](const platform::SettingDefinition& id) {
        return Table::of({{"openfeintID", settings.value(id)}});
    };
    return Table::of(
        {{"leaderboards", Table::of({
                              {kLeaderboardAllHighscores, board(setting::leaderboardNormalId)},
                              {kLeaderboardDaytimeHighscores, board(setting::leaderboardDaytimeId)},
                              {kLeaderboardEndlessHighscores, board(setting::leaderboardEndlessId)},
                          })}});
}

// Gives all eight credits of the game's vocabulary a starting quantity of 0, including the five
// that products grant and the coins they cost. A credit added to the vocabulary has to be added to
// this list by hand.
TablePtr creditsTable() {
    auto credits = Table::make();
    for (const auto credit :
         {kCreditCoins, kCreditDoubleCoins, kCreditNoAds, kCreditkDaytime, kCreditEndless,
          kCreditMarker, kCreditBugRemover, kCreditFastBombRemove}) {
        credits->set(credit, 0);
    }
    return credits;
}

}  // namespace

// Takes the settings as an argument and touches no globals, so the tables can be built without a
// runtime and for either value of debugBuild. Each call builds a new set of tables.
TablePtr GVConfig::tables(const platform::ServiceSettings& settings, bool debugBuild) {
    const std::string links = host(settings, setting::linkHost);
    const std::string storage = host(settings, setting::storageHost);
    // Chooses which definitions to read, not their values, so only the chosen pair is looked up.
    // Key and secret follow the same flag and must stay matched; with debugBuild true,
    // configGVPush gets the values of pushDebugAppKey and pushDebugAppSecret.
    const auto& pushKey = debugBuild ? setting::pushDebugAppKey : setting::pushReleaseAppKey;
    const auto& pushSecret =
        debugBuild ? setting::pushDebugAppSecret : setting::pushReleaseAppSecret;

    auto all = Table::make();
    // The same debugBuild that picks the push pair is stored as "debug", which keeps the two in
    // agreement.
    all->set("configGV", Table::of({
                             {"debug", debugBuild},
                             {"appstoreID", settings.value(setting::appstoreId)},
                             {"androidBundle", settings.value(setting::androidBundle)},
                             {"libPath", "gvkit."},
                             {"libAssetsFolder", "gvkit/GVAssets/"},
                         }));
    all->set("configGVAnalytics", Table::of({
                                      {"iOS", settings.value(setting::analyticsKeyIos)},
                                      {"android", settings.value(setting::analyticsKeyAndroid)},
                                  }));
    all->set("GVRequireConfig", Table::of({{"widget", "v1"}}));
    all->set("GVStore", Table::of({{"apple", false}, {"google", true}}));
    all->set("configGVRegister", Table::of({
                                     {"iOS", links + "/zorvane-register"},
                                     {"android", links + "/zorvaneand-register"},
                                 }));
    all->set("configGVMoreGames",
             Table::of({{"url", host(settings, setting::gamesPageHost) + "/?from=zorvane"}}));
    all->set("configGVVersion", Table::of({{"version", 1}, {"fixtures", Table::make()}}));
    all->set("configGVFB", facebookTable(settings));
    all->set("configGVPush", Table::of({
                                 {"appKey", settings.value(pushKey)},
                                 {"appSecret", settings.value(pushSecret)},
                             }));
    // noAdsCredit holds the name of a credit, "kCreditNoAds", which is also a key of
    // configGVCredits; the two must keep the same spelling.
    all->set("configGVAds", Table::of({
                                {"urliOS", storage + "/ads/zorvane-ads-ios.json"},
                                {"urlAndroid", storage + "/ads/zorvane-ads-and.json"},
                                {"noAdsCredit", kCreditNoAds},
                            }));
    all->set("configGVLocalNotifications",
             Table::of({{"BasicLocalNotification",
                         Table::of({
                             {"alert",
                              "The prisoners have escaped. Help us take them back to "
                              "prison!"},
                             {"badge", 0},
                             {"sound", "default"},
                         })}}));
    all->set("configGVRating", ratingTable());
    // selectedGame starts at kNormalMode, the number 1, and must be one of the mode numbers 1 to
    // 3.
    all->set("configGVSettingsFile", Table::of({
                                         {"firstPlay", true},
                                         {"boughtSomething", false},
                                         {"totalPlay", 0},
                                         {"selectedGame", kNormalMode},
                                     }));
    all->set("configGVGameNetwork", gameNetworkTable(settings));
    all->set("configGVCredits", creditsTable());
    all->set("configGVProducts", productTable());
    all->set("configGVAudio", audioTable());
    return all;
}

// The names go out first, yet tables() does not depend on that: it reads the C++ constants
// directly.
GVConfig::GVConfig() {
    publishConstants(productNames);
    publishConstants(soundTitles);
    publishConstants(soundGroups);
    const auto& settings = platform::Runtime::current().service<platform::ServiceSettings>();
    // debugBuild is omitted, so GVConfig::debug decides the flag and the push pair. Each key of
    // the record becomes the name of a global, so renaming a key in tables() renames what readers
    // must look up.
    for (const auto& [name, table] : tables(settings)->entries()) {
        gv::setGlobal(name.asString(), table);
    }
}

}  // namespace zorvane
