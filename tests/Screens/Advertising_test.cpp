/*
 * Plays the whole game against a loopback server and checks what its ad configuration leads to: a
 * banner in the play scene and an HTML interstitial over the game-over scene. The banner's page
 * comes from an adapter registered as a module, while the interstitial's page is fetched over
 * HTTP. One test starts the game without a storage host and expects no ads. The picture tests
 * repeat both ads on a drawn display and judge them by sampled pixels, with wide tolerances or
 * counts instead of exact images.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../gvkit/GVAds/RecordingNetwork.hpp"
#include "AdGame.hpp"
#include "SceneTesting.hpp"
#include "gvkit/GVAds.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "gvkit/GVInterstitial/GVInterstitialHTML.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ReservedHosts.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/DesktopWebPopup.hpp"
#include "platform/web/WebPopup.hpp"
#include "support/LoopbackServer.hpp"

using gv::Table;
using gv::Value;
using namespace scene_testing::names;

namespace {

// Travels as a request parameter of the interstitial. It must arrive at the server and must not
// appear in any printed line.
constexpr const char* kSecret = "MARKER-SECRET-1";

// A banner adapter that answers every request at once with a page of the ad server's.
struct PageAdapter : ads_testing::RecordingNetwork {
    using RecordingNetwork::RecordingNetwork;
    // The base call comes first so that the request is in the journal, where a test looks for it
    // as the last entry. The answer then arrives inside the same call, so no waiting is needed for
    // the banner's page.
    void requestAd() override {
        RecordingNetwork::requestAd();
        answer(true, Table::of({{"htmlContent",
                                 "<html><head></head><body style='margin:0; background:#1e6fd9; "
                                 "color:white; font-size:20px'><div id='adContainer'>Play "
                                 "Zorvane today</div></body></html>"}}));
    }
};

// Built at run time because the loopback server's address is part of it. The name listed under
// ScreenGameOver has to match the interstitial network's own name, and the banner's name has to
// match the adapter module registered by the fixture.
std::string adDocument(const testing_support::LoopbackServer& server) {
    return R"({"networks": [
        {"name": "quorvex_customHtml", "type": ["banner"], "enabled": true, "weight": 1},
        {"name": "html_interstitial", "type": ["interstitial"], "enabled": true, "weight": 1,
         "networkParams": {"requestUrl": ")" +
           server.url("/interstitial") + R"(", "requestParams": {"id": ")" + kSecret + R"("}}}],
      "types": {"interstitials": {"ScreenGameOver": {"prob": 2,
                                                     "networks": ["html_interstitial"]}}}})";
}

// The game started from its entry module, its storage host on a loopback server that serves
// the store build's ad document, with a stand-in home scene.
struct AdvertisedGame : scene_testing::AdGame {
    std::shared_ptr<PageAdapter> adapter;

    // Everything the game looks up while starting is in place before start: the settings with the
    // storage host, both server answers and the adapter module.
    explicit AdvertisedGame(bool drawn = false) : AdGame(drawn) {
        serveAds({}, adDocument(server));
        server.answer("/interstitial",
                      {200,
                       "<html><body style='margin:0; background:#ffffff'><h1 style='color:#c81e1e'>"
                       "Zorvane!</h1><p>Catch every prisoner.</p><a href='https://ads.example/"
                       "offer'>Play now</a></body></html>",
                       "text/html"});
        adapter = std::make_shared<PageAdapter>("quorvex_customHtml", journal);
        app.runtime().modules().add("gvkit.GVQuorvex.quorvex_customHtml",
                                    [a = adapter] { return Value(a); });
        // The global may not exist yet during the first polls, hence the check before it is used.
        // The adapter's name among the banner networks shows that the served document has been
        // taken in.
        start([&] { return ads() && ads()->banner().networks().has("quorvex_customHtml"); });
    }

    std::shared_ptr<gv::GVInterstitialHTML> htmlNetwork() {
        return platform::requireAs<gv::GVInterstitialHTML>(
            "gvkit.GVInterstitial.GVInterstitialHTML");
    }
};

}  // namespace

TEST(Advertising, ThePlaySceneShowsTheBannerOfTheRemoteConfiguration) {
    AdvertisedGame game;
    ASSERT_TRUE(game.ads());
    // The ad document is the first thing asked of the server, ahead of any ad.
    EXPECT_EQ(game.server.received().front().path, "/ads/zorvane-ads-and.json");
    game.openPlay();
    EXPECT_EQ(game.journal.back(), "quorvex_customHtml.requestAd");
    const auto* popup = game.app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    // The banner starts at the left edge and its top lies 48 units above the bottom, as y grows
    // downwards: a bottom of 320 puts the top at 272.
    EXPECT_DOUBLE_EQ(popup->frame.xMin, gv::globals()->numberOr("screenLeft", -1));
    EXPECT_DOUBLE_EQ(popup->frame.yMin, gv::globals()->numberOr("screenBottom", -1) - 48);
    EXPECT_TRUE(game.ads()->showingBanner());

    // Leaving the round takes the banner away.
    game.openGameOver();
    EXPECT_FALSE(game.app.webPopup().isOpen());
    EXPECT_FALSE(game.ads()->showingBanner());
}

TEST(Advertising, TheGameOverSceneShowsTheHtmlInterstitialWithoutPrintingItsParameters) {
    AdvertisedGame game;
    game.openPlay();
    game.openGameOver();
    // The page comes over HTTP, so the layer appears some time after the scene change and has to
    // be polled for.
    ASSERT_TRUE(game.app.runUntil([&] { return game.htmlNetwork()->layer() != nullptr; }));
    const auto received = game.server.received();
    ASSERT_EQ(received.back().path, "/interstitial");
    // Each parameter is written as name=value followed by an ampersand, which stays even after the
    // last one. Hyphens are escaped as %2D.
    EXPECT_EQ(received.back().target, "/interstitial?id=MARKER%2DSECRET%2D1&");
    const auto* popup = game.app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->address, "interstitialHTML.html");
    for (const auto& line : game.app.printed()) {
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(game.server.host()), std::string::npos) << line;
    }
    // The close button ends it with the event of the interstitial manager.
    std::vector<std::string> closed;
    game.app.runtime().events().addEventListener(
        "closedInterstitial", gv::makeProcedure([&](const gv::Args&) { closed.push_back("x"); }));
    // The point is 22 units in from the right edge and 22 down from the top, so (458, 22) with the
    // fallback values.
    EXPECT_TRUE(game.app.tap(gv::globals()->numberOr("screenRight", 480) - 22,
                             gv::globals()->numberOr("screenTop", 0) + 22));
    EXPECT_EQ(closed.size(), 1u);
}

TEST(Advertising, WithDefaultSettingsNothingIsAskedOfAnyAdServer) {
    // Built without the ad fixture, because that one always adds a storage host to the
    // environment.
    testing_support::TestApp app;
    app.runtime().setService(std::make_shared<platform::ServiceSettings>(
        platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
    std::vector<std::string> journal;
    scene_testing::addStandInScene(app, journal, kHome, "home");
    platform::require("main");
    app.advance(1000);
    const auto config = gv::globalTable("configGVAds");
    ASSERT_TRUE(config);
    for (const char* key : {"urlAndroid", "urliOS"}) {
        const auto address = config->stringOr(key, "");
        EXPECT_TRUE(platform::isReservedInvalidHost(platform::SystemServices::hostOf(address)))
            << key;
    }
    // Exactly one line: the notice must be printed, and must not repeat during the second that the
    // game runs.
    EXPECT_EQ(std::count(app.printed().begin(), app.printed().end(),
                         "GVAds: ads are off, no storage host is set"),
              1);
    const auto ads = gv::global<gv::GVAds>("GVAds");
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->banner().networks().all().empty());
    // With no banner network registered, even a direct request to show a banner opens no popup.
    ads->showBannerIfNoCredits();
    EXPECT_FALSE(app.webPopup().isOpen());
}

TEST(AdvertisingPicture, TheBannerAtTheFootOfThePlayScene) {
    AdvertisedGame game(true);
    game.openPlay();
    const auto path = game.app.writeFrame("ads-play-banner.png");
    EXPECT_TRUE(std::filesystem::exists(path));
    const double left = gv::globals()->numberOr("screenLeft", 0);
    const double top = gv::globals()->numberOr("screenBottom", 320) - 48;
    // Near the lower right corner of the 320 by 48 banner, away from where its text starts. The
    // expected channels are those of the page's background, #1e6fd9.
    const auto ad = game.app.pixelAt(left + 300, top + 40);
    EXPECT_NEAR(ad[0], 0x1e, 10);
    EXPECT_NEAR(ad[1], 0x6f, 10);
    EXPECT_NEAR(ad[2], 0xd9, 10);
    // At 400 units the point is past the banner's right edge. The check fails only if red and blue
    // both match the banner's colour.
    const auto street = game.app.pixelAt(left + 400, top + 40);
    EXPECT_FALSE(std::abs(street[2] - 0xd9) < 10 && std::abs(street[0] - 0x1e) < 10)
        << "the banner is 320 units wide";
}

TEST(AdvertisingPicture, TheHtmlInterstitialOverTheGameOverScene) {
    AdvertisedGame game(true);
    game.openPlay();
    game.openGameOver();
    // The layer alone is not enough: the frame would be drawn too early if the popup's view had no
    // page yet. The cast is needed because the service is looked up by its interface, while the
    // view belongs to the desktop popup.
    ASSERT_TRUE(game.app.runUntil([&] {
        const auto network = game.htmlNetwork();
        const auto popup = std::dynamic_pointer_cast<platform::DesktopWebPopup>(
            game.app.runtime().findService<platform::WebPopup>());
        return network->layer() && popup && popup->view() && popup->view()->hasPage();
    }));
    game.app.writeFrame("ads-html-interstitial.png");
    const auto grey = game.app.pixelAt(5, 100);
    EXPECT_NEAR(grey[0], 45, 4);
    EXPECT_NEAR(grey[1], 45, 4);
    const auto page = game.app.pixelAt(240, 250);
    EXPECT_GT(page[0], 240) << "the page's white";
    int red = 0;
    // Scans 158 points along one row through the headline. Its colour #c81e1e is (200, 30, 30) and
    // counts, while the white page fails on green. Asking for more than 10 hits leaves room for
    // differences in how letters are drawn.
    for (int x = 22; x < 180; ++x) {
        const auto p = game.app.pixelAt(x, 62);
        if (p[0] > 150 && p[1] < 80) ++red;
    }
    EXPECT_GT(red, 10) << "the red headline";
    // Twelve units in from the top right corner. The pixel must differ from the surrounding grey
    // of 45 in red or green, which shows that something is drawn there.
    const auto button = game.app.pixelAt(gv::globals()->numberOr("screenRight", 480) - 12, 12);
    EXPECT_FALSE(std::abs(button[0] - 45) < 4 && std::abs(button[1] - 45) < 4)
        << "the close button";
}
