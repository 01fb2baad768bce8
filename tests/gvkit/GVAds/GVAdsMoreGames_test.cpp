/*
 * Adds one network to the more-games manager and checks that a wall is available and requested
 * exactly when the network's own wall weight does not rule it out.
 */
#include "gvkit/GVAds/GVAdsMoreGames.hpp"

#include <gtest/gtest.h>

#include "RecordingNetwork.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using ads_testing::RecordingNetworks;
using gv::Table;

namespace {

// The optionals keep "no weight given" apart from a weight of 0, the difference the cases turn on.
gv::AdNetworkEntry entry(std::optional<double> moreGamesWeight, std::optional<double> weight) {
    gv::AdNetworkEntry e;
    e.name = "chartboost";
    e.type = {"moreGames"};
    e.enabled = true;
    e.moreGamesWeight = moreGamesWeight;
    e.weight = weight;
    return e;
}

}  // namespace

TEST(GVAdsMoreGames, AWallIsShownFromANetworkWhoseOwnWeightIsAboveZero) {
    struct Case {
        const char* name;
        std::optional<double> moreGamesWeight;
        std::optional<double> weight;
        bool shows;
    };
    // An absent wall weight lets the wall show even beside a common weight of 0, and a wall weight
    // of 0 blocks it even beside a common weight of 5.
    const Case cases[] = {
        {"no weights", std::nullopt, std::nullopt, true},
        {"the common weight 0 is not consulted", std::nullopt, 0, true},
        {"a wall weight of 0", 0, 5, false},
        {"a wall weight", 2, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestApp app;
        RecordingNetworks networks(app, {"chartboost"});
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
        const auto manager = platform::requireAs<gv::GVAdsMoreGames>("gvkit.GVAds.GVAdsMoreGames");
        EXPECT_FALSE(manager->hasMoreGamesNetwork());
        manager->addNetwork(entry(c.moreGamesWeight, c.weight));
        EXPECT_EQ(manager->hasMoreGamesNetwork(), c.shows);
        // Called in the blocked case too, where it must reach no network and print no name.
        manager->showMoreGames();
        EXPECT_EQ(networks.calls("chartboost.showMoreGames").size(), c.shows ? 1u : 0u);
        EXPECT_EQ(app.printedLine("chartboost"), c.shows) << "the network's name is printed";
    }
}
