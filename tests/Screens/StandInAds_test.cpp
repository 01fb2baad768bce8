#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "AdGame.hpp"
#include "SceneTesting.hpp"
#include "gvkit/GVAds.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "gvkit/GVQuorvex/quorvex_tapit.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Text.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/AdPlugin.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/web/DesktopWebPopup.hpp"
#include "support/LoopbackServer.hpp"

using gv::Table;
using gv::Value;
using namespace scene_testing::names;

namespace {

// Gives an empty string when the sample cannot be read, so a missing file shows up later as a game
// whose networks never load.
std::string sampleDocument() {
    return platform::Files::readText(std::filesystem::path(ZORVANE_SOURCE_DIR) /
                                     "tests/assets/ads/zorvane-ads-and.json")
        .value_or("");
}

// Walks the tree depth first and appends to the caller's list, so a text nested at any depth is
// found. A null object fails both casts and adds nothing.
void collectTexts(const platform::DisplayObjectPtr& object, std::vector<std::string>& texts) {
    if (const auto text = std::dynamic_pointer_cast<platform::Text>(object)) {
        texts.push_back(text->text());
    }
    if (const auto group = std::dynamic_pointer_cast<platform::Group>(object)) {
        for (const auto& child : group->children()) collectTexts(child, texts);
    }
}

// The game with every ad plugin and the client package stood in for, its storage host on a
// loopback server that serves the sample ad document, and a stand-in home scene.
struct StandInGame : scene_testing::AdGame {
    explicit StandInGame(const std::string& fill = "1", bool drawn = false,
                         std::map<std::string, std::string> more = {})
        : AdGame(drawn) {
        // Insert leaves existing keys alone, so an entry the caller put in more wins over these
        // two.
        more.insert({{"ZORVANE_AD_STAND_INS", "all"}, {"ZORVANE_AD_STAND_IN_FILL", fill}});
        serveAds(std::move(more), sampleDocument());
        // A fixed seed makes the random choice of networks the same on each run.
        app.runtime().random().seed(3);
        // The ads object can still be null while the game loads, so it is tested before its banner
        // is asked for networks.
        start([&] { return ads() && ads()->banner().networks().has("revmob"); });
    }

    // Every text drawn in the native layer: what the stand-in ads show.
    std::vector<std::string> nativeTexts() {
        std::vector<std::string> texts;
        collectTexts(app.stage().nativeLayer(), texts);
        return texts;
    }
    // Compares whole texts, so "Interstitial" is not found inside a longer label.
    bool shows(const std::string& text) {
        const auto texts = nativeTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Counts just the direct children of the native layer; a shown banner is one panel there,
    // however many objects it holds.
    std::size_t nativePanels() { return app.stage().nativeLayer()->children().size(); }
};

}  // namespace

TEST(StandInAds, ThePlaySceneBannerRotatesAmongTheStandInsEveryCycle) {
    StandInGame game;
    game.openPlay();
    // Each cycle hides the banner and shows a newly drawn one: a new panel.
    platform::DisplayObjectPtr previous;
    // Panels are told apart by identity, because the same network may be drawn twice in a row.
    // Holding the old panel in previous keeps it alive, so a new one cannot reuse its address. It
    // starts as null, so the first panel counts as new.
    const auto nextBannerShows = [&] {
        return game.app.runUntil(
            [&] {
                const auto& panels = game.app.stage().nativeLayer()->children();
                return panels.size() == 1 && panels.front() != previous &&
                       game.shows(game.ads()->banner().currentNetwork());
            },
            120);
    };
    std::set<std::string> seen;
    // Five cycles fit in the 60 seconds of a round.
    for (int cycle = 0; cycle < 5; ++cycle) {
        ASSERT_TRUE(nextBannerShows()) << "cycle " << cycle;
        previous = game.app.stage().nativeLayer()->children().front();
        EXPECT_FALSE(game.shows("stand-in-banner")) << "never an id";
        seen.insert(game.ads()->banner().currentNetwork());
        // The cycling period of the sample document.
        game.app.advance(10000);
    }
    // The draw is random and may repeat a network, so five cycles need not reach all four names;
    // two different ones already prove that the banner rotates.
    EXPECT_GE(seen.size(), 2u);
    for (const auto& network : seen) {
        EXPECT_TRUE(network == "mmedia" || network == "mopub" || network == "smaato" ||
                    network == "revmob")
            << network;
    }
    // Leaving the round takes the banner away.
    game.openGameOver();
    EXPECT_FALSE(game.shows("mmedia") || game.shows("mopub") || game.shows("smaato"));
}

TEST(StandInAds, WithoutFillEveryBannerNetworkIsTriedByBackfillAndNoneShows) {
    StandInGame game("0");
    game.scenes().gotoScene(kPlay);
    std::set<std::string> asked;
    std::size_t panels = 0;
    // Sixty steps of 100 ms are 6 seconds, less than the 10-second cycle, so the four names come
    // from backfill within one cycle and not from later ones.
    for (int step = 0; step < 60; ++step) {
        game.app.advance(100);
        if (!game.ads()->banner().currentNetwork().empty()) {
            asked.insert(game.ads()->banner().currentNetwork());
        }
        // Summed over the steps, so a panel seen at a single step would make the total differ from
        // zero.
        panels += game.nativePanels();
    }
    EXPECT_EQ(asked, (std::set<std::string>{"mmedia", "mopub", "revmob", "smaato"}));
    EXPECT_EQ(panels, 0u);
    // Every network failed: the rotation rests until the next show.
    EXPECT_TRUE(game.ads()->banner().triedNetworks().empty());
    // A request state left true would mean that a failed network still counts as being asked.
    for (const auto& network : asked) {
        EXPECT_FALSE(game.ads()->banner().requestState(network)) << network;
    }
}

TEST(StandInAds, GameOverShowsAStandInInterstitialThatClosesWithTheManagersEvent) {
    StandInGame game;
    game.openPlay();
    std::vector<std::string> closed;
    // The listener is added before the game-over scene opens, so no closing event can slip by
    // unheard.
    game.app.runtime().events().addEventListener(
        "closedInterstitial",
        gv::makeProcedure([&](const gv::Args&) { closed.push_back("closed"); }));
    game.openGameOver();
    // The label appears some time after the scene opens, so the app runs until it is there.
    ASSERT_TRUE(game.app.runUntil([&] { return game.shows("Interstitial"); }, 120));
    const auto texts = game.nativeTexts();
    const bool named = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text == "mmedia" || text == "mopub" || text == "revmob" || text == "chartboost" ||
               text == "vungle";
    });
    EXPECT_TRUE(named);
    // The close button in the card's top-right corner: 36 units in, and half its 34 more.
    const double right = gv::globals()->numberOr("screenRight", 480);
    const double top = gv::globals()->numberOr("screenTop", 0);
    // The offsets add up to 61 units: with a right edge at 480 and a top at 0 the tap lands on
    // (419, 61). The result is true when something took the tap.
    EXPECT_TRUE(game.app.tap(right - 36 - 8 - 17, top + 36 + 8 + 17));
    // Comparing the whole list also catches an event that is sent twice.
    EXPECT_EQ(closed, std::vector<std::string>{"closed"});
    EXPECT_FALSE(game.shows("Interstitial"));
}

TEST(StandInAds, TheRewardedOfferAndTheMoreGamesWallComeFromTheirStandIns) {
    StandInGame game;
    ASSERT_TRUE(game.ads()->hasIncentivizedOfferAvailable());
    ASSERT_TRUE(game.ads()->hasMoreGamesNetwork());
    std::vector<Value> outcomes;
    // The callback keeps the first argument of each call, so the list shows both how often the
    // offer reported and what it said.
    game.ads()->showIncentivizedOffer(
        Value(
            gv::makeProcedure([&](const gv::Args& args) { outcomes.push_back(gv::arg(args, 0)); })),
        Value(gv::GVAds::kIncentivizedInterstitialType), Table::of({{"showCloseButton", false}}));
    game.app.advance(600);
    EXPECT_TRUE(game.shows("Rewarded video"));
    EXPECT_TRUE(game.shows("Reward in 5 s"));
    // The countdown began at some moment within the first 600 ms, so another 5200 ms outlasts its
    // five seconds in either case.
    game.app.advance(5200);
    EXPECT_TRUE(game.shows("Reward earned"));
    const double right = gv::globals()->numberOr("screenRight", 480);
    const double top = gv::globals()->numberOr("screenTop", 0);
    game.app.tap(right - 36 - 8 - 17, top + 36 + 8 + 17);
    // The size is asserted first because the next line indexes the list. Two reports of one offer
    // would fail here as well.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].toTable()->get("completed"), Value(true));

    game.ads()->showMoreGames();
    game.app.advance(600);
    EXPECT_TRUE(game.shows("chartboost"));
    EXPECT_TRUE(game.shows("More games"));
}

// A plugin's synthetic suspend is a suspend for every listener: the documents save and the
// round pauses.
TEST(StandInAds, APluginsSyntheticSuspendSavesTheDocumentsAndPausesTheRound) {
    // Built by hand instead of with StandInGame, because the test must hold the plugin itself to
    // fire the suspend from it.
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    auto plugin = std::make_shared<platform::RecordingAdPlugin>();
    // The settings come from a fixed map instead of the machine's environment, and point the
    // storage host at the loopback server.
    app.runtime().setService(std::make_shared<platform::ServiceSettings>(
        platform::ServiceSettings::fixedEnvironment({{"ZORVANE_STORAGE_HOST", server.url("")}}),
        std::nullopt));
    // The plugin, the settings and the server's answer must all be in place before main is
    // required, since the game starts looking for them from there.
    app.runtime().service<platform::NativeExtensions>().add("GVNMMedia", Value(plugin));
    server.answer("/ads/zorvane-ads-and.json", {200, sampleDocument(), "application/json"});
    std::vector<std::string> journal;
    scene_testing::addStandInScene(app, journal, kHome, "home");
    platform::require("main");
    ASSERT_TRUE(app.runUntil([&] {
        const auto ads = gv::global<gv::GVAds>("GVAds");
        return ads && ads->banner().networks().has("mmedia");
    }));
    auto& scenes = app.runtime().service<platform::SceneManager>();
    scenes.gotoScene(kPlay);
    app.advance(600);
    ASSERT_EQ(scenes.currentSceneName(), kPlay);
    // With no overlay now, a pause overlay after the suspend can only have come from it.
    ASSERT_TRUE(scenes.overlayName().empty());

    const auto settingsFile = app.documentsDirectory() / "GVSettingsFile.json";
    const auto creditsFile = app.documentsDirectory() / "GVCreditsFile.json";
    // The files may exist from the start of the game. Removing them makes their return proof of a
    // new save.
    std::filesystem::remove(settingsFile);
    std::filesystem::remove(creditsFile);
    plugin->fireFakeSuspend();
    // No time passes between the suspend and these checks, so saving and pausing must be done
    // before fireFakeSuspend returns.
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_TRUE(std::filesystem::exists(creditsFile));
    EXPECT_EQ(scenes.overlayName(), kPause);
}

TEST(StandInAdsPicture, AStandInBannerAtTheFootOfThePlayScene) {
    StandInGame game("1", true);
    game.openPlay();
    const auto path = game.app.writeFrame("ads-stand-in-banner.png");
    EXPECT_TRUE(std::filesystem::exists(path));
    const double left = gv::globals()->numberOr("screenLeft", 0);
    // The panel's top edge lies 48 units above the bottom of the screen: 272 when the bottom is at
    // 320.
    const double top = gv::globals()->numberOr("screenBottom", 320) - 48;
    const std::string network = game.ads()->banner().currentNetwork();
    ASSERT_TRUE(game.shows(network));
    // Inside the panel, clear of its label: the network's colour, the same across the banner.
    const auto inside = game.app.pixelAt(left + 30, top + 12);
    // Both samples lie inside the banner's width of 320, near its two ends at 30 and 290, so a
    // plain panel gives nearly equal colours.
    const auto alsoInside = game.app.pixelAt(left + 290, top + 14);
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(inside[channel], alsoInside[channel], 6) << network;
    }
    const auto street = game.app.pixelAt(left + 400, top + 25);
    // The colours count as different when at least one channel is 6 or more apart, since the
    // street may share a channel with the banner.
    EXPECT_FALSE(std::abs(street[0] - inside[0]) < 6 && std::abs(street[1] - inside[1]) < 6 &&
                 std::abs(street[2] - inside[2]) < 6)
        << "the banner is 320 units wide";
}

TEST(StandInAdsPicture, ATallTapitAdOverThePlayScene) {
    // Declared before the game because its address goes into the game's environment; it is also
    // destroyed after the game, so it outlives the requests made to it.
    testing_support::LoopbackServer tapitServer;
    StandInGame game("1", true, {{"ZORVANE_AD_TAPIT_SERVER", tapitServer.url("")}});
    tapitServer.answer("/adrequest.php",
                       {200,
                        R"({"type": "html", "adWidth": 300, "adHeight": 250, "html": ")"
                        R"(<div style='background:#f2b705; width:300px; height:250px'>)"
                        R"(<h1 style='color:#202060; margin:0; padding-top:40px'>Zorvane!</h1>)"
                        R"(<p style='color:#202060'>Catch them all tonight</p>)"
                        R"(<a href='https://ads.example/play' target='_blank'>Play</a></div>"})",
                        "application/json"});
    game.openPlay();
    const auto tapit = platform::requireAs<gv::quorvex_tapit>("gvkit.GVQuorvex.quorvex_tapit");
    ASSERT_TRUE(tapit);
    // The zone is given to init before an ad is requested.
    tapit->init(Value(Table::of({{"zoneId", "Z-1"}})), {}, {});
    std::vector<std::string> told;
    tapit->requestInterstitialAds(90, 35, [&](const std::string& m) { told.push_back(m); });
    // The message and the page arrive separately, so the wait is for both; a frame written on the
    // message alone could lack the page.
    ASSERT_TRUE(game.app.runUntil([&] {
        const auto popup = std::dynamic_pointer_cast<platform::DesktopWebPopup>(
            game.app.runtime().findService<platform::WebPopup>());
        return !told.empty() && popup && popup->view() && popup->view()->hasPage();
    }));
    EXPECT_EQ(told, std::vector<std::string>{"displaying"});
    game.app.writeFrame("ads-tapit-tall.png");
    // The ad starts at (90, 35), so this point is 20 units in and 200 down, inside its 300 by 250
    // area and clear of the lines of text near its top.
    const auto ad = game.app.pixelAt(90 + 20, 35 + 200);
    EXPECT_NEAR(ad[0], 0xf2, 10);
    EXPECT_NEAR(ad[1], 0xb7, 10);
    EXPECT_NEAR(ad[2], 0x05, 10);
    // At 310 units from the ad's left edge this is 10 past its right side, at the same height as
    // the sample inside.
    const auto outside = game.app.pixelAt(90 + 310, 35 + 200);
    EXPECT_FALSE(std::abs(outside[0] - 0xf2) < 10 && std::abs(outside[1] - 0xb7) < 10)
        << "the ad is 300 units wide";
}

TEST(StandInAdsPicture, AStandInInterstitialOverTheGameOverScene) {
    StandInGame game("1", true);
    game.openPlay();
    game.openGameOver();
    ASSERT_TRUE(game.app.runUntil([&] { return game.shows("Interstitial"); }, 120));
    game.app.writeFrame("ads-stand-in-interstitial.png");
    // The dark screen around the card, the card in its network's colour, the close button.
    const auto around = game.app.pixelAt(10, 160);
    // The three channels add up to at most 765, so a sum below 150 is a dark colour whatever its
    // hue. The card is told from the screen by the same limit.
    EXPECT_LT(around[0] + around[1] + around[2], 150);
    const auto card = game.app.pixelAt(60, 160);
    EXPECT_GT(card[0] + card[1] + card[2], 150);
    const double right = gv::globals()->numberOr("screenRight", 480);
    // The point is 12 units left of the button's centre, still inside its half width of 17.
    const auto button = game.app.pixelAt(right - 36 - 8 - 17 - 12, 36 + 8 + 17);
    EXPECT_LT(button[0] + button[1] + button[2], 150);
}
