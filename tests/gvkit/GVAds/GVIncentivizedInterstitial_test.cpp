/*
 * Runs the rewarded-ad manager over recording networks to check which networks it starts, how it
 * picks among the ready ones and how an offer's outcome gets back to the caller. The recording
 * modules are registered before the manager loads, so adding an entry reaches them. Tests then set
 * offerReady by hand, ask for an ad and read the journal that the networks share.
 */
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"

#include <gtest/gtest.h>

#include "RecordingNetwork.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using ads_testing::RecordingNetworks;
using gv::Table;
using gv::Value;

namespace {

// A weight of nullopt leaves the rewarded weight unset, which is the case where the manager falls
// back on the entry's common weight.
gv::AdNetworkEntry entry(const std::string& name, std::optional<double> weight) {
    gv::AdNetworkEntry e;
    e.name = name;
    e.type = {"incentivizedInterstitial"};
    e.enabled = true;
    e.incentivizedInterstitialWeight = weight;
    return e;
}

struct RewardedFixture : ::testing::Test {
    testing_support::TestApp app;
    RecordingNetworks networks{app, {"vungle", "second"}};
    std::shared_ptr<gv::GVIncentivizedInterstitial> manager;

    RewardedFixture() {
        // The library path is joined to each network's path, so "unknown.second" added below
        // resolves to "gvkit.unknown.second", where the recording module is registered.
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
        manager = platform::requireAs<gv::GVIncentivizedInterstitial>(
            "gvkit.GVAds.GVIncentivizedInterstitial");
        // A game's own rewarded network beside the library's one.
        manager->addNetworkType("second", "unknown.second");
    }
};

}  // namespace

TEST_F(RewardedFixture, OnlyReadyNetworksAreDrawnByTheirRewardedWeights) {
    auto common = entry("vungle", std::nullopt);
    common.weight = 3;
    manager->addNetwork(common);
    manager->addNetwork(entry("second", 1));
    manager->addNetwork(entry("mopub", 5));  // not a rewarded network: silently skipped
    EXPECT_EQ(networks["vungle"].fields.incentivizedInterWeight, 3) << "the common weight";
    EXPECT_EQ(networks.calls(), (std::vector<std::string>{"vungle.init", "second.init"}));

    EXPECT_FALSE(manager->hasOfferAvailable());
    manager->showIncentivizedInterstitial([](const Value&) {}, true);
    EXPECT_TRUE(app.printedLine(
        "GVAds :: Warning :: Trying to display incentivized interstitial with no network enabled"));

    networks["vungle"].offerReady = true;
    networks["second"].offerReady = true;
    EXPECT_TRUE(manager->hasOfferAvailable());
    // The fixed seed keeps the draw repeatable. Weights 3 and 1 should split 4000 requests into
    // about 3000 and 1000, a ratio of 3 with 0.3 allowed either way.
    app.runtime().random().seed(5);
    networks.clear();
    for (int i = 0; i < 4000; ++i) manager->showIncentivizedInterstitial([](const Value&) {}, true);
    const double first =
        static_cast<double>(networks.calls("vungle.showIncentivizedInterstitial").size());
    const double second =
        static_cast<double>(networks.calls("second.showIncentivizedInterstitial").size());
    // A full sum shows that no request was dropped while both networks were ready.
    EXPECT_EQ(first + second, 4000);
    EXPECT_NEAR(first / second, 3, 0.3);

    // One ready network is taken without a draw, and the outcome reaches the callback.
    networks["second"].offerReady = false;
    Value heard;
    manager->showIncentivizedInterstitial([&](const Value& outcome) { heard = outcome; }, false);
    EXPECT_FALSE(networks["vungle"].closeButton);
    // The network kept the manager's callback when it was shown, so calling it here plays the end
    // of the offer.
    networks["vungle"].offerFinished(Value(Table::of({{"completed", true}})));
    ASSERT_TRUE(heard.isTable());
    EXPECT_EQ(heard.asTable()->get("completed"), Value(true));
}

TEST_F(RewardedFixture, AReadyNetworkOfWeightZeroStillCountsAsAnOffer) {
    manager->addNetwork(entry("vungle", 0));
    networks["vungle"].offerReady = true;
    // Availability looks at readiness alone, while showing passes over a network of weight 0 even
    // when it is the only one ready. The two answers therefore differ for the same state.
    EXPECT_TRUE(manager->hasOfferAvailable());
    manager->showIncentivizedInterstitial([](const Value&) {}, true);
    EXPECT_TRUE(networks.calls("vungle.showIncentivizedInterstitial").empty());
    manager->setConfiguration(Value(Table::make()));
    EXPECT_TRUE(app.printedLine("Nothing for now"));
}
