/*
 * Checks the overlay scene that dims the game and shows a full web ad over it, together with the
 * ad facade's calls that open and remove that ad. Entering the overlay asks the facade for the ad,
 * the HTML network fetches its page from a loopback server, and the page opens in a web popup. The
 * close button or the global closeOverlay function takes the overlay away again. Most tests
 * inspect a recorded popup, while the last one draws a real frame and reads its pixels.
 */
#include "gvkit/GVAdsOverlay.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVAds.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "gvkit/GVInterstitial/GVInterstitialHTML.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Shape.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/web/DesktopWebPopup.hpp"
#include "platform/web/WebPopup.hpp"
#include "support/JournalScene.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

constexpr const char* kOverlay = "gvkit.GVAdsOverlay";

// The scene the overlay is shown over: a dark blue screen.
class UnderScene final : public testing_support::JournalScene {
public:
    explicit UnderScene(std::vector<std::string>& journal) : JournalScene("under", journal) {}

protected:
    // Covers the whole 480 by 320 scene. The picture test computes its expected dimmed colour from
    // the blue value of 200 used here.
    void created(const gv::TablePtr&) override {
        auto screen = platform::display::newRect(view(), 0, 0, 480, 320);
        screen->setFillColour(40, 60, 200, 255);
    }
};

// A game with the ad facade, an HTML interstitial network whose page comes from a loopback
// server, and a scene to show the overlay over.
struct OverlayFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the app, declared first, outlives the server, the
    // journal and the facade.
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    std::vector<std::string> journal;
    std::shared_ptr<gv::GVAds> ads;

    OverlayFixture() {
        gv::setGlobal("configGV",
                      Table::of({{"libPath", "gvkit."}, {"libAssetsFolder", "gvkit/GVAssets/"}}));
        gv::setGlobal("configGVCredits", Table::of({{"kCreditNoAds", 0}}));
        server.answer("/full.html",
                      {200,
                       "<html><body style='margin:0; background:#f0c020'><h1 style='margin:0; "
                       "padding:20px; color:#202020'>Zorvane! Gold</h1></body></html>",
                       "text/html"});
        app.runtime().modules().add(
            "Under", [this] { return Value(std::make_shared<UnderScene>(journal)); });
        // These two modules are loaded for their effect, since the returned values are dropped,
        // and before the facade.
        platform::require("gvkit.GVScreenDimensions");
        platform::require("gvkit.GVTimer");
        ads = platform::requireAs<gv::GVAds>("gvkit.GVAds");
    }
    // Tests that need a full web ad call this before showing the overlay, because the overlay asks
    // for the ad as it is entered.
    void addFullWebAdNetwork() {
        gv::AdNetworkEntry entry;
        entry.name = "html_interstitial";
        entry.type = {"interstitial"};
        entry.enabled = true;
        entry.networkParams = Table::of({{"requestUrl", server.url("/full.html")}});
        ads->interstitials().addNetwork(entry);
    }
    platform::SceneManager& scenes() { return app.runtime().service<platform::SceneManager>(); }
    // A module path is loaded once, so this hands back the very scene that the scene manager is
    // showing.
    std::shared_ptr<gv::GVAdsOverlay> overlay() {
        return platform::requireAs<gv::GVAdsOverlay>(kOverlay);
    }
    void showOverlay() {
        scenes().gotoScene("Under");
        scenes().showOverlay(kOverlay);
        // The first step lets the overlay enter and ask for its ad; the wait then lasts until the
        // page request has finished. Without the HTML network nothing is pending and the wait ends
        // at once.
        app.advance(20);
        auto& http = app.runtime().service<platform::HttpClient>();
        app.runUntil([&] { return http.pendingCount() == 0; });
    }
    double metric(const char* name) const { return gv::globals()->get(name).asNumber(); }
};

}  // namespace

TEST_F(OverlayFixture, TheOverlayDimsTheScreenShowsTheFullWebAdAndClosesWithItsButton) {
    addFullWebAdNetwork();
    showOverlay();
    const auto scene = overlay();
    ASSERT_TRUE(scene->isCreated());
    // The dark rectangle is the second child of the scene's view, so this index depends on the
    // order in which the overlay builds itself. A child of another kind gives null and stops the
    // test at the next check.
    const auto dim = std::dynamic_pointer_cast<platform::Rect>(scene->view()->child(1));
    ASSERT_TRUE(dim);
    // An alpha of 190 lets 65 of 255 parts of the scene below show through.
    EXPECT_EQ(std::get<platform::Colour>(dim->fill()), (platform::Colour{0, 0, 0, 190}));
    EXPECT_DOUBLE_EQ(dim->contentBounds().width(), metric("screenWidth"));

    const auto button = scene->closeButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->id(), "adsOverlayCloseBtn");
    EXPECT_EQ(button->parent(), scene->view());
    EXPECT_DOUBLE_EQ(button->x(), metric("screenRight") - 18);
    EXPECT_DOUBLE_EQ(button->y(), metric("screenBottom") - 18);
    EXPECT_DOUBLE_EQ(button->contentWidth(), 26);
    EXPECT_TRUE(button->defaultLook()) << "the library's close button without assetsFolder";

    // Entering asked the facade for the full web ad: the popup on the network's page.
    const auto* popup = app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->address, gv::GVInterstitialHTML::kPageFile);
    EXPECT_DOUBLE_EQ(popup->frame.xMin, metric("screenLeft"));
    EXPECT_DOUBLE_EQ(popup->frame.yMin, metric("screenTop"));
    // The ad is a 320 square at the left of a 480 wide scene, which leaves the button near the
    // right edge uncovered and open to taps.
    EXPECT_DOUBLE_EQ(popup->frame.width(), 320);
    EXPECT_DOUBLE_EQ(popup->frame.height(), 320);

    app.tap(button->x(), button->y());
    // The overlay needs app time to go away after the tap, so its name is checked only after a
    // second has passed.
    app.advance(1000);
    EXPECT_FALSE(app.webPopup().isOpen()) << "hideFull removed the ad";
    EXPECT_EQ(scenes().overlayName(), "");
    // The global function is still there after the overlay has closed.
    EXPECT_TRUE(gv::globals()->get("closeOverlay").isFunction());
}

TEST_F(OverlayFixture, WithoutTheHtmlNetworkTheFacadeSaysThereIsNoFullWebAd) {
    showOverlay();
    EXPECT_TRUE(app.printedLine("GVAds :: Warning :: No full web ad available"));
    EXPECT_TRUE(app.webPopup().shown().empty());
    // Calling the global closes the overlay just as the button does, for a scene that has no ad.
    gv::globals()->get("closeOverlay").call();
    app.advance(1000);
    EXPECT_EQ(scenes().overlayName(), "");
}

TEST_F(OverlayFixture, TheConfiguredAssetsFolderGivesTheButtonsImage) {
    // The folder has to be set before the overlay is shown, since the button picks its image when
    // it is made. The path is the folder, a slash and the file name.
    gv::globalTable("configGV")->set("assetsFolder", "assets/ads");
    showOverlay();
    EXPECT_TRUE(app.printedContaining("assets/ads/GVClose_button.png"))
        << "the button asks for the picture in that folder";
}

// Calls the facade directly, with no overlay scene, and goes through the three states of a page:
// still loading, freshly loaded and cached.
TEST(GVAdsFullWebView, TheFullWebAdIsTheCachedPageOrAFreshOneAndHideFullStopsBoth) {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    server.answer("/full.html", {200, "<body>ad</body>", "text/html"});
    gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
    platform::require("gvkit.GVScreenDimensions");
    const auto ads = platform::requireAs<gv::GVAds>("gvkit.GVAds");
    gv::AdNetworkEntry entry;
    entry.name = "html_interstitial";
    entry.type = {"interstitial"};
    entry.enabled = true;
    entry.networkParams = Table::of({{"requestUrl", server.url("/full.html")}});
    ads->interstitials().addNetwork(entry);
    auto& http = app.runtime().service<platform::HttpClient>();
    const auto frame =
        Table::of({{"frame", Table::of({{"x", 10}, {"y", 20}, {"width", 200}, {"height", 100}})}});

    // A fresh page, hidden before it arrives: nothing opens.
    server.hold("/full.html");
    ads->showFullWebView(frame);
    // Waiting until the server has the request puts the hide between request and answer. Hiding
    // any earlier might not test a page that is on its way.
    app.runUntil([&] { return !server.received().empty(); });
    ads->hideFull();
    server.release();
    // The released answer must be fully handled before the check, or a popup that opened late
    // would go unnoticed.
    app.runUntil([&] { return http.pendingCount() == 0; });
    EXPECT_TRUE(app.webPopup().shown().empty());

    // A fresh page that arrives opens at the frame, from the visible area's corner.
    ads->showFullWebView(frame);
    app.runUntil([&] { return http.pendingCount() == 0; });
    ASSERT_TRUE(app.webPopup().isOpen());
    const auto& shown = app.webPopup().shown().back();
    EXPECT_DOUBLE_EQ(shown.frame.xMin, gv::globals()->get("screenLeft").asNumber() + 10);
    EXPECT_DOUBLE_EQ(shown.frame.yMin, gv::globals()->get("screenTop").asNumber() + 20);
    EXPECT_DOUBLE_EQ(shown.frame.width(), 200);
    ads->hideFull();
    EXPECT_FALSE(app.webPopup().isOpen());
    ads->hideFull();
    // The count is 1 over the whole test: the hide before the page arrived found no popup to
    // cancel either.
    EXPECT_EQ(app.webPopup().cancelCount(), 1) << "a second hide has nothing to remove";

    // A cached page opens at once, without asking the server.
    const auto network = std::dynamic_pointer_cast<gv::GVInterstitialHTML>(
        ads->interstitials().networks().find("html_interstitial"));
    network->cacheScreen("any");
    // The caching request has to finish before the server's requests are counted; otherwise it
    // could raise the count later and look like a request made by showing the ad.
    app.runUntil([&] { return http.pendingCount() == 0; });
    const auto asked = server.received().size();
    ads->showFullWebView(frame);
    // There is no wait before this check, so the cached page has to open within the call itself.
    EXPECT_TRUE(app.webPopup().isOpen());
    EXPECT_EQ(server.received().size(), asked);
}

TEST_F(OverlayFixture, ThePictureOfTheOverlay) {
    // The window is twice the 480 by 320 scene in each direction, while the points sampled below
    // are in scene units.
    app.enableDisplay(960, 640);
    // Replaces the recording popup with one that draws the page. This has to come before the
    // overlay is shown, so that the ad opens in it.
    app.runtime().setService<platform::WebPopup>(
        std::make_shared<platform::DesktopWebPopup>(app.runtime()));
    addFullWebAdNetwork();
    showOverlay();
    app.runUntil([&] { return !app.runtime().service<platform::HttpClient>().pendingCount(); });
    app.advance(100);
    app.writeFrame("ads-overlay.png");
    // The point lies inside the ad's 320 square, on the page's background #f0c020, so red is near
    // 0xf0 and blue near 0x20.
    const auto ad = app.pixelAt(300, 250);
    EXPECT_NEAR(ad[0], 0xf0, 10) << "the ad's page in its 320 x 320 frame";
    EXPECT_NEAR(ad[2], 0x20, 10);
    // At x = 400 the point is right of the ad, where only the dimmed scene shows. Its blue of 200
    // becomes 200 * 65 / 255, about 50.
    const auto dimmed = app.pixelAt(400, 100);
    EXPECT_NEAR(dimmed[2], 200 * 65 / 255, 10) << "the scene under the dark screen";
    // Six units left of the button's position is still within its width of 26. The scene's own
    // colour has more blue than red, so red leading by over 40 can only come from the button.
    const auto button = app.pixelAt(metric("screenRight") - 18 - 6, metric("screenBottom") - 18);
    EXPECT_GT(button[0], button[2] + 40) << "the red close button in the corner";
}
