/*
 * Drives the ads facade from the download of its document to the calls on the ad networks. The
 * globals are set first, a loopback server is given the JSON answer, and requiring the module then
 * sends the request by itself. Once the answer is handled, the document's networks are registered
 * with the banner, interstitial, more-games and rewarded managers, and recording networks journal
 * what is asked of them. The tests compare that journal, the printed lines and the managers'
 * state. Credits and network errors that should affect registration must be in place before the
 * document is loaded.
 */
#include "gvkit/GVAds.hpp"

#include <gtest/gtest.h>

#include "GVAds/RecordingNetwork.hpp"
#include "gvkit/GVAds/GVAdsMoreGames.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using ads_testing::RecordingNetworks;
using gv::GVAds;
using gv::Table;
using gv::Value;

namespace {

constexpr const char* kPath = "/ads/zorvane-ads-and.json";

// The facade of a Google build whose storage host is a loopback server, over recording networks.
struct AdsWorld {
    // Members are built in this order and destroyed in reverse. The initialiser of networks takes
    // app, so app has to come first, and the world's reference to the facade is dropped before the
    // rest goes.
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    RecordingNetworks networks{app, {"mopub", "mmedia", "chartboost", "vungle", "revmob"}};
    std::shared_ptr<GVAds> ads;

    AdsWorld() {
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
        gv::setGlobal("configGVCredits", Table::of({{"kCreditNoAds", 0}, {"kCreditCoins", 0}}));
        gv::setGlobal("GVStore", Table::of({{"google", true}, {"apple", false}}));
        gv::setGlobal("configGVAds", Table::of({{"urlAndroid", server.url(kPath)},
                                                {"urliOS", server.url("/ads/ios.json")},
                                                {"noAdsCredit", "kCreditNoAds"}}));
    }

    // Serves the document, loads the facade and waits for the answer to be handled.
    GVAds& load(const std::string& document, int status = 200) {
        // The answer has to be in place before the require below, because loading the module sends
        // the request without a call to init.
        server.answer(kPath, {status, document, "application/json"});
        ads = platform::requireAs<GVAds>("gvkit.GVAds");
        settle();
        return *ads;
    }
    // Waits for a request to have arrived as well as for an idle client, because the client may
    // also be idle before anything was sent. After a second init the first condition already
    // holds, so only the pending count keeps it waiting.
    void settle() {
        auto& http = app.runtime().service<platform::HttpClient>();
        app.runUntil([&] { return !server.received().empty() && http.pendingCount() == 0; });
        app.stepFrame();
    }
    // Requires the credits module on its own, so it can be called before load, to affect
    // registration, or after it, to affect only the calls that read the credit.
    void holdNoAds(double amount) {
        platform::requireAs<gv::GVCredits>("gvkit.GVCredits")->setCredits("kCreditNoAds", amount);
    }
};

// Gives each TEST_F a new world. The table-driven tests build AdsWorld themselves, because they
// need one for each case.
struct AdsFixture : ::testing::Test, AdsWorld {};

// Puts networks inside the list and rest inside "types": document("") gives {"networks": [],
// "types": {}}. There is no place for "configs", so a case that needs them writes its whole
// document.
std::string document(const std::string& networks, const std::string& rest = "") {
    return R"({"networks": [)" + networks + R"(], "types": {)" + rest + "}}";
}

}  // namespace

TEST_F(AdsFixture, LoadingPublishesTheFacadeAndRequestsTheStoreBuildsDocument) {
    load(document(""));
    EXPECT_EQ(gv::global<GVAds>("GVAds"), ads);
    EXPECT_EQ(gv::globals()->get("quorvexLibPath"), Value("gvkit.GVQuorvex."));
    // The constant's value is its own name; the rewarded test passes that string as the offer
    // type.
    EXPECT_EQ(gv::globals()->get("kGVAdsIncentivizedInterstitialType"),
              Value("kGVAdsIncentivizedInterstitialType"));
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
    EXPECT_EQ(server.received()[0].path, kPath);
    EXPECT_TRUE(server.received()[0].body.empty());
    EXPECT_FALSE(ads->showingBanner());
}

TEST_F(AdsFixture, TheAnchorsArePublishedAsFractionsOfTheBanner) {
    const std::pair<gv::BannerAnchor, std::pair<double, double>> anchors[] = {
        {GVAds::topLeft, {0, 0}},     {GVAds::topCenter, {0.5, 0}},
        {GVAds::topRight, {1, 0}},    {GVAds::centerLeft, {0, 0.5}},
        {GVAds::center, {0.5, 0.5}},  {GVAds::centerRight, {1, 0.5}},
        {GVAds::bottomLeft, {0, 1}},  {GVAds::bottomCenter, {0.5, 1}},
        {GVAds::bottomRight, {1, 1}},
    };
    // 0, 0.5 and 1 are exact in binary, so comparing for equality works here. bottomCenter, for
    // example, is half the width and the full height.
    for (const auto& [anchor, fractions] : anchors) {
        EXPECT_EQ(anchor.dx, fractions.first);
        EXPECT_EQ(anchor.dy, fractions.second);
    }
}

TEST(GVAdsDocument, TheDocumentFeedsTheManagersInTheirOrder) {
    struct Case {
        const char* name;
        std::string document;
        double noAds;
        std::function<void(AdsWorld&)> check;
    };
    const Case cases[] = {
        {"no configs: a 30 s rotation and no cut-off",
         document(R"({"name": "mopub", "type": ["interstitial"], "enabled": true})",
                  R"("interstitials": {"ScreenGameOver": {"prob": 1}})"),
         0,
         [](AdsWorld& w) {
             EXPECT_EQ(w.ads->banner().cyclingPeriod(), 30);
             EXPECT_EQ(w.ads->interstitials().screenRecord("ScreenGameOver").cutOffTimer, -1);
         }},
        {"configs first, so the screens take the cut-off",
         R"({"configs": {"banner": {"cyclingPeriod": 12}, "interstitial": {"cutOffTimer": 120},
             "incentivizedInterstitial": {}},
             "networks": [], "types": {"interstitials": {"ScreenGameOver": {}}}})",
         0,
         [](AdsWorld& w) {
             EXPECT_EQ(w.ads->banner().cyclingPeriod(), 12);
             // The screen's own entry is empty, so 120 can only come from the interstitial config,
             // which must therefore be applied before the screens are read.
             EXPECT_EQ(w.ads->interstitials().screenRecord("ScreenGameOver").cutOffTimer, 120);
             EXPECT_TRUE(w.app.printedLine("Nothing for now"));
         }},
        {"the banner manager registers first, whatever the list's order",
         document(R"({"name": "mopub", "type": ["interstitial", "banner"], "enabled": true,
                      "weight": 2, "bannerWeight": 0})"),
         0,
         [](AdsWorld& w) {
             // The entry lists interstitial first, yet the banner's plain init precedes the init
             // with callbacks.
             EXPECT_EQ(w.networks.calls(),
                       (std::vector<std::string>{"mopub.init", "mopub.init with callbacks"}));
             // A bannerWeight of 0 counts as given and does not fall back to the common weight;
             // the interstitial has no weight of its own and takes the common 2.
             EXPECT_EQ(w.networks["mopub"].fields.bannerWeight, 0);
             EXPECT_EQ(w.networks["mopub"].fields.interstitialWeight, 2);
         }},
        {"a wall weighs 1 whatever the common weight",
         document(R"({"name": "chartboost", "type": ["moreGames"], "enabled": true, "weight": 0})"),
         0,
         [](AdsWorld& w) {
             EXPECT_EQ(w.networks["chartboost"].fields.moreGamesWeight, 1);
             EXPECT_TRUE(w.ads->hasMoreGamesNetwork());
         }},
        {"the no-ads credit held when the document arrives",
         document(R"({"name": "mopub", "type": ["banner", "interstitial"], "enabled": true},
                     {"name": "chartboost", "type": ["moreGames", "interstitial"], "enabled": true},
                     {"name": "vungle", "type": ["incentivizedInterstitial"], "enabled": true})"),
         1,
         [](AdsWorld& w) {
             // The credit keeps banner and interstitial networks from being registered,
             // chartboost's interstitial half included, while walls and rewarded offers are
             // unaffected.
             EXPECT_TRUE(w.ads->banner().networks().all().empty());
             EXPECT_TRUE(w.ads->interstitials().networks().all().empty());
             EXPECT_TRUE(w.ads->moreGames().networks().has("chartboost"));
             EXPECT_TRUE(w.ads->rewarded().networks().has("vungle"));
             w.ads->showBannerIfNoCredits();
             EXPECT_FALSE(w.ads->showingBanner());
             // The plain call does not stop at the credit, so it goes on and prints that there is
             // nothing to display from.
             w.ads->showBanner();
             EXPECT_TRUE(w.app.printedContaining("Trying to display banner from unavailable"));
         }},
        {"kinds without a manager",
         document(R"({"name": "x", "type": ["sound", "alert"], "enabled": true})"), 0,
         [](AdsWorld& w) {
             EXPECT_TRUE(w.app.printedLine("alert network"));
             EXPECT_TRUE(w.app.printedLine("sound network"));
         }},
        {"a module that refuses its parameters is left out and the others go on",
         document(R"({"name": "mmedia", "type": ["banner", "interstitial"], "enabled": true,
                      "networkParams": {"note": "MARKER-77"}},
                     {"name": "mopub", "type": ["banner"], "enabled": true})"),
         0,
         [](AdsWorld& w) {
             // Two lines are expected: the module's own error and a warning that names the network
             // and the kind. Registration then goes on to mopub, the next entry.
             EXPECT_TRUE(w.app.printedLine(
                 "GVAds :: Error :: GVMMedia requires at least a bannerId or an interstitialId"));
             EXPECT_TRUE(w.app.printedLine(
                 "GVAds :: Warning :: network \"mmedia\" was not registered for banner"));
             EXPECT_FALSE(w.ads->banner().networks().has("mmedia"));
             EXPECT_TRUE(w.ads->banner().networks().has("mopub"));
         }},
        {"not json", "{oops", 0,
         [](AdsWorld& w) {
             EXPECT_TRUE(
                 w.app.printedLine("GVAds :: Error :: Ad info response contained invalid json"));
         }},
        {"not an object", "[1, 2, 3]", 0,
         [](AdsWorld& w) {
             EXPECT_TRUE(
                 w.app.printedLine("GVAds :: Error :: Ad info document is not a JSON object"));
         }},
        {"a broken entry is skipped", document(R"({"type": ["banner"], "enabled": true},
                     {"name": "mopub", "type": ["banner"], "enabled": true})"),
         0,
         [](AdsWorld& w) {
             // The message counts entries from 1, so the nameless first entry is network 1.
             EXPECT_TRUE(w.app.printedLine("GVAds :: Warning :: Ad info network 1 has no name"));
             EXPECT_TRUE(w.ads->banner().networks().has("mopub"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        // Set in every world, but only the case whose document names mmedia runs into it. It has
        // to precede load, during which the networks are initialised.
        world.networks["mmedia"].initError =
            "GVAds :: Error :: GVMMedia requires at least a bannerId or an interstitialId";
        if (c.noAds > 0) {
            world.holdNoAds(c.noAds);
        }
        world.load(c.document);
        c.check(world);
        // The marker sits in one case's networkParams and must not turn up in any printed line, so
        // parameters from the document stay out of the log even when a module refuses them.
        for (const auto& line : world.app.printed()) {
            EXPECT_EQ(line.find("MARKER-77"), std::string::npos) << line;
        }
    }
}

TEST(GVAdsDocument, AFailedDownloadIsOneLineAndNothingIsRegistered) {
    // Either condition alone makes a failed download: 404 with a body that would parse, or 200
    // with an empty body, which is not reported as invalid JSON.
    for (const auto& [status, body] :
         {std::pair{404, std::string("{}")}, std::pair{200, std::string()}}) {
        AdsWorld world;
        world.load(body, status);
        EXPECT_TRUE(world.app.printedLine("GVAds :: Error ::  Download of ads information failed"))
            << status;
        EXPECT_TRUE(world.networks.journal.empty());
    }
}

TEST(GVAdsDocument, WithoutAnAddressOrHostNothingIsRequested) {
    struct Case {
        const char* name;
        // Runs after AdsWorld has set working globals and before the facade is required, so each
        // case changes just one of them.
        std::function<void()> setUp;
        std::string line;
    };
    const Case cases[] = {
        {"no configGVAds", [] { gv::setGlobal("configGVAds", Value()); },
         "GVAds :: Error :: No ad info address: configGVAds or the store build is missing"},
        {"no store flag", [] { gv::setGlobal("GVStore", Table::make()); },
         "GVAds :: Error :: No ad info address: configGVAds or the store build is missing"},
        {"the storage host left unset",
         [] {
             // The .invalid domain is reserved and never resolves; the facade is expected to
             // recognise this host as unset and not even try it.
             gv::globalTable("configGVAds")
                 ->set("urlAndroid", "https://storage.zorvane.invalid/ads/zorvane-ads-and.json");
         },
         "GVAds: ads are off, no storage host is set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        c.setUp();
        // Not world.load, whose settle waits for a request that never comes here.
        const auto ads = platform::requireAs<GVAds>("gvkit.GVAds");
        world.app.advance(100);
        EXPECT_TRUE(world.server.received().empty());
        // The iterators come from two calls, so printed() has to return a reference to one
        // container. A count of 1 rules out a repeated message as well as a missing one.
        EXPECT_EQ(std::count(world.app.printed().begin(), world.app.printed().end(), c.line), 1);
        EXPECT_EQ(world.app.runtime().service<platform::HttpClient>().pendingCount(), 0u);
    }
}

TEST_F(AdsFixture, TheBannerOperationsFollowTheShowingFlag) {
    load(document(R"({"name": "mopub", "type": ["banner"], "enabled": true, "weight": 1})"));
    networks.clear();
    ads->setBannerPosition(0, 272);  // not showing: only stored
    EXPECT_TRUE(networks.journal.empty());
    ads->showBanner();
    ads->showBanner();  // once
    EXPECT_EQ(networks.calls("mopub.showBanner"),
              std::vector<std::string>{"mopub.showBanner 0 272"});
    EXPECT_TRUE(ads->showingBanner());
    // Gives the network's answer by hand: the banner just asked for was a success.
    networks["mopub"].bannerResult(true, "mopub");

    ads->setBannerPosition(10, 200);  // showing: hidden and shown at the new place
    EXPECT_EQ(networks.calls(),
              (std::vector<std::string>{"mopub.showBanner 0 272", "mopub.hideBanner",
                                        "mopub.showBanner 10 200"}));
    networks["mopub"].bannerResult(true, "mopub");
    networks.clear();
    ads->showBannerIfNoCredits();  // reaches the rotation again, also while showing
    EXPECT_EQ(networks.calls(), std::vector<std::string>{"mopub.showBanner 10 200"});
    networks["mopub"].bannerResult(true, "mopub");
    ads->hideBanner();
    // The second hide finds the flag already down and must not reach the network.
    ads->hideBanner();
    EXPECT_EQ(networks.calls("mopub.hideBanner").size(), 1u);
    EXPECT_FALSE(ads->showingBanner());

    // Set while hidden, so it is only stored; the next show carries it together with the position
    // 10 200 kept from before.
    ads->setBannerAnchorPoint(GVAds::bottomLeft);
    ads->showBanner();
    EXPECT_EQ(networks.calls().back(), "mopub.showBanner 10 200 anchored");
}

TEST_F(AdsFixture, TheNoAdsCreditIsReadAtEveryIfNoCreditsCall) {
    load(document(R"({"name": "mopub", "type": ["banner", "interstitial"], "enabled": true,
                     "weight": 1})",
                  R"("interstitials": {"ScreenGameOver": {"prob": 2, "networks": ["mopub"]}})"));
    EXPECT_FALSE(ads->hasNoAdsCredits());
    holdNoAds(1);
    EXPECT_TRUE(ads->hasNoAdsCredits());
    networks.clear();
    ads->showBannerIfNoCredits();
    ads->showInterstitialIfNoCredits("ScreenGameOver");
    EXPECT_TRUE(networks.journal.empty());
    // Gained after the document: the networks stay, so the plain operations still show ads.
    ads->showInterstitial("ScreenGameOver");
    EXPECT_EQ(networks.calls("mopub.showInterstitial"),
              std::vector<std::string>{"mopub.showInterstitial ScreenGameOver"});
    // A credit without a value counts as not held; without configGVAds nothing is held.
    gv::globalTable("configGVAds")->set("noAdsCredit", "kCreditUnknown");
    EXPECT_FALSE(ads->hasNoAdsCredits());
    gv::setGlobal("configGVAds", Value());
    EXPECT_FALSE(ads->hasNoAdsCredits());
    // hasNoAdsCredits is false by now, yet both calls below still show nothing: without
    // configGVAds, a credit that is not held does not lead to an ad.
    networks.clear();
    ads->showBannerIfNoCredits();
    ads->showInterstitialIfNoCredits("ScreenGameOver");
    EXPECT_TRUE(networks.journal.empty());
}

TEST_F(AdsFixture, AnInterstitialHidesTheBannerAndIsDisabledWhenTheScreenIsLeft) {
    load(document(R"({"name": "mopub", "type": ["banner", "interstitial"], "enabled": true,
                     "weight": 1})",
                  R"("interstitials": {"ScreenGameOver": {"prob": 2, "networks": ["mopub"]}})"));
    // The banner must be up first, otherwise there would be no hide to record.
    ads->showBanner();
    networks.clear();
    ads->showInterstitialIfNoCredits("ScreenGameOver");
    EXPECT_EQ(networks.calls(),
              (std::vector<std::string>{"mopub.hideBanner", "mopub.interstitialEnabled true",
                                        "mopub.showInterstitial ScreenGameOver"}));
    EXPECT_FALSE(ads->showingBanner()) << "and it stays hidden";
    networks.clear();
    ads->ignorePendingInterstitial();
    EXPECT_EQ(networks.calls(), std::vector<std::string>{"mopub.interstitialEnabled false"});
}

TEST_F(AdsFixture, RewardedOffersNeedACallbackAndTheirType) {
    load(document(R"({"name": "vungle", "type": ["incentivizedInterstitial"], "enabled": true,
                     "weight": 1})"));
    EXPECT_TRUE(ads->getIncentivizedOfferTypesAvaible().empty());
    EXPECT_FALSE(ads->hasIncentivizedOfferAvailable());
    // Readiness is asked again at each query, so flipping it changes the answer without a new
    // document.
    networks["vungle"].offerReady = true;
    EXPECT_EQ(ads->getIncentivizedOfferTypesAvaible(),
              std::vector<std::string>{"kGVAdsIncentivizedInterstitialType"});
    const Value callback = gv::makeProcedure([](const gv::Args&) {});
    const Value type("kGVAdsIncentivizedInterstitialType");
    // The inner catch checks the message and rethrows; without the throw, EXPECT_THROW would see
    // no exception and fail. The type passed is valid, so only the nil callback can be the cause.
    EXPECT_THROW(
        {
            try {
                ads->showIncentivizedOffer(Value(), type);
            } catch (const gv::AssertionError& e) {
                EXPECT_STREQ(e.what(),
                             "GVAds :: Error :: showIncentivizedInterstitial requires a callback "
                             "function");
                throw;
            }
        },
        gv::AssertionError);
    EXPECT_THROW(
        {
            try {
                ads->showIncentivizedOffer(callback, Value());
            } catch (const gv::AssertionError& e) {
                EXPECT_STREQ(e.what(), "GVAds :: Error must specify and incentivedOffer type");
                throw;
            }
        },
        gv::AssertionError);
    networks.clear();
    ads->showIncentivizedOffer(callback, Value("another type"));
    EXPECT_TRUE(networks.journal.empty());
    // Leaving out the options gives a close button, an empty table gives none, and showCloseButton
    // true brings it back, so an absent table and an empty one are not the same.
    ads->showIncentivizedOffer(callback, type);
    ads->showIncentivizedOffer(callback, type, Table::make());
    ads->showIncentivizedOffer(callback, type, Table::of({{"showCloseButton", true}}));
    EXPECT_EQ(networks.calls(),
              (std::vector<std::string>{"vungle.showIncentivizedInterstitial close",
                                        "vungle.showIncentivizedInterstitial no close",
                                        "vungle.showIncentivizedInterstitial close"}));
}

TEST_F(AdsFixture, ASecondInitRequestsAndRegistersAgain) {
    load(document(R"({"name": "mopub", "type": ["banner"], "enabled": true, "weight": 1})"));
    ads->init();
    settle();
    EXPECT_EQ(server.received().size(), 2u);
    EXPECT_EQ(networks.calls("mopub.init").size(), 2u);
    // Registering mopub a second time replaces its entry: two requests and two inits, but still
    // one network.
    EXPECT_EQ(ads->banner().networks().all().size(), 1u);
}
