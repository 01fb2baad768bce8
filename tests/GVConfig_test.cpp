/*
 * Checks the configuration tables that GVConfig builds from the service settings and publishes as
 * globals. Tests of default values build the tables directly through defaultTables(), without an
 * app, while tests of publication or of replaced settings load the module into a TestApp and read
 * the globals. Both ways use a fixed environment and no settings file, so the variables of the
 * machine running the tests do not affect the results. The tests cover order, exact values,
 * deliberate absences, and the links between sounds, products, credits and their constants.
 */
#include "GVConfig.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::TablePtr;
using gv::Value;
using platform::ServiceSettings;
using testing_support::TestApp;
using namespace zorvane;

namespace {

// Loads GVConfig as start-up does, with only the given environment and no settings file.
void loadGVConfig(TestApp& app, std::map<std::string, std::string> variables = {}) {
    // The settings service is installed before the module is required, because the tables are
    // filled from it during loading; variables set afterwards would come too late for them.
    app.runtime().setService(std::make_shared<ServiceSettings>(
        ServiceSettings::fixedEnvironment(std::move(variables)), std::nullopt));
    registerModules(app.runtime().modules());
    platform::require("GVConfig");
}

// The debug flag defaults to the module's own, so a plain call describes the tables that loading
// would publish with an empty environment. Passing the flag gives the other variant without
// loading anything.
TablePtr defaultTables(bool debug = GVConfig::debug) {
    return GVConfig::tables(ServiceSettings(ServiceSettings::fixedEnvironment({}), std::nullopt),
                            debug);
}

// The value at a path of keys inside one of the tables.
Value at(TablePtr record, const std::vector<const char*>& path) {
    // All keys but the last are followed as tables and the last is read as a value: {"shareInfo",
    // "link"} takes one step and then gets "link". The path needs at least one key, and each key
    // before the last must name a table, since the result is used unchecked.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) record = record->table(path[i]);
    return record->get(path.back());
}

std::vector<std::string> textsOf(const TablePtr& list) {
    std::vector<std::string> texts;
    // Table lists count from 1, so the loop includes the length itself.
    for (std::size_t i = 1; i <= list->length(); ++i) texts.push_back(list->at(i).asString());
    return texts;
}

}  // namespace

TEST(GVConfig, LoadingPublishesTheTablesInOrderAndTheVocabulary) {
    TestApp app;
    loadGVConfig(app);
    const std::vector<std::string> expectedOrder = {
        "configGV",
        "configGVAnalytics",
        "GVRequireConfig",
        "GVStore",
        "configGVRegister",
        "configGVMoreGames",
        "configGVVersion",
        "configGVFB",
        "configGVPush",
        "configGVAds",
        "configGVLocalNotifications",
        "configGVRating",
        "configGVSettingsFile",
        "configGVGameNetwork",
        "configGVCredits",
        "configGVProducts",
        "configGVAudio",
    };
    std::vector<std::string> order;
    // Comparing the whole key list checks the order and also catches a table that was added or
    // dropped. The order is taken from the directly built tables; the globals are checked for
    // presence alone.
    for (const auto& key : defaultTables()->keys()) order.push_back(key.asString());
    EXPECT_EQ(order, expectedOrder);
    for (const auto& name : expectedOrder) {
        EXPECT_TRUE(gv::globalTable(name)) << name;
    }

    // The spans let three arrays of different lengths share one loop. Their constants must all be
    // texts, because std::get throws for another alternative of the variant.
    for (const auto& list :
         {std::span<const Constant>(productNames), std::span<const Constant>(soundTitles),
          std::span<const Constant>(soundGroups)}) {
        for (const auto& constant : list) {
            EXPECT_EQ(gv::globals()->get(std::string(constant.name)),
                      Value(std::get<std::string_view>(constant.value)))
                << constant.name;
        }
    }
    // These literals pin texts that the loop above takes from the definitions. Some differ from
    // the constant's name, as kBGMGame and "bgmGame" do, while others repeat it.
    EXPECT_EQ(gv::globals()->get("kProductBombDesarmer"), Value("kProductBombDesarmer"));
    EXPECT_EQ(gv::globals()->get("kBGMGame"), Value("bgmGame"));
    EXPECT_EQ(gv::globals()->get("kButtonSound1"), Value("buttonSound1"));
    EXPECT_EQ(gv::globals()->get("KBombExplosionSound"), Value("KBombExplosionSound"));
    EXPECT_EQ(gv::globals()->get("kGeneralSoundGroup"), Value("generalSoundGroup"));
    EXPECT_EQ(gv::globals()->get("kGameSoundGroup"), Value("gameSoundGroup"));
    EXPECT_TRUE(app.printed().empty());
}

TEST(GVConfig, LibrarySettingsHoldTheirExactValues) {
    const auto tables = defaultTables();
    const auto configGV = tables->table("configGV");
    EXPECT_EQ(configGV->get("debug"), Value(true));
    EXPECT_EQ(configGV->get("libPath"), Value("gvkit."));
    EXPECT_EQ(configGV->get("libAssetsFolder"), Value("gvkit/GVAssets/"));
    // Comparing the encoded text checks a small table as a whole: an extra or missing key fails
    // just as a wrong value does.
    EXPECT_EQ(gv::json::encode(tables->table("GVRequireConfig")), R"({"widget":"v1"})");
    EXPECT_EQ(gv::json::encode(tables->table("GVStore")), R"({"apple":false,"google":true})");
    EXPECT_EQ(gv::json::encode(tables->table("configGVVersion")), R"({"version":1,"fixtures":{}})");
    EXPECT_EQ(gv::json::encode(tables->table("configGVSettingsFile")),
              R"({"firstPlay":true,"boughtSomething":false,"totalPlay":0,"selectedGame":1})");
    // This loop accepts whatever credits the table holds as long as they start at zero, so it
    // would pass on an empty table. The next loop names the credits that must exist, since a
    // missing one reads as nil and not as 0.
    for (const auto& [credit, amount] : tables->table("configGVCredits")->entries()) {
        EXPECT_EQ(amount, Value(0)) << credit.describe();
    }
    for (const auto credit :
         {kCreditCoins, kCreditDoubleCoins, kCreditNoAds, kCreditkDaytime, kCreditEndless,
          kCreditMarker, kCreditBugRemover, kCreditFastBombRemove}) {
        EXPECT_EQ(tables->table("configGVCredits")->get(credit), Value(0)) << credit;
    }
    EXPECT_EQ(tables->table("configGVAds")->get("noAdsCredit"), Value("kCreditNoAds"));
    const auto leaderboards = tables->table("configGVGameNetwork")->table("leaderboards");
    for (const auto board : {"highScore", "highScoreDaytime", "highScoreEndless"}) {
        // The assertion stops the test here if a board is missing, because the next line
        // dereferences it. The identifier's presence is checked, not its text.
        ASSERT_TRUE(leaderboards->table(board)) << board;
        EXPECT_TRUE(leaderboards->table(board)->string("openfeintID")) << board;
    }
}

TEST(GVConfig, ThePushKeyPairFollowsDebug) {
    const struct {
        bool debug;
        const char* appKey;
        const char* appSecret;
    } cases[] = {
        {true, "placeholder_dbg_appkey", "placeholder_dbg_secret"},
        {false, "placeholder_rel_appkey", "placeholder_rel_secret"},
    };
    for (const auto& c : cases) {
        // The flag is passed explicitly, so both pairs are checked in one build whatever the
        // module's own flag is.
        const auto tables = defaultTables(c.debug);
        EXPECT_EQ(tables->table("configGV")->get("debug"), Value(c.debug));
        const auto push = tables->table("configGVPush");
        EXPECT_EQ(push->get("appKey"), Value(c.appKey)) << c.debug;
        EXPECT_EQ(push->get("appSecret"), Value(c.appSecret)) << c.debug;
    }
    // The loaded module takes the pair of its own debug flag.
    TestApp app;
    // Both variables are set, to different texts, so the key that arrives shows which pair was
    // chosen. The expected one is the debug key, which holds while GVConfig::debug is true.
    loadGVConfig(app, {{"ZORVANE_PUSH_DEBUG_APP_KEY", "debugKey_from_the_env0"},
                       {"ZORVANE_PUSH_RELEASE_APP_KEY", "releaseKey_from_the_e0"}});
    EXPECT_EQ(gv::globalTable("configGVPush")->get("appKey"), Value("debugKey_from_the_env0"));
}

TEST(GVConfig, KeysLeftToTheirReadersAreAbsent) {
    const auto tables = defaultTables();
    const struct {
        const char* table;
        const char* key;
    } cases[] = {
        {"configGV", "nookAppEAN"},
        {"configGV", "assetsFolder"},
        {"configGVAnalytics", "amazon"},
        {"GVStore", "amazon"},
        {"configGVRegister", "amazon"},
        {"configGVFB", "appToken"},
        {"configGVPush", "linkBaseURL"},
        {"configGVPush", "linkRegex"},
        {"configGVAds", "urlAmazon"},
        {"configGVRating", "rateCancelButton"},
        {"configGVRating", "daysToPrompt"},
        {"configGVRating", "usesToPrompt"},
        {"configGVGameNetwork", "achievements"},
        {"configGVAudio", "disableMixMode"},
    };
    for (const auto& c : cases) {
        // Without this check a missing table would be dereferenced on the next line; with it, a
        // nil there can be put down to the key alone.
        ASSERT_TRUE(tables->table(c.table)) << c.table;
        EXPECT_TRUE(tables->table(c.table)->get(c.key).isNil()) << c.table << "." << c.key;
    }
    // The boards are visited by iteration, so one added later is held to the same rule without a
    // change here.
    for (const auto& [name, board] :
         tables->table("configGVGameNetwork")->table("leaderboards")->entries()) {
        EXPECT_TRUE(board.asTable()->get("gamecenterID").isNil()) << name.describe();
    }
    // Tables of modules this configuration leaves without one are not defined at all.
    TestApp app;
    loadGVConfig(app);
    // These names are looked up among the globals after loading, which also catches a definition
    // made outside the record that tables() returns.
    for (const auto name :
         {"configGVStyle", "configGlyphwork", "configGVRemoteIAP", "configGVPromo",
          "configGVFullAd", "configGVScore", "configGVSettings", "configGVAchievementsManager",
          "configGVHighScoresManager", "configGVUpgradableItems"}) {
        EXPECT_TRUE(gv::globals()->get(name).isNil()) << name;
    }
}

TEST(GVConfig, EverySoundTitleHasAnEntryUnderTheSoundsFolder) {
    const auto audio = defaultTables()->table("configGVAudio");
    const std::string folder(soundsResourcesFolder);
    // The folder is pinned as a literal first, because the expected file names below are built
    // from the constant and would follow a change of it.
    ASSERT_EQ(folder, "assets/Sounds/");
    for (const auto& title : soundTitles) {
        const std::string name(std::get<std::string_view>(title.value));
        SCOPED_TRACE(name);
        const auto entry = audio->table(name);
        ASSERT_TRUE(entry);
        // The file is named after the constant's text, not its C++ name: kBGMGame has the text
        // "bgmGame" and so expects "assets/Sounds/bgmGame.ogg". The menu intro breaks the rule in
        // both name and extension.
        const std::string expectedFile = name == "kIntroMenu" ? "MenuIntro.mp3" : name + ".ogg";
        EXPECT_EQ(entry->get("file"), Value(folder + expectedFile));
        const auto groups = entry->table("groups");
        ASSERT_TRUE(groups);
        // Exactly one group is required, which is what makes reading just the first element below
        // sufficient.
        ASSERT_EQ(groups->length(), 1u);
        const auto group = groups->at(1).asString();
        EXPECT_TRUE(group == kGeneralSoundGroup || group == kGameSoundGroup) << group;
    }
    // Every entry is a title of the vocabulary.
    const auto isTitle = [](const Value& key) {
        return std::any_of(soundTitles.begin(), soundTitles.end(), [&](const Constant& c) {
            return Value(std::get<std::string_view>(c.value)) == key;
        });
    };
    // This is the reverse of the loop above. Together they make the titles and the table's keys
    // the same set, so neither an unlisted sound nor a title without an entry gets through.
    for (const auto& key : audio->keys()) EXPECT_TRUE(isTitle(key)) << key.describe();
}

TEST(GVConfig, MusicIsBackgroundAndTheLoopsRepeat) {
    const auto audio = defaultTables()->table("configGVAudio");
    // The table begins with the menu intro, exactly as the menus expect it.
    EXPECT_EQ(audio->keys().front(), Value("kIntroMenu"));
    // The two raw literals join into one text. The encoded entry has no "loops" key, which is how
    // a sound that plays once is written.
    EXPECT_EQ(gv::json::encode(audio->table("kIntroMenu")),
              R"({"file":"assets/Sounds/MenuIntro.mp3","groups":["generalSoundGroup"],)"
              R"("isBackground":true,"fadein":1000})");

    // An empty Value stands for an absent "loops" key, so both intros must lack it, while the two
    // background tunes carry -1.
    const struct {
        std::string_view title;
        std::string_view group;
        Value loops;
    } music[] = {
        {kIntroMenu, kGeneralSoundGroup, Value()},
        {kBGMMenu, kGeneralSoundGroup, -1},
        {kIntroGame, kGameSoundGroup, Value()},
        {kBGMGame, kGameSoundGroup, -1},
    };
    for (const auto& m : music) {
        const auto entry = audio->table(m.title);
        EXPECT_EQ(entry->get("isBackground"), Value(true)) << m.title;
        EXPECT_EQ(entry->get("loops"), m.loops) << m.title;
        EXPECT_EQ(textsOf(entry->table("groups")), std::vector<std::string>{std::string(m.group)})
            << m.title;
    }
    // Everything else is an effect that plays once.
    for (const auto& [title, entry] : audio->entries()) {
        // The music list is reused as the exclusion list, so a new piece of music must be added to
        // it or it will be tested as an effect.
        const bool isMusic = std::any_of(std::begin(music), std::end(music),
                                         [&](const auto& m) { return Value(m.title) == title; });
        if (isMusic) continue;
        EXPECT_EQ(entry.asTable()->get("isBackground"), Value(false)) << title.describe();
        EXPECT_TRUE(entry.asTable()->get("loops").isNil()) << title.describe();
    }
    // The menus' sounds belong to the general group, the round's to the game group.
    for (const auto title : {kButtonSound1, kBuySound, kNewHighscoreSound}) {
        EXPECT_EQ(textsOf(audio->table(title)->table("groups")),
                  std::vector<std::string>{"generalSoundGroup"})
            << title;
    }
    for (const auto title : {kLowTimeSound, kLoseLifeSound, KBombExplosionSound, kPrisonerSound}) {
        EXPECT_EQ(textsOf(audio->table(title)->table("groups")),
                  std::vector<std::string>{"gameSoundGroup"})
            << title;
    }
}

TEST(GVConfig, ProductsCarryWhatThePregameSceneReliesOn) {
    const auto products = defaultTables()->table("configGVProducts");
    // The columns are the product bought, the credit it grants and whether it can be used up.
    // Names need not match: kProductBombDesarmer grants kCreditFastBombRemove.
    const struct {
        std::string_view product;
        std::string_view grants;
        bool consumable;
    } cases[] = {
        {kProductMarker, kCreditMarker, true},
        {kProductBombDesarmer, kCreditFastBombRemove, true},
        {kProductBugRemover, kCreditBugRemover, false},
        {kProductDaytime, kCreditkDaytime, false},
        {kProductEndless, kCreditEndless, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.product));
        const auto record = products->table(c.product);
        ASSERT_TRUE(record);
        const auto charge = record->table("chargeCredits");
        ASSERT_TRUE(charge);
        ASSERT_EQ(charge->length(), 1u);
        EXPECT_EQ(charge->at(1).asTable()->get("name"), Value("kCreditCoins"));
        // The price has to be a positive number of coins, but its amount is left open so that
        // prices can change without touching this test.
        EXPECT_GT(charge->at(1).asTable()->numberOr("quantity", 0), 0);
        const auto grant = record->table("purchaseCredits");
        ASSERT_TRUE(grant);
        ASSERT_EQ(grant->length(), 1u);
        EXPECT_EQ(grant->at(1).asTable()->get("name"), Value(c.grants));
        // The fallback of 0 makes a missing quantity fail for both kinds of product, as it is
        // neither above 1 nor equal to 1.
        const double quantity = grant->at(1).asTable()->numberOr("quantity", 0);
        // Consumables sell a few uses at once; the rest are owned once bought.
        EXPECT_TRUE(c.consumable ? quantity > 1 : quantity == 1) << quantity;
        EXPECT_EQ(record->get("consumable"), Value(c.consumable));
        EXPECT_TRUE(record->get("name").isNil());  // written by the product manager on fetch
    }
}

TEST(GVConfig, OutsideServicesDefaultToPlaceholdersThatReachNobody) {
    const auto tables = defaultTables();
    // The path is a list because some addresses lie one table deeper, as the link inside
    // "shareInfo" does.
    const struct {
        const char* table;
        std::vector<const char*> path;
        const char* address;
    } addresses[] = {
        {"configGVRegister", {"iOS"}, "https://links.zorvane.invalid/zorvane-register"},
        {"configGVRegister", {"android"}, "https://links.zorvane.invalid/zorvaneand-register"},
        {"configGVMoreGames", {"url"}, "https://games.zorvane.invalid/?from=zorvane"},
        {"configGVAds", {"urliOS"}, "https://storage.zorvane.invalid/ads/zorvane-ads-ios.json"},
        {"configGVAds", {"urlAndroid"}, "https://storage.zorvane.invalid/ads/zorvane-ads-and.json"},
        {"configGVFB", {"shareInfo", "link"}, "https://links.zorvane.invalid/redirect-zorvane"},
        {"configGVFB",
         {"shareScore", "picture"},
         "https://storage.zorvane.invalid/icons/zorvane.png"},
    };
    for (const auto& a : addresses) {
        EXPECT_EQ(at(tables->table(a.table), a.path), Value(a.address)) << a.table;
    }

    // The keys are held to a length and an alphabet, not to exact texts. The push pair is listed
    // for both values of the debug flag, since each build selects a different one.
    const struct {
        Value key;
        const char* form;
    } secrets[] = {
        {tables->table("configGVAnalytics")->get("iOS"), "[A-Z0-9]{20}"},
        {tables->table("configGVAnalytics")->get("android"), "[A-Z0-9]{20}"},
        {defaultTables(true)->table("configGVPush")->get("appKey"), "[A-Za-z0-9_]{22}"},
        {defaultTables(true)->table("configGVPush")->get("appSecret"), "[A-Za-z0-9_]{22}"},
        {defaultTables(false)->table("configGVPush")->get("appKey"), "[A-Za-z0-9_]{22}"},
        {defaultTables(false)->table("configGVPush")->get("appSecret"), "[A-Za-z0-9_]{22}"},
    };
    for (const auto& s : secrets) {
        // std::regex_match has to cover the whole text, so a key that is one character too long
        // fails even though part of it would fit.
        EXPECT_TRUE(std::regex_match(s.key.asString(), std::regex(s.form))) << s.key.asString();
    }
}

TEST(GVConfig, SettingsReplaceHostsIdentifiersAndKeys) {
    TestApp app;
    // One host is given with a trailing slash and the other without, so both ways of joining a
    // path are exercised.
    loadGVConfig(app, {
                          {"ZORVANE_LINK_HOST", "http://127.0.0.1:8123/"},
                          {"ZORVANE_STORAGE_HOST", "http://127.0.0.1:8124"},
                          {"ZORVANE_APPSTORE_ID", "987654321"},
                          {"ZORVANE_ANDROID_BUNDLE", "org.example.zorvane"},
                          {"ZORVANE_SOCIAL_APP_ID", "112233445566778"},
                          {"ZORVANE_LEADERBOARD_DAYTIME_ID", "4242"},
                          {"ZORVANE_ANALYTICS_KEY_ANDROID", "ABCDEFGHIJ0123456789"},
                      });
    const struct {
        const char* table;
        std::vector<const char*> path;
        const char* value;
    } cases[] = {
        // A trailing "/" of a host is dropped, so paths join cleanly.
        {"configGVRegister", {"iOS"}, "http://127.0.0.1:8123/zorvane-register"},
        {"configGVFB", {"shareScore", "link"}, "http://127.0.0.1:8123/redirect-zorvane"},
        {"configGVAds", {"urlAndroid"}, "http://127.0.0.1:8124/ads/zorvane-ads-and.json"},
        {"configGV", {"appstoreID"}, "987654321"},
        {"configGV", {"androidBundle"}, "org.example.zorvane"},
        {"configGVFB", {"appId"}, "112233445566778"},
        {"configGVGameNetwork", {"leaderboards", "highScoreDaytime", "openfeintID"}, "4242"},
        {"configGVAnalytics", {"android"}, "ABCDEFGHIJ0123456789"},
    };
    for (const auto& c : cases) {
        // The values are read from the published globals, so this covers the full way from a
        // variable through the settings service and loading to the table.
        EXPECT_EQ(at(gv::globalTable(c.table), c.path), Value(c.value))
            << c.table << "." << c.path.back();
    }
    // Nothing of it is printed.
    EXPECT_TRUE(app.printed().empty());
}

TEST(GVConfig, EverySecretSettingIsMarkedSecret) {
    for (const auto& definition : setting::all) {
        const std::string name(definition.name);
        // The name decides in both directions: a setting with "Key" or "Secret" in its name must
        // be marked, and one without either must not be. The search is case-sensitive, so a new
        // secret setting needs one of these spellings in its name.
        const bool looksSecret =
            name.find("Key") != std::string::npos || name.find("Secret") != std::string::npos;
        EXPECT_EQ(definition.secret, looksSecret) << name;
        // The .invalid top-level domain is reserved and does not resolve, so a host left at its
        // fallback leads to no real server.
        if (!definition.secret && name.find("Host") != std::string::npos) {
            EXPECT_TRUE(std::string(definition.fallback).ends_with(".invalid")) << name;
        }
    }
}
