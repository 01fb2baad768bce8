/*
 * Checks how the interstitial manager chooses a network for a screen and what it does when that
 * network fails. Networks are registered with addNetwork() and screens with addScreensInfo(); a
 * request then has to pass the screen's probability and cut-off before a network is asked.
 * Recording networks write each call to a shared journal and keep the result callback, so a test
 * decides when and how a network answers. Backfill happens a moment later, which is why tests
 * advance the clock after a failure.
 */
#include "gvkit/GVInterstitial/GVInterstitial.hpp"

#include <gtest/gtest.h>

#include "../GVAds/RecordingNetwork.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using ads_testing::RecordingNetworks;
using gv::GVInterstitial;
using gv::Table;
using gv::Value;

namespace {

// An enabled interstitial network. Optional values left empty stay unset in the entry, so the
// manager's own defaults and fallbacks are what gets tested.
gv::AdNetworkEntry entry(const std::string& name, std::optional<double> weight,
                         std::optional<double> priority = std::nullopt,
                         std::optional<bool> cache = std::nullopt) {
    gv::AdNetworkEntry e;
    e.name = name;
    e.type = {"interstitial"};
    e.enabled = true;
    e.interstitialWeight = weight;
    e.interstitialBackfillPriority = priority;
    e.cache = cache;
    return e;
}

// An empty list leaves the networks field unset rather than set to an empty list, and the manager
// then uses its default networks.
gv::AdScreenEntry screen(std::optional<double> prob, std::vector<std::string> networks = {},
                         bool ignoreCutOff = false) {
    gv::AdScreenEntry e;
    e.prob = prob;
    if (!networks.empty()) e.networks = std::move(networks);
    e.ignoreCutOff = ignoreCutOff;
    return e;
}

struct InterstitialFixture : ::testing::Test {
    testing_support::TestApp app;
    // These are the names with a network behind them; any other name is unknown to the manager. As
    // a member initialiser this runs before the constructor body loads the manager.
    RecordingNetworks networks{app, {"chartboost", "revmob", "mopub", "vungle", "mmedia"}};
    std::shared_ptr<GVInterstitial> manager;

    InterstitialFixture() {
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
        manager = platform::requireAs<GVInterstitial>("gvkit.GVInterstitial.GVInterstitial");
    }
    std::size_t shows(const std::string& name) {
        return networks.calls(name + ".showInterstitial").size();
    }
    // The names asked for interstitials, in order.
    std::vector<std::string> asked() const {
        // Journal lines have the form name.method, so the text before the first full stop is the
        // network's name. Repeated requests to one network appear repeatedly.
        std::vector<std::string> out;
        for (const auto& call : networks.journal) {
            if (call.find(".showInterstitial") != std::string::npos) {
                out.push_back(call.substr(0, call.find('.')));
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(InterstitialFixture, RegisteredNetworksAnnounceClicksAndClosesEngineWide) {
    auto weighted = entry("mopub", std::nullopt);
    // Only the general weight is set. It is expected to serve as the interstitial weight, while
    // the missing priority becomes 1 and the missing cache setting false.
    weighted.weight = 2;
    manager->addNetwork(weighted);
    auto disabled = entry("revmob", 1);
    disabled.enabled = false;
    manager->addNetwork(disabled);
    manager->addNetwork(entry("quorvex_tapit", 1));  // no interstitial network: silently skipped
    // The whole journal is compared, so this also proves that the disabled network was never
    // initialised.
    EXPECT_EQ(networks.calls(), std::vector<std::string>{"mopub.init with callbacks"});
    EXPECT_EQ(networks["mopub"].fields.interstitialWeight, 2);
    EXPECT_EQ(networks["mopub"].fields.interstitialBackfillPriority, 1);
    EXPECT_FALSE(networks["mopub"].fields.cache);
    EXPECT_FALSE(app.printedContaining("quorvex_tapit"));
    EXPECT_EQ(gv::globals()->get("ClickedInterstitialEvent"), Value("clickedInterstitial"));
    EXPECT_EQ(gv::globals()->get("ClosedInterstitialEvent"), Value("closedInterstitial"));
    EXPECT_EQ(gv::global<GVInterstitial>("GVInterstitial"), manager);

    std::vector<std::string> heard;
    for (const char* name : {"clickedInterstitial", "closedInterstitial"}) {
        app.runtime().events().addEventListener(
            name, gv::makeProcedure([&](const gv::Args& a) {
                const auto event = gv::arg(a, 0).asTable();
                // The size of 1 shows that the event carries its name and nothing else.
                heard.push_back(event->stringOr("name", "") + " " + std::to_string(event->size()));
            }));
    }
    networks["mopub"].onClick();
    networks["mopub"].onClose();
    EXPECT_EQ(heard, (std::vector<std::string>{"clickedInterstitial 1", "closedInterstitial 1"}));

    manager->interstitialEnabled(false);
    EXPECT_EQ(networks.calls("mopub.interstitialEnabled"),
              std::vector<std::string>{"mopub.interstitialEnabled false"});
}

TEST_F(InterstitialFixture, ScreenRecordsTakeTheCutOffConfiguredBeforeThemAndAskCachingNetworks) {
    manager->addNetwork(entry("chartboost", 1, 1, true));
    manager->addNetwork(entry("mopub", 1));
    // The cut-off is copied into each record when the screens are added, so it has to be
    // configured first. ScreenGameOver keeps 120 after the later change to 30, and HomeScreen gets
    // -1 because it is exempt.
    manager->setConfiguration({120.0});
    manager->addScreensInfo({{"ScreenGameOver", screen(std::nullopt, {"chartboost", "mopub"})},
                             {"HomeScreen", screen(0.5, {}, true)}});
    manager->setConfiguration({30.0});  // too late for the records above
    const auto& gameOver = manager->screenRecord("ScreenGameOver");
    // A screen that gives no probability gets 1, which differs from the 0.3 of the default record
    // used for unknown screens.
    EXPECT_EQ(gameOver.probability, 1);
    EXPECT_EQ(gameOver.cutOffTimer, 120);
    EXPECT_EQ(gameOver.networks, (std::vector<std::string>{"chartboost", "mopub"}));
    const auto& home = manager->screenRecord("HomeScreen");
    EXPECT_EQ(home.probability, 0.5);
    EXPECT_EQ(home.cutOffTimer, -1);
    EXPECT_EQ(home.networks, GVInterstitial::defaultNetworks());
    // Adding a screen asks each caching network to prepare it. Only chartboost was registered with
    // caching, so mopub has no such call.
    EXPECT_EQ(networks.calls("chartboost.cacheScreen"),
              (std::vector<std::string>{"chartboost.cacheScreen ScreenGameOver",
                                        "chartboost.cacheScreen HomeScreen"}));
    // A screen without a record of its own: the default record, whatever the configuration.
    const auto& other = manager->screenRecord("Elsewhere");
    EXPECT_EQ(other.probability, 0.3);
    EXPECT_EQ(other.cutOffTimer, -1);
    EXPECT_EQ(other.networks.size(), 9u);
    // Adding a screen under this reserved name replaces the default record, and unknown screens
    // follow it from then on.
    manager->addScreensInfo({{"defaultScreen", screen(0.9)}});
    EXPECT_EQ(manager->screenRecord("Elsewhere").probability, 0.9);
}

TEST_F(InterstitialFixture, TheProbabilityLetsThroughFewerThanItSays) {
    manager->addNetwork(entry("mopub", 1));
    // No cut-off is configured, so thousands of requests can follow each other without the clock
    // moving.
    manager->addScreensInfo(
        {{"Always", screen(1, {"mopub"})}, {"Default", screen(0.3, {"mopub"})}});
    // The fixed seed makes the shares repeatable from run to run.
    app.runtime().random().seed(11);
    constexpr int kRequests = 50000;
    for (const char* name : {"Always", "Default"}) {
        networks.clear();
        for (int i = 0; i < kRequests; ++i) manager->showInterstitial(std::string(name));
        const double share = static_cast<double>(shows("mopub")) / kRequests;
        // The share that gets through is one hundredth below the stated probability: 1 gives 0.99
        // and 0.3 gives 0.29. Even 1 is therefore not certain, and tests that need every request
        // to pass use 2. With 50000 requests the tolerance of 0.004 is narrow enough to tell 0.29
        // from 0.30.
        const double expected = std::string(name) == "Always" ? 0.99 : 0.29;
        EXPECT_NEAR(share, expected, 0.004) << name;
    }
}

TEST_F(InterstitialFixture, TheLastInterstitialMovesOnlyWhenTheRollPasses) {
    manager->addScreensInfo({{"Never", screen(0)}, {"Always", screen(2, {"mopub"})}});
    const double before = manager->lastInterstitialTime();
    manager->showInterstitial(std::string("Never"));
    // A request stopped by its probability leaves the time alone, so it does not start a new
    // cut-off period.
    EXPECT_EQ(manager->lastInterstitialTime(), before);
    app.advance(5000);
    manager->showInterstitial(std::string("Always"));  // mopub is not registered
    // The clock is advanced in milliseconds and the time is kept in seconds, so 5000 becomes about
    // 5. It moves although no network could show anything.
    EXPECT_NEAR(manager->lastInterstitialTime(), 5.0, 0.02);
    EXPECT_TRUE(app.printedLine(
        "GVAds :: Warning :: Trying to display interstitial with no network enabled"));
}

TEST_F(InterstitialFixture, TheCutOffSpansEveryScreenButTheExemptOne) {
    manager->addNetwork(entry("mopub", 1));
    manager->setConfiguration({120.0});
    manager->addScreensInfo({{"Exempt", screen(2, {"mopub"}, true)},
                             {"Normal", screen(2, {"mopub"})},
                             {"Other", screen(2, {"mopub"})}});
    // Clears the journal first, so the count covers this request alone and the result says whether
    // it reached the network.
    const auto show = [&](const char* name) {
        networks.clear();
        manager->showInterstitial(std::string(name));
        return shows("mopub") == 1;
    };
    EXPECT_TRUE(show("Normal"));
    // The cut-off is shared between screens: Other has shown nothing itself but is held back by
    // Normal's interstitial.
    EXPECT_FALSE(show("Other"));
    EXPECT_TRUE(show("Exempt"));
    // 119 seconds is just short of the cut-off of 120, so Normal is still refused. The exempt
    // request that follows passes and moves the time again, and the next advance of 121 seconds
    // counts from there.
    app.advance(119000);
    EXPECT_FALSE(show("Normal")) << "the exempt screen's interstitial moved the time";
    EXPECT_TRUE(show("Exempt"));
    app.advance(121000);
    EXPECT_TRUE(show("Normal"));
}

TEST_F(InterstitialFixture, BackfillWalksByPriorityThenStops) {
    // Only revmob has a weight above zero, so the first choice is certain. Its priority of 2 puts
    // it behind the other two when backfilling.
    manager->addNetwork(entry("revmob", 1, 2));
    manager->addNetwork(entry("chartboost", 0, 1));
    manager->addNetwork(entry("mopub", 0, 1));
    manager->addScreensInfo({{"ScreenGameOver", screen(2, {"revmob", "chartboost", "mopub"})}});
    // Every network answers a moment after it was asked, and fails.
    manager->showInterstitial(std::string("ScreenGameOver"));
    // Four rounds, one for each expected request. Each fails the network asked last and then
    // advances the clock so that the backfill can run; the fourth failure must ask nobody.
    for (int step = 0; step < 4; ++step) {
        const std::string last = asked().back();
        networks[last].interstitialResult(false);
        app.advance(20);
    }
    // Priority 1 comes before 2, and of the two equals mopub is asked before chartboost. The first
    // pick by weight does not count as tried, so revmob gets a second turn at the end. When the
    // walk is over the list of tried networks is emptied.
    EXPECT_EQ(asked(), (std::vector<std::string>{"revmob", "mopub", "chartboost", "revmob"}));
    EXPECT_TRUE(manager->triedNetworks().empty());
}

TEST_F(InterstitialFixture, ASuccessLetsEveryNetworkBeTriedAgain) {
    manager->addNetwork(entry("revmob", 1, 2));
    manager->addNetwork(entry("mopub", 0, 1));
    manager->addScreensInfo({{"S", screen(2, {"revmob", "mopub"})}});
    manager->showInterstitial(std::string("S"));
    networks["revmob"].interstitialResult(false);
    app.advance(20);
    // Only the network reached by backfill is listed; revmob, chosen by weight, is not. The
    // success that follows empties the list.
    EXPECT_EQ(manager->triedNetworks(), std::vector<std::string>{"mopub"});
    networks["mopub"].interstitialResult(true);
    EXPECT_TRUE(manager->triedNetworks().empty());
}

TEST_F(InterstitialFixture, OnlyTheNetworkAskedLastIsBackfilledWhenItFails) {
    manager->addNetwork(entry("revmob", 1, 1));
    manager->addNetwork(entry("mopub", 1, 1));
    manager->addScreensInfo({{"S", screen(2, {"revmob"})}, {"T", screen(2, {"mopub"})}});
    manager->showInterstitial(std::string("S"));
    // Copies the callback of the first request, so that it can be answered after a second request
    // has been made.
    const auto revmobAnswer = networks["revmob"].interstitialResult;
    manager->showInterstitial(std::string("T"));  // mopub is asked last now
    EXPECT_FALSE(manager->isPending("revmob"));
    EXPECT_TRUE(manager->isPending("mopub"));
    networks.clear();
    // By now mopub is the pending network, so this late failure must not start a backfill.
    // Advancing the clock gives a wrongly scheduled one the chance to show up in the journal.
    revmobAnswer(false);
    app.advance(20);
    EXPECT_TRUE(asked().empty()) << "a failure after another network was asked is ignored";
    // Naming a network overrides the screen's own choice. Since flurry is not registered nothing
    // is asked, and there is no fallback to revmob.
    manager->showInterstitial(std::string("S"), std::string("flurry"));
    EXPECT_TRUE(asked().empty()) << "a forced network that is not registered";
}
