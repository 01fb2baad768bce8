/*
 * Checks the bridges that translate the ad managers' requests into calls on native ad plugins. A
 * BridgeWorld sets up the device flags, screen globals and settings, registers a recording plugin
 * if wanted, and only then loads one bridge by name. Tests call init first, as it reads the
 * parameters, then request ads and compare the plugin's recorded calls as strings. In the other
 * direction they make the plugin fire its reports and look at the results the callbacks collected.
 * The last tests put the real managers on top of the bridges.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gvkit/GVAds.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "gvkit/GVNatives/NativeAdBridge.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/AdPlugin.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;
using platform::RecordingAdPlugin;
using testing::ThrowsMessage;

namespace {

// The plugin's name does not always follow from the module's: GVInnerActive goes with
// GVNInneractive and GVRevMobNative with GVNRevMob, so both are written out.
struct BridgeName {
    const char* module;
    const char* plugin;
};

// clang-format off
constexpr BridgeName kBridges[] = {
    {"GVMMedia",       "GVNMMedia"},
    {"GVAmazonAds",    "GVNAmazonAds"},
    {"GVChartboost",   "GVNChartboost"},
    {"GVFlurryAds",    "GVNFlurryAds"},
    {"GVInnerActive",  "GVNInneractive"},
    {"GVJumpTap",      "GVNJumpTap"},
    {"GVMoPub",        "GVNMoPub"},
    {"GVMobclix",      "GVNMobclix"},
    {"GVPlayhaven",    "GVNPlayhaven"},
    {"GVRevMobNative", "GVNRevMob"},
    {"GVSmaato",       "GVNSmaato"},
    {"GVVungle",       "GVNVungle"},
};
// clang-format on

Value params(const std::string& json) {
    // Text that does not decode becomes a default Value without any error here, so a slip in a
    // case's JSON shows only in what the bridge then does.
    return gv::json::decode(json).value_or(Value());
}

// A world of one bridge, its plugin recorded when `withPlugin`, on a device of the given flags
// and output width (the content area is 480 units wide, so 960 pixels make a content scale of
// 0.5), with the results the managers would hear.
struct BridgeWorld {
    testing_support::TestApp app;
    std::shared_ptr<RecordingAdPlugin> plugin = std::make_shared<RecordingAdPlugin>();
    std::shared_ptr<gv::NativeAdBridge> bridge;
    std::vector<std::string> results;

    explicit BridgeWorld(const BridgeName& name, bool withPlugin = true,
                         gv::TablePtr flags = Table::make(), int outputWidth = 960) {
        // The height keeps the 3:2 shape of the 480 x 320 content: 960 gives 640 and 1920 gives
        // 1280. Multiplying before dividing keeps the integer result exact for these widths.
        app.setOutputSize(outputWidth, outputWidth * 2 / 3);
        // A fixed environment keeps the machine's own variables out of the tests. The two MARKER
        // values can be recognised wherever they turn up, in plugin calls or in printed lines.
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment(
                {{"ZORVANE_AD_JUMP_TAP_PUBLISHER_ALIAS", "MARKER-ALIAS"},
                 {"ZORVANE_AD_SMAATO_PUBLISHER_ID", "MARKER-PUBLISHER"}}),
            std::nullopt));
        gv::setGlobal("platform", flags);
        gv::setGlobal("screenLeft", 0);
        gv::setGlobal("screenTop", 0);
        if (withPlugin) {
            // Added before the module is loaded, because a bridge reports a missing plugin as soon
            // as it is loaded.
            app.runtime().service<platform::NativeExtensions>().add(name.plugin, Value(plugin));
        }
        // The concrete module is chosen by name at run time, and the tests reach it through the
        // common base type alone.
        bridge =
            platform::requireAs<gv::NativeAdBridge>(std::string("gvkit.GVNatives.") + name.module);
    }
    gv::AdNetworkModule::BannerResult bannerResult(const std::string& tag) {
        // The callback holds this world's address, so it must not be called after the world is
        // gone; the tag is copied. A result reads like "a banner ok mmedia", with a question mark
        // when no network is named.
        return [this, tag](bool success, std::optional<std::string> network) {
            results.push_back(tag + (success ? " banner ok " : " banner failed ") +
                              network.value_or("?"));
        };
    }
    gv::AdNetworkModule::InterstitialResult interstitialResult(const std::string& tag) {
        return [this, tag](bool success) {
            results.push_back(tag + (success ? " interstitial ok" : " interstitial failed"));
        };
    }
    // Every operation a manager may call, in turn.
    void runEveryOperation(const Value& networkParams) {
        // The first init has empty callbacks and the second brings a click and a close handler.
        // The difference between the two shows which bridges start their plugin again and which
        // only add the handlers.
        bridge->init(networkParams, {}, {});
        bridge->init(
            networkParams, [] {}, [] {});
        bridge->showBanner(10, 270, std::nullopt, bannerResult("a"));
        bridge->hideBanner();
        bridge->showInterstitial("HomeScreen", interstitialResult("a"));
        bridge->interstitialEnabled(false);
        bridge->cacheScreen("HomeScreen");
        bridge->showMoreGames();
        bridge->showIncentivizedInterstitial([](const Value&) {}, true);
        bridge->hasOfferAvailable();
    }
};

const BridgeName& bridgeNamed(const std::string& module) {
    for (const auto& name : kBridges) {
        if (module == name.module) return name;
    }
    // An unknown name throws, so a misspelt case ends its test. The reference returned above
    // points into kBridges, which lives as long as the program.
    throw std::out_of_range(module);
}

}  // namespace

// The calls each bridge makes of its plugin, for every operation of the managers in turn: a
// first registration without callbacks, a second with them, a banner at (10, 270), its hide, an
// interstitial for "HomeScreen", disabling, pre-loading, a more-games wall and a rewarded ad.
TEST(NativeAdBridges, EachBridgeCallsItsPluginAsItsRowSays) {
    struct Case {
        const char* module;
        const char* params;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> suspendAndLoaded = {"registerFakeSuspend",
                                                       "registerAdsLoadedCallback"};
    // GVChartboost, GVInnerActive, GVMobclix and GVPlayhaven repeat their whole start at the
    // second init, GVRevMobNative repeats only the loaded callback, and the others start once. An
    // operation that a bridge does not pass on leaves no call, so GVAmazonAds shows nothing after
    // hideBanner and only GVChartboost answers showMoreGames. For interstitials GVPlayhaven sends
    // the screen name in lower case, GVChartboost and GVVungle send it as given, and the rest send
    // none.
    const Case cases[] = {
        {"GVMMedia",
         R"({"bannerId": "B-1", "interstitialId": "I-1", "autorefresh": true})",
         {"init B-1 I-1", "registerFakeSuspend", "registerAdsLoadedCallback", "setAutorefresh true",
          "registerDidClickCallback", "registerDidCloseCallback",
          "showBanner 10 270 true smallBanner", "hideBanner", "showInterstitial",
          "interstitialEnabled false", "cacheInterstitial"}},
        {"GVAmazonAds",
         R"({"appId": "A-1"})",
         {"init A-1", "registerFakeSuspend", "registerAdsLoadedCallback",
          "showBanner 10 270 true smallBanner", "hideBanner"}},
        {"GVChartboost",
         R"({"appId": "A-1", "appSignature": "S-1"})",
         {"init A-1 S-1", "registerAdsLoadedCallback", "init A-1 S-1", "registerAdsLoadedCallback",
          "registerDidClickCallback", "registerDidCloseCallback", "showInterstitial HomeScreen",
          "interstitialEnabled false", "cacheInterstitial HomeScreen", "showMoreGames"}},
        {"GVFlurryAds",
         R"({"bannerId": "B-1", "interstitialId": "I-1", "bannerPosition": "BottomBanner",
             "testMode": true})",
         {"init B-1 I-1 true", "registerAdsLoadedCallback", "setAutorefresh false",
          "registerDidClickCallback", "registerDidCloseCallback", "showBanner 0 270 BottomBanner",
          "hideBanner", "showInterstitial", "interstitialEnabled false", "cacheInterstitial"}},
        {"GVInnerActive",
         R"({"appID": "A-1", "autorefresh": true})",
         {"init A-1", "registerAdsLoadedCallback", "setAutorefresh true", "init A-1",
          "registerAdsLoadedCallback", "setAutorefresh true", "showBanner 10 270", "hideBanner"}},
        {"GVJumpTap",
         R"({"appId": "A-1", "phoneBannerId": "PB-1", "phoneInterstitialId": "PI-1",
             "tabletBannerId": "TB-1"})",
         {"init MARKER-ALIAS A-1 PB-1 PI-1", "registerAdsLoadedCallback", "registerFakeSuspend",
          "setAutorefresh false", "registerDidClickCallback", "registerDidCloseCallback",
          "showBanner 10 270 true smallBanner", "hideBanner", "showInterstitial",
          "interstitialEnabled false", "cacheInterstitial"}},
        {"GVMoPub",
         R"({"phoneBannerId": "PB-1", "phoneInterstitialId": "PI-1"})",
         {"init PI-1", "registerAdsLoadedCallback", "setAutorefresh false",
          "showBanner 10 270 PB-1 true", "hideBanner", "showInterstitial",
          "interstitialEnabled false", "cacheInterstitial"}},
        {"GVMobclix",
         R"({"applicationId": "A-1"})",
         {"init A-1", "registerAdsLoadedCallback", "setAutorefresh false", "init A-1",
          "registerAdsLoadedCallback", "setAutorefresh false", "showBanner 10 270", "hideBanner"}},
        {"GVPlayhaven",
         R"({"appToken": "T-1", "appSecret": "S-1"})",
         {"init T-1 S-1", "registerAdsLoadedCallback", "init T-1 S-1", "registerAdsLoadedCallback",
          "registerDidClickCallback", "registerDidCloseCallback", "showInterstitial homescreen",
          "interstitialEnabled false", "cacheInterstitial homescreen"}},
        {"GVRevMobNative",
         R"({"applicationId": "A-1"})",
         {"init A-1 smallBanner", "registerAdsLoadedCallback", "registerAdsLoadedCallback",
          "showBanner 10 270", "hideBanner", "showInterstitial", "interstitialEnabled false",
          "cacheInterstitial"}},
        {"GVSmaato",
         R"({"phoneBannerId": "PB-1", "phoneInterstitialId": "PI-1"})",
         {"init MARKER-PUBLISHER PB-1", "registerFakeSuspend", "setAutorefresh false",
          "registerAdsLoadedCallback", "registerDidClickCallback", "registerDidCloseCallback",
          "showBanner 10 270 true", "hideBanner", "showInterstitial", "interstitialEnabled false",
          "cacheInterstitial"}},
        {"GVVungle",
         R"({"appId": "A-1"})",
         {"init A-1", "registerAdsLoadedCallback", "registerIncentivizedClosedCallback",
          "registerDidClickCallback", "registerDidCloseCallback", "showInterstitial HomeScreen",
          "interstitialEnabled false", "showIncentivizedInterstitial true", "hasOfferAvailable"}},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh world, so no recorded call, global or initialised bridge carries
        // over to the next.
        BridgeWorld world(bridgeNamed(c.module));
        world.runEveryOperation(params(c.params));
        EXPECT_EQ(world.plugin->calls(), c.calls) << c.module;
        EXPECT_TRUE(world.bridge->isInitialised()) << c.module;
        for (const auto& line : world.app.printed()) {
            // The MARKER ids do reach the plugin, in the init calls of GVJumpTap and GVSmaato, but
            // must not appear in anything the app prints.
            EXPECT_EQ(line.find("MARKER"), std::string::npos) << c.module << ": " << line;
        }
    }
}

TEST(NativeAdBridges, WithoutItsPluginABridgeSaysSoOnceAndDoesNothingButItsChecks) {
    struct Case {
        const char* module;
        std::optional<std::string> assertion;  // of an `init` without ids
    };
    // An empty assertion marks a bridge that accepts an init without ids.
    const Case cases[] = {
        {"GVMMedia",
         "GVAds :: Error :: GVMMedia requires at least a bannerId or an interstitialId"},
        {"GVAmazonAds", "GVAds :: Error :: GVAmazonAds requires an appId"},
        {"GVChartboost", "GVChartboost - missing app info"},
        {"GVFlurryAds",
         "GVAds :: Error :: GVFlurryAds requires at least a bannerId or an interstitialId"},
        {"GVInnerActive", std::nullopt},
        {"GVJumpTap",
         "GVAds :: Error :: GVJumpTap requires at least one bannerId or one interstitialId"},
        {"GVMoPub",
         "GVAds :: Error :: GVMoPub requires at least one bannerId or one interstitialId"},
        {"GVMobclix", std::nullopt},
        {"GVPlayhaven", "GVPlayhaven - missing app info"},
        {"GVRevMobNative", std::nullopt},
        {"GVSmaato",
         "GVAds :: Error :: GVSmaato requires at least one bannerId or one interstitialId"},
        {"GVVungle", "GVVungle - missing app info"},
    };
    for (const auto& c : cases) {
        const auto& name = bridgeNamed(c.module);
        BridgeWorld world(name, false);
        // Loading alone prints the line, before any operation is called. The whole list is
        // compared, so a second line would fail as well.
        EXPECT_EQ(world.app.printed(),
                  std::vector<std::string>{std::string("Kestrum Enterprise: ") + name.plugin +
                                           " missing."})
            << c.module;
        if (c.assertion) {
            // The parameters are a table with one unrelated key, so it is the check for ids that
            // speaks. It runs although there is no plugin to start.
            EXPECT_THAT([&] { world.bridge->init(params(R"({"other": 1})"), {}, {}); },
                        ThrowsMessage<gv::AssertionError>(*c.assertion))
                << c.module;
        } else {
            EXPECT_NO_THROW(world.bridge->init(params(R"({"other": 1})"), {}, {})) << c.module;
        }
        // Drops the line from loading, so the last check of the loop sees only what the operations
        // print.
        world.app.clearPrinted();
        // One table carries enough ids for each bridge that checks them, so no init throws here.
        // Without device flags the phone ids count, which is why phoneBannerId serves GVJumpTap,
        // GVMoPub and GVSmaato.
        world.runEveryOperation(params(
            R"({"bannerId": "B", "interstitialId": "I", "appId": "A", "appSignature": "S",
                "phoneBannerId": "P", "appToken": "T", "appSecret": "S"})"));
        // Gives a delayed callback the chance to fire before the results are expected to be empty.
        world.app.advance(100);
        EXPECT_TRUE(world.results.empty()) << c.module << ": nothing ever reports";
        EXPECT_FALSE(world.bridge->hasOfferAvailable()) << c.module;
        EXPECT_TRUE(world.app.printed().empty()) << c.module;
    }
}

TEST(NativeAdBridges, APluginReportReachesTheCallbackKeptAtThatMoment) {
    struct Case {
        const char* module;
        const char* params;
        const char* kind;  // what the plugin reports
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {"GVMMedia",
         R"({"bannerId": "B", "interstitialId": "I"})",
         "banner",
         {"second banner ok mmedia"}},
        {"GVMMedia",
         R"({"bannerId": "B", "interstitialId": "I"})",
         "interstitial",
         {"second interstitial ok"}},
        {"GVFlurryAds", R"({"bannerId": "B"})", "banner", {"second banner ok flurryads"}},
        {"GVInnerActive", R"({"appID": "A"})", "banner", {"second banner ok inneractive_native"}},
        {"GVAmazonAds", R"({"appId": "A"})", "banner", {"second banner ok amazon"}},
        // These plugins report success alone, for the one kind of their network.
        {"GVMobclix", R"({"applicationId": "A"})", "", {"second banner ok mobclix"}},
        {"GVChartboost", R"({"appId": "A", "appSignature": "S"})", "", {"second interstitial ok"}},
        {"GVPlayhaven", R"({"appToken": "T", "appSecret": "S"})", "", {"second interstitial ok"}},
        {"GVVungle", R"({"appId": "A"})", "", {"second interstitial ok"}},
    };
    for (const auto& c : cases) {
        BridgeWorld world(bridgeNamed(c.module));
        world.bridge->init(params(c.params), {}, {});
        // Two rounds of requests under different tags: the second round's callbacks replace the
        // first's, so only "second" may appear in the results.
        for (const char* tag : {"first", "second"}) {
            world.bridge->showBanner(0, 0, std::nullopt, world.bannerResult(tag));
            // Both kinds are requested whatever the case reports. This also shows that a banner
            // report does not reach the interstitial callback, nor the reverse.
            world.bridge->showInterstitial("HomeScreen", world.interstitialResult(tag));
        }
        // A request that brings no banner callback keeps the one before.
        world.bridge->showBanner(0, 0, std::nullopt, {});
        // A request of a kind without its id can fail at once and leave a result, so the list is
        // emptied to count the plugin's report alone.
        world.results.clear();
        ASSERT_TRUE(world.plugin->fireLoaded(true, c.kind)) << c.module;
        EXPECT_EQ(world.results, c.results) << c.module << " " << c.kind;
    }
}

TEST(NativeAdBridges, RevMobNativeReplacesItsBannerCallbackAtEveryRequestAlsoByNone) {
    BridgeWorld world(bridgeNamed("GVRevMobNative"));
    world.bridge->init(params(R"({"applicationId": "A"})"), {}, {});
    world.bridge->showBanner(0, 0, std::nullopt, world.bannerResult("first"));
    world.plugin->fireLoaded(true, "banner");
    // The bridges in the test above keep their callback after a request like this. Here the empty
    // one takes its place, so the second report adds nothing and a single result remains.
    world.bridge->showBanner(0, 0, std::nullopt, {});
    world.plugin->fireLoaded(true, "banner");
    EXPECT_EQ(world.results, std::vector<std::string>{"first banner ok revmob_native"});
}

TEST(NativeAdBridges, ARequestOfAKindWithoutItsIdFailsAtOnce) {
    struct Case {
        const char* module;
        const char* params;
        std::vector<std::string> calls;
        std::vector<std::string> results;
    };
    // An absent id is passed to the plugin's init as nil, and a request of that kind ends in the
    // bridge with a failure. With only a bannerId GVMMedia makes neither showInterstitial nor
    // cacheInterstitial; with only an interstitialId it makes both but no showBanner. A failed
    // banner names its network, while a failed interstitial has no name to give.
    const Case cases[] = {
        {"GVMMedia",
         R"({"bannerId": "B"})",
         {"init B nil", "registerFakeSuspend", "registerAdsLoadedCallback", "setAutorefresh false",
          "showBanner 0 0 true smallBanner"},
         {"a interstitial failed"}},
        {"GVMMedia",
         R"({"interstitialId": "I"})",
         {"init nil I", "registerFakeSuspend", "registerAdsLoadedCallback", "setAutorefresh false",
          "showInterstitial", "cacheInterstitial"},
         {"a banner failed mmedia"}},
        // Without an interstitial id the plugin is never started.
        {"GVMoPub",
         R"({"phoneBannerId": "PB"})",
         {"registerAdsLoadedCallback", "setAutorefresh false", "showBanner 0 0 PB true"},
         {"a interstitial failed"}},
        // A tablet's ids are not a phone's.
        {"GVSmaato",
         R"({"tabletBannerId": "TB", "tabletInterstitialId": "TI"})",
         {"init MARKER-PUBLISHER nil", "registerFakeSuspend", "setAutorefresh false",
          "registerAdsLoadedCallback"},
         {"a banner failed smaato", "a interstitial failed"}},
    };
    for (const auto& c : cases) {
        BridgeWorld world(bridgeNamed(c.module));
        world.bridge->init(params(c.params), {}, {});
        world.bridge->showBanner(0, 0, std::nullopt, world.bannerResult("a"));
        world.bridge->showInterstitial("HomeScreen", world.interstitialResult("a"));
        // Pre-loading takes no callback, so without an id it leaves neither a call nor a result.
        world.bridge->cacheScreen("HomeScreen");
        EXPECT_EQ(world.plugin->calls(), c.calls) << c.module << " " << c.params;
        EXPECT_EQ(world.results, c.results) << c.module << " " << c.params;
    }
}

TEST(NativeAdBridges, TabletsGetBannersOfTheirRowsSizeInContentUnits) {
    // Functions rather than shared constants, so each case gets a flags table of its own.
    const auto tablet = [] { return Table::of({{"tablet", true}}); };
    const auto iPad = [] { return Table::of({{"ios", true}, {"iPad", true}, {"tablet", true}}); };
    struct Case {
        const char* module;
        const char* params;
        gv::TablePtr flags;
        int outputWidth;
        double width;
        double height;
    };
    // Tablet sizes are pixels times the content scale, 480 / outputWidth: at 960, 728 x 90 gives
    // 364 x 45 and 468 x 60 gives 234 x 30. An iPad at 1920 has scale 0.25, so 728 x 90 gives 182
    // x 22.5, doubled to 364 x 45; at 960 the scale of 0.5 gives that without doubling. A phone's
    // 320 x 50 is not scaled. The parameter that asks for a larger banner differs by network:
    // tabletBannerSize, bannerSize or ipadBannerSize.
    const Case cases[] = {
        {"GVMMedia", R"({"bannerId": "B"})", Table::make(), 960, 320, 50},
        {"GVMMedia", R"({"bannerId": "B"})", tablet(), 960, 240, 30},
        {"GVMMedia", R"({"bannerId": "B", "tabletBannerSize": "largeBanner"})", tablet(), 960, 364,
         45},
        // Content scale 0.25 on an iPad: doubled.
        {"GVMMedia", R"({"bannerId": "B", "tabletBannerSize": "largeBanner"})", iPad(), 1920, 364,
         45},
        {"GVMMedia", R"({"bannerId": "B", "tabletBannerSize": "largeBanner"})", iPad(), 960, 364,
         45},
        {"GVAmazonAds", R"({"appId": "A"})", tablet(), 960, 300, 45},
        {"GVAmazonAds", R"({"appId": "A", "tabletBannerSize": "x"})", tablet(), 960, 364, 45},
        {"GVFlurryAds", R"({"bannerId": "B"})", tablet(), 960, 320, 45},
        {"GVInnerActive", R"({"appID": "A"})", tablet(), 960, 234, 30},
        {"GVInnerActive", R"({"appID": "A", "tabletBannerSize": "big"})", tablet(), 960, 364, 45},
        {"GVJumpTap", R"({"tabletBannerId": "B"})", tablet(), 960, 234, 30},
        {"GVJumpTap", R"({"tabletBannerId": "B", "bannerSize": "largeBanner"})", tablet(), 960, 364,
         45},
        {"GVMoPub", R"({"tabletBannerId": "B"})", tablet(), 960, 364, 45},
        {"GVSmaato", R"({"tabletBannerId": "B"})", tablet(), 960, 364, 45},
        {"GVMobclix", R"({"applicationId": "A"})", tablet(), 960, 320, 50},
        // An iPad's mobclix banner is 468 x 60 pixels, never doubled; a large one 728 x 90.
        {"GVMobclix", R"({"applicationId": "A", "tabletBannerSize": "x"})", iPad(), 1920, 117, 15},
        {"GVMobclix", R"({"applicationId": "A", "ipadBannerSize": "largeBanner"})", iPad(), 1920,
         364, 45},
        {"GVRevMobNative", R"({"applicationId": "A", "tabletBannerSize": "largeBanner"})", tablet(),
         960, 384, 45},
        {"GVRevMobNative", R"({"applicationId": "A"})", tablet(), 960, 320, 50},
    };
    for (const auto& c : cases) {
        BridgeWorld world(bridgeNamed(c.module), true, c.flags, c.outputWidth);
        // The size depends on the parameters as well as on the device, so it is read after init.
        // GVAmazonAds and GVInnerActive choose the larger banner even for values such as "x" and
        // "big".
        world.bridge->init(params(c.params), {}, {});
        EXPECT_DOUBLE_EQ(world.bridge->bannerWidth(), c.width) << c.module << " " << c.params;
        EXPECT_DOUBLE_EQ(world.bridge->bannerHeight(), c.height) << c.module << " " << c.params;
    }
}

TEST(NativeAdBridges, TheBannerPositionBecomesThePluginsNativePoint) {
    struct Case {
        const char* device;
        gv::TablePtr flags;
        int outputWidth;
        double screenLeft;
        std::optional<gv::BannerAnchor> anchor;
        double x, y;
        std::string call;
    };
    // On the phone x is 0 - (-20) = 20. The tablet's banner measures 364 x 45 units, so its corner
    // is 240 - 182 = 58 and 320 - 45 = 275. Android divides by the scale of 0.5: 100 becomes 200
    // and 200 becomes 400. The iPad at 1920 gets 100 / 0.25 / 2 = 200, and at 960 simply 100 / 0.5
    // = 200. The flag after the point is false only in the row with the tablet flag.
    const Case cases[] = {
        {"a phone, in content units from the visible area's corner", Table::make(), 960, -20,
         std::nullopt, 0, 272, "showBanner 20 272 true largeBanner"},
        {"a tablet's 728 x 90 banner anchored at its bottom centre", Table::of({{"tablet", true}}),
         960, 0, gv::GVAds::bottomCenter, 240, 320, "showBanner 58 275 false largeBanner"},
        {"Android at 2 pixels a unit", Table::of({{"android", true}}), 960, 0, std::nullopt, 100,
         200, "showBanner 200 400 true largeBanner"},
        // Content scale 0.25: divided by it, then halved.
        {"an iPad at 4 pixels a unit", Table::of({{"iPad", true}}), 1920, 0, std::nullopt, 100, 200,
         "showBanner 200 400 true largeBanner"},
        {"an iPad at 2 pixels a unit", Table::of({{"iPad", true}}), 960, 0, std::nullopt, 100, 200,
         "showBanner 200 400 true largeBanner"},
    };
    for (const auto& c : cases) {
        BridgeWorld world(bridgeNamed("GVMMedia"), true, c.flags, c.outputWidth);
        // Replaces the 0 that BridgeWorld set before loading. The expected 20 in the first row
        // shows that the bridge does not keep the edge it could have read at load time.
        gv::setGlobal("screenLeft", c.screenLeft);
        world.bridge->init(params(R"({"bannerId": "B", "tabletBannerSize": "largeBanner"})"), {},
                           {});
        // Removes the calls made by init, so the list holds the one showBanner.
        world.plugin->clearCalls();
        world.bridge->showBanner(c.x, c.y, c.anchor, {});
        EXPECT_EQ(world.plugin->calls(), std::vector<std::string>{c.call}) << c.device;
    }
}

TEST(NativeAdBridges, TheAmazonAndFlurryBannersTakeTheirOwnCoordinates) {
    {
        // Content units as they are, the anchor applied.
        BridgeWorld world(bridgeNamed("GVAmazonAds"), true, Table::of({{"android", true}}));
        // A bridge that counted from the visible corner would turn the expected x of 80 into 100.
        gv::setGlobal("screenLeft", -20);
        world.bridge->init(params(R"({"appId": "A"})"), {}, {});
        world.plugin->clearCalls();
        // The banner is 320 x 50, so anchoring its bottom centre at (240, 320) puts the corner at
        // 240 - 160 = 80 and 320 - 50 = 270. The android flag does not turn these into pixels
        // here.
        world.bridge->showBanner(240, 320, gv::GVAds::bottomCenter, {});
        EXPECT_EQ(world.plugin->calls(),
                  std::vector<std::string>{"showBanner 80 270 true smallBanner"});
    }
    {
        // The vertical part of the anchor alone, and only y converted.
        BridgeWorld world(bridgeNamed("GVFlurryAds"), true, Table::of({{"android", true}}));
        world.bridge->init(params(R"({"bannerId": "B"})"), {}, {});
        world.plugin->clearCalls();
        // The top edge is 320 - 50 = 270 units, and 270 / 0.5 gives 540 pixels. The requested x of
        // 240 is sent as 0. Without a bannerPosition parameter the plugin is told TopBanner.
        world.bridge->showBanner(240, 320, gv::GVAds::bottomCenter, {});
        EXPECT_EQ(world.plugin->calls(), std::vector<std::string>{"showBanner 0 540 TopBanner"});
    }
}

TEST(NativeAdBridges, VunglePassesTheRewardedOutcomeUnchanged) {
    BridgeWorld world(bridgeNamed("GVVungle"));
    world.bridge->init(params(R"({"appId": "A"})"), {}, {});
    EXPECT_FALSE(world.bridge->hasOfferAvailable());
    // The plugin's answer changes after init and the bridge follows, so it does not hold on to the
    // first answer.
    world.plugin->setOfferAvailable(true);
    EXPECT_TRUE(world.bridge->hasOfferAvailable());
    std::vector<Value> outcomes;
    // The callback stays in place after a report: both closings below reach this one function, a
    // table as well as a plain string.
    world.bridge->showIncentivizedInterstitial([&](const Value& o) { outcomes.push_back(o); },
                                               false);
    EXPECT_EQ(world.plugin->calls().back(), "showIncentivizedInterstitial false");
    const auto outcome = Table::of({{"completed", true}, {"extra", "kept"}});
    world.plugin->fireOfferClosed(Value(outcome));
    world.plugin->fireOfferClosed(Value("plain"));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], Value(outcome)) << "the same table";
    EXPECT_EQ(outcomes[1], Value("plain"));
}

TEST(NativeAdBridges, TheSyntheticSuspendIsAnApplicationSuspendForEveryListener) {
    BridgeWorld world(bridgeNamed("GVMMedia"));
    world.bridge->init(params(R"({"bannerId": "B"})"), {}, {});
    std::vector<std::string> types;
    // The plugin's signal arrives as an ordinary system event, so a listener needs no knowledge of
    // the bridge. The bridge registered for the signal during init, so the listener may be added
    // afterwards.
    world.app.runtime().events().addEventListener(
        "system", gv::makeProcedure([&](const gv::Args& args) {
            types.push_back(gv::arg(args, 0).toTable()->stringOr("type", ""));
        }));
    ASSERT_TRUE(world.plugin->fireFakeSuspend());
    EXPECT_EQ(types, std::vector<std::string>{"applicationSuspend"});
}

// The managers share one module per network: for "mmedia" the banner manager initialises it
// first, with the parameters alone; the interstitial manager's registration only brings its
// click and close callbacks.
TEST(NativeAdBridges, TwoManagersInitialiseOneSharedBridge) {
    BridgeWorld world(bridgeNamed("GVMMedia"));
    // Set before the managers load the network's module, whose full name begins with this path.
    gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
    const auto banner = platform::requireAs<gv::GVBanner>("gvkit.GVAds.GVBanner");
    const auto interstitials =
        platform::requireAs<gv::GVInterstitial>("gvkit.GVInterstitial.GVInterstitial");
    gv::AdNetworkEntry entry;
    entry.name = "mmedia";
    // One entry lists both kinds, so the two managers hand the bridge the same parameters.
    entry.type = {"banner", "interstitial"};
    entry.enabled = true;
    entry.weight = 1;
    entry.networkParams = params(R"({"bannerId": "B", "interstitialId": "I"})");
    banner->addNetwork(entry);
    EXPECT_EQ(world.plugin->calls(),
              (std::vector<std::string>{"init B I", "registerFakeSuspend",
                                        "registerAdsLoadedCallback", "setAutorefresh false"}));
    world.plugin->clearCalls();
    // The bridge is already initialised, so the plugin is not started again and its loaded
    // callback is not registered a second time.
    interstitials->addNetwork(entry);
    EXPECT_EQ(world.plugin->calls(),
              (std::vector<std::string>{"registerDidClickCallback", "registerDidCloseCallback"}));
    std::vector<std::string> events;
    world.app.runtime().events().addEventListener(
        "clickedInterstitial", gv::makeProcedure([&](const gv::Args&) { events.push_back("c"); }));
    // The click goes from the plugin through the bridge to the handler this manager registered,
    // and is heard as one application event.
    world.plugin->fireClick();
    EXPECT_EQ(events.size(), 1u);
}

TEST(NativeAdBridges, AMissingPluginsBannerEndsByTheRotationsTimeOut) {
    BridgeWorld world(bridgeNamed("GVMMedia"), false);
    gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
    const auto banner = platform::requireAs<gv::GVBanner>("gvkit.GVAds.GVBanner");
    gv::AdNetworkEntry entry;
    entry.name = "mmedia";
    entry.type = {"banner"};
    entry.enabled = true;
    entry.weight = 1;
    entry.networkParams = params(R"({"bannerId": "B"})");
    banner->addNetwork(entry);
    banner->showBanner();
    // The bridge never reports, so nothing but the time-out can end the request. It still waits at
    // 14990 and has ended at 14990 + 40 = 15030, so the limit lies between the two.
    world.app.advance(14990);
    EXPECT_EQ(banner->requestState("mmedia"), gv::GVBanner::RequestState::Waiting);
    world.app.advance(40);
    // An empty state means that the request is no longer open, unlike Waiting above.
    EXPECT_FALSE(banner->requestState("mmedia")) << "failed, and no other network to try";
}

TEST(NativeAdBridges, ADocumentLackingIdsLeavesThatNetworkOutAndRegistersTheRest) {
    testing_support::TestApp app;
    gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
    gv::setGlobal("configGVCredits", Table::of({{"kCreditNoAds", 0}}));
    // Only the vungle plugin is present. The other two networks fail on their missing ids, a check
    // that needs no plugin.
    auto plugin = std::make_shared<RecordingAdPlugin>();
    app.runtime().service<platform::NativeExtensions>().add("GVNVungle", Value(plugin));
    const auto ads = platform::requireAs<gv::GVAds>("gvkit.GVAds");
    ASSERT_TRUE(ads);
    // The document lacks ids in two ways: mmedia has no networkParams at all, and playhaven has an
    // appToken but no appSecret. Only vungle is complete.
    const auto reading = gv::readAdInfo(R"({"networks": [
        {"name": "mmedia", "type": ["banner", "interstitial"], "enabled": true, "weight": 1},
        {"name": "playhaven", "type": ["interstitial"], "enabled": true, "weight": 1,
         "networkParams": {"appToken": "T"}},
        {"name": "vungle", "type": ["interstitial", "incentivizedInterstitial"], "enabled": true,
         "weight": 1, "networkParams": {"appId": "A"}}], "types": {}})");
    ASSERT_TRUE(reading.document);
    // Clears what loading printed, so the lines checked below come from apply.
    app.clearPrinted();
    // A failed init must not escape from apply: it becomes printed lines, and the networks that
    // follow are still registered, as vungle, the last in the document, shows.
    ads->apply(*reading.document);
    // The bridge's own assertion text is printed, and then a warning for each kind the network was
    // listed for: two for mmedia and one for playhaven.
    for (const char* line :
         {"GVAds :: Error :: GVMMedia requires at least a bannerId or an interstitialId",
          "GVAds :: Warning :: network \"mmedia\" was not registered for banner",
          "GVAds :: Warning :: network \"mmedia\" was not registered for interstitial",
          "GVPlayhaven - missing app info",
          "GVAds :: Warning :: network \"playhaven\" was not registered for interstitial"}) {
        EXPECT_TRUE(app.printedLine(line)) << line;
    }
    EXPECT_FALSE(ads->banner().networks().has("mmedia"));
    // vungle is listed for two kinds, so it must be found with both the interstitial and the
    // rewarded manager.
    EXPECT_TRUE(ads->interstitials().networks().has("vungle"));
    EXPECT_TRUE(ads->rewarded().networks().has("vungle"));
}
