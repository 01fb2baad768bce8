/*
 * Tests the page of other games: what it is built from, which address it asks for, what happens to
 * the links tapped in it, and when it closes. Most tests use recording web views, where a link tap
 * or a failed load is staged by hand and app.advance moves the clock past the delayed closes. The
 * last fixture loads a real page from a loopback server and checks the drawn pixels. Both fixtures
 * set the configuration globals before they require the modules, and an ad network with a
 * more-games wall takes the place of the page.
 */
#include "gvkit/GVMoreGames.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "GVAds/RecordingNetwork.hpp"
#include "gvkit/GVAds.hpp"
#include "gvkit/GVAds/GVAdsMoreGames.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVUI.hpp"
#include "gvkit/TextLabel.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/DesktopWebView.hpp"
#include "platform/web/WebView.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::GVMoreGames;
using gv::Table;
using gv::Value;
using platform::WebView;

namespace {

// The address already has a query, so the Amazon build's parameter is joined to it with "&".
constexpr const char* kPage = "https://games.example/?from=zorvane";

// The page on a wide screen (the visible area reaches beyond the content on the left and the
// right), with the stores' web hosts set and the recording web views.
struct MoreGamesFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the app outlives the networks and the module that
    // were set up on it.
    testing_support::TestApp app;
    ads_testing::RecordingNetworks networks{app, {"chartboost"}};
    std::shared_ptr<GVMoreGames> moreGames;

    MoreGamesFixture() {
        app.setOutputSize(1136, 640);
        // The store links in the request test use these two hosts; a link to another host counts
        // as an ordinary page.
        app.runtime().setService<platform::ServiceSettings>(
            std::make_shared<platform::ServiceSettings>(
                platform::ServiceSettings::fixedEnvironment(
                    {{"ZORVANE_APP_STORE_HOST", "https://apps.example.org"},
                     {"ZORVANE_GOOGLE_PLAY_HOST", "https://play.example.org"}}),
                std::nullopt));
        // The globals come before the require calls, so that a module reading its configuration
        // while it loads finds it.
        gv::setGlobal("configGV",
                      Table::of({{"libPath", "gvkit."}, {"libAssetsFolder", "gvkit/GVAssets/"}}));
        gv::setGlobal("configGVCredits", Table::of({{"kCreditNoAds", 0}}));
        gv::setGlobal("configGVMoreGames", Table::of({{"url", kPage}}));
        gv::setGlobal("GVStore", Table::of({{"google", true}, {"apple", false}}));
        platform::require("gvkit.GVScreenDimensions");
        platform::require("gvkit.GVTimer");
        moreGames = platform::requireAs<GVMoreGames>("gvkit.GVMoreGames");
    }
    // Null when no web view is open. Each open() makes a new view, so tests ask again after
    // opening instead of keeping an old pointer.
    std::shared_ptr<platform::RecordingWebView> view() { return app.webViews().openView(); }
    // The screen's measures are read from the globals, so the expected positions follow the
    // visible area and not fixed numbers.
    double metric(const char* name) const { return gv::globals()->get(name).asNumber(); }
};

}  // namespace

TEST_F(MoreGamesFixture, LoadingPublishesTheModuleWithTheAdFacade) {
    EXPECT_EQ(gv::global<GVMoreGames>("GVMoreGames"), moreGames);
    // The fixture does not require these two by name; they must be there once the module has
    // loaded.
    EXPECT_TRUE(gv::global<gv::GVAds>("GVAds"));
    EXPECT_TRUE(gv::global<gv::GVUI>("GVUI"));
}

TEST_F(MoreGamesFixture, ThePageIsAGreyScreenWithABandAWebViewUnderItAndACloseButton) {
    moreGames->open();
    ASSERT_TRUE(moreGames->isOpen());
    const double left = metric("screenLeft"), top = metric("screenTop");
    const double width = metric("screenWidth"), height = metric("screenHeight");
    ASSERT_LT(left, 0) << "the wide screen reaches beyond the content";

    const auto grey = std::dynamic_pointer_cast<platform::Rect>(moreGames->page()->child(1));
    ASSERT_TRUE(grey);
    EXPECT_EQ(std::get<platform::Colour>(grey->fill()), (platform::Colour{45, 45, 45, 255}));
    EXPECT_DOUBLE_EQ(grey->contentBounds().xMin, left);
    EXPECT_DOUBLE_EQ(grey->contentBounds().width(), width);
    EXPECT_DOUBLE_EQ(grey->contentBounds().height(), height);
    EXPECT_TRUE(grey->dispatchEvent(Table::of({{"name", "touch"}, {"phase", "began"}})))
        << "it takes every touch";

    const auto label = std::dynamic_pointer_cast<gv::TextLabel>(moreGames->page()->child(2));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text()->text(), "More Games");
    EXPECT_DOUBLE_EQ(label->x(), metric("centerX"));
    EXPECT_DOUBLE_EQ(label->y(), top + 23);
    EXPECT_DOUBLE_EQ(label->text()->fontSize(), 20);
    EXPECT_EQ(label->text()->font(), "Helvetica-Bold");
    ASSERT_TRUE(label->shadow());
    EXPECT_DOUBLE_EQ(label->shadow()->y() - label->text()->y(), -1) << "the shadow above";

    const auto webView = view();
    ASSERT_TRUE(webView);
    EXPECT_EQ(moreGames->webView(), webView);
    // The view hangs on the stage's native layer and not in the page's group, so removing the
    // group alone would leave it on screen. That is why the view is checked separately after the
    // close at the end.
    EXPECT_EQ(webView->parent(), app.stage().nativeLayer());
    const auto frame = webView->contentBounds();
    EXPECT_DOUBLE_EQ(frame.xMin, left);
    // The band takes the top 44 units and the view gives up the same 44 in height, so its lower
    // edge still meets the bottom of the screen.
    EXPECT_DOUBLE_EQ(frame.yMin, top + 44);
    EXPECT_DOUBLE_EQ(frame.width(), width);
    EXPECT_DOUBLE_EQ(frame.height(), height - 44);
    EXPECT_EQ(webView->requests(), std::vector<std::string>{kPage});
    EXPECT_EQ(webView->loaded(), std::vector<std::string>{kPage});

    const auto button = moreGames->closeButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parent(), moreGames->page());
    // The button is 44 wide with its centre 22 in from the right and 22 down, so it fills the
    // band's right end exactly.
    EXPECT_DOUBLE_EQ(button->x(), metric("screenRight") - 22);
    EXPECT_DOUBLE_EQ(button->y(), top + 22);
    EXPECT_DOUBLE_EQ(button->contentWidth(), 44);

    // A tap on the close button removes the page and its view.
    app.tap(button->x(), button->y());
    EXPECT_FALSE(moreGames->isOpen());
    EXPECT_FALSE(view());
    // The pointer held here keeps the object alive after the close, so it can still be asked
    // whether it has left the display.
    EXPECT_TRUE(grey->isRemoved());
}

TEST_F(MoreGamesFixture, TheAddressIsTheArgumentElseTheConfiguredOneAndTheAmazonBuildSaysSo) {
    struct Case {
        const char* what;
        std::optional<std::string> argument;
        bool amazon;
        std::string asked;
    };
    const Case cases[] = {
        {"configured", std::nullopt, false, kPage},
        {"given", "https://games.example/other?x=1", false, "https://games.example/other?x=1"},
        {"on the Amazon build", std::nullopt, true, std::string(kPage) + "&store=amz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store table is replaced between openings while the module stays loaded, so the store
        // has to be looked up at each open().
        gv::setGlobal("GVStore", Table::of({{"google", !c.amazon}, {"amazon", c.amazon}}));
        // The previous page is still open here from the second case on; open() has to take it down
        // before it builds the next.
        moreGames->open(c.argument);
        ASSERT_TRUE(view());
        EXPECT_EQ(view()->requests(), std::vector<std::string>{c.asked});
    }
    // The list of views keeps closed ones too, hence three, while only the latest is still on the
    // native layer.
    EXPECT_EQ(app.webViews().views().size(), 3u);
    EXPECT_EQ(app.stage().nativeLayer()->numChildren(), 1u) << "each page replaced the last";
}

TEST_F(MoreGamesFixture, RequestsOfThePageAreLoadedClosedOrSentToTheStore) {
    struct Case {
        std::string url;
        // What tapLink returns: true when the web view goes on to load the address, false when the
        // module has dealt with it, by closing the page or by passing an address to the system.
        bool loads;
        std::vector<std::string> opened;
    };
    // An App Store address with a path has its scheme changed to itms-apps, also where a scheme
    // appears again inside the query; the bare host simply loads. On the Google Play host only the
    // details page becomes a market address, and a second "?" cuts off the rest, so
    // "id=com.example.game&hl=en?from=x" ends at "hl=en". Addresses already in a store scheme go
    // out unchanged.
    const Case cases[] = {
        {"kestrum:close", false, {}},
        {"kestrum:close?now=1", false, {}},
        {"https://apps.example.org/app/zorvane/id123",
         false,
         {"itms-apps://apps.example.org/app/zorvane/id123"}},
        {"http://apps.example.org/app/id1?back=https://games.example/",
         false,
         {"itms-apps://apps.example.org/app/id1?back=itms-apps://games.example/"}},
        {"itms-apps://apps.example.org/app/id1", false, {"itms-apps://apps.example.org/app/id1"}},
        {"https://apps.example.org", true, {}},
        {"https://play.example.org/store/apps/details?id=com.example.game",
         false,
         {"market://details?id=com.example.game"}},
        {"http://play.example.org/store/apps/details?id=com.example.game&hl=en?from=x",
         false,
         {"market://details?id=com.example.game&hl=en"}},
        {"market://details?id=com.example.other", false, {"market://details?id=com.example.other"}},
        {"https://play.example.org/store/apps/dev?name=Studio", true, {}},
        {"https://games.example/page2.html", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        moreGames->open();
        const auto webView = view();
        ASSERT_TRUE(webView);
        // Opened addresses pile up over all the cases, so only those added after this point belong
        // to the current one.
        const auto openedBefore = app.system().openedURLs().size();
        EXPECT_EQ(webView->tapLink(c.url), c.loads);
        const auto& all = app.system().openedURLs();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(openedBefore),
                                           all.end()),
                  c.opened);
        EXPECT_TRUE(moreGames->isOpen()) << "closes a moment later, not at once";
        // The close runs on a short timer after the tap, and 20 ms is enough for it to fire.
        app.advance(20);
        EXPECT_EQ(moreGames->isOpen(), c.loads);
        // The longer wait shows that a page whose link was loaded has no late close pending.
        app.advance(2000);
        EXPECT_EQ(moreGames->isOpen(), c.loads);
    }
}

TEST_F(MoreGamesFixture, AFailedLoadClosesThePageASecondLaterAndWithoutConnectionSaysSo) {
    struct Case {
        int code;
        bool alert;
        bool closes;
    };
    // Only a missing connection brings up an alert, with the web view's own message as its text. A
    // bad server answer closes the page silently, and a cancelled load leaves it open.
    const Case cases[] = {
        {WebView::kNotConnected, true, true},
        {WebView::kBadServerResponse, false, true},
        {WebView::kCancelled, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        moreGames->open();
        // The record of alerts also grows from case to case, so the difference is compared.
        const auto alertsBefore = app.alerts().shown().size();
        view()->fail(kPage, c.code, "The Internet connection appears to be offline.");
        ASSERT_EQ(app.alerts().shown().size(), alertsBefore + (c.alert ? 1 : 0));
        if (c.alert) {
            const auto& alert = app.alerts().shown().back().alert;
            EXPECT_EQ(alert.title, "Error");
            EXPECT_EQ(alert.message, "The Internet connection appears to be offline.");
            EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ok"});
        }
        // The two steps enclose the one-second delay: at 980 ms the page is still there, at 1020
        // ms it is gone.
        app.advance(980);
        EXPECT_TRUE(moreGames->isOpen());
        app.advance(40);
        EXPECT_EQ(moreGames->isOpen(), !c.closes);
        // Needed for the cancelled load, whose page is still open; for the other cases it is one
        // more close without a page.
        moreGames->close();
    }
}

TEST_F(MoreGamesFixture, ClosingTwiceOrWithoutAPageDoesNothing) {
    moreGames->close();
    moreGames->open();
    // The page goes through its delayed close first, so the close() that follows finds nothing
    // left to remove.
    view()->tapLink("kestrum:close");
    app.advance(20);
    EXPECT_FALSE(moreGames->isOpen());
    moreGames->close();
    EXPECT_FALSE(moreGames->isOpen());
    EXPECT_EQ(app.stage().nativeLayer()->numChildren(), 0u);
}

TEST_F(MoreGamesFixture, ADelayedCloseBelongsToItsOwnPage) {
    moreGames->open();
    view()->tapLink("kestrum:close");
    // Opened before the first page's timer has fired. If the timer closed whatever page is
    // current, it would take this one down.
    moreGames->open("https://games.example/again");
    app.advance(2000);
    EXPECT_TRUE(moreGames->isOpen()) << "the first page's close does not close the second";
    // Delayed closes are tracked timers: a scene that cancels all timers cancels them too.
    view()->tapLink("kestrum:close");
    // No time has passed since the tap, so the close is still waiting when the timers are
    // cancelled. This only works if require hands back the timer module that is already loaded and
    // in use by the page.
    platform::requireAs<gv::GVTimer>("gvkit.GVTimer")->cancelAll();
    app.advance(100);
    EXPECT_TRUE(moreGames->isOpen());
}

TEST_F(MoreGamesFixture, AMoreGamesNetworkShowsItsWallAndNoPageIsBuilt) {
    gv::AdNetworkEntry entry;
    entry.name = "chartboost";
    // The type decides which kind of request a network serves; the name matches the recording
    // network set up by the fixture.
    entry.type = {"moreGames"};
    entry.enabled = true;
    gv::global<gv::GVAds>("GVAds")->moreGames().addNetwork(entry);
    moreGames->open();
    EXPECT_EQ(networks.calls("chartboost.showMoreGames").size(), 1u);
    EXPECT_FALSE(moreGames->isOpen());
    // Closed views stay in this list, so an empty one proves that no page was built even for a
    // moment.
    EXPECT_TRUE(app.webViews().views().empty());
}

TEST_F(MoreGamesFixture, WithoutAnAddressNothingIsBuilt) {
    // Setting the global to nil removes the configured address, and open() gets no argument
    // either. It must then print a warning and return without a half-built page.
    gv::setGlobal("configGVMoreGames", Value());
    moreGames->open();
    EXPECT_FALSE(moreGames->isOpen());
    EXPECT_TRUE(app.printedLine("GVMoreGames :: Warning :: No address for the more-games page"));
}

namespace {

// The studio's page of games from a loopback server, drawn by the desktop web view at 960 x 640.
struct MoreGamesPictureFixture : ::testing::Test {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    std::shared_ptr<GVMoreGames> moreGames;

    MoreGamesPictureFixture() {
        app.enableDisplay(960, 640);
        // Replaces the web views service before the module is loaded and opened, so the page is
        // really fetched, laid out and drawn.
        app.runtime().setService<platform::WebViews>(
            std::make_shared<platform::DesktopWebViews>(app.runtime()));
        // The icon is written to disk as a PNG and read back, so that its bytes can serve as the
        // body of the server's answer.
        fixtures::writePng(app.temporaryDirectory() / "icon.png", 57, 57,
                           fixtures::solid(230, 40, 40));
        server.answer(
            "/icons/1.png",
            {200, *platform::Files::readText(app.temporaryDirectory() / "icon.png"), "image/png"});
        std::string games;
        // Each row is 69 high plus 6 of padding above and below, 81 in all. Twelve rows make 972,
        // far more than fits under the band, so there is room to scroll.
        for (int i = 1; i <= 12; ++i) {
            games += "<div class='game'><img src='/icons/1.png' width='57' height='57'><h2>Game " +
                     std::to_string(i) +
                     "</h2><p>Tap the prisoners before the clock runs out."
                     "</p></div>";
        }
        server.answer("/games/",
                      {200,
                       "<html><head><style>body { margin: 0; background: #1b1b24; color: #eee }"
                       ".game { overflow: hidden; height: 69px; padding: 6px; }"
                       ".game img { float: left; margin-right: 8px }"
                       "h2 { font-size: 16px; margin: 4px 0 } p { font-size: 11px; margin: 0 }"
                       "</style></head><body>" +
                           games + "</body></html>",
                       "text/html"});
        gv::setGlobal("configGV",
                      Table::of({{"libPath", "gvkit."}, {"libAssetsFolder", "gvkit/GVAssets/"}}));
        gv::setGlobal("configGVCredits", Table::of({{"kCreditNoAds", 0}}));
        // The address comes from the running server, so it can only be set once the server member
        // exists.
        gv::setGlobal("configGVMoreGames",
                      Table::of({{"url", server.url("/games/?from=zorvane")}}));
        gv::setGlobal("GVStore", Table::of({{"google", true}}));
        platform::require("gvkit.GVScreenDimensions");
        platform::require("gvkit.GVTimer");
        moreGames = platform::requireAs<GVMoreGames>("gvkit.GVMoreGames");
    }
    platform::Bitmap::Pixel at(double x, double y) { return app.pixelAt(x, y); }
    // Allows a difference of up to 11 in each channel, so slight changes in drawing or scaling do
    // not matter.
    static bool near(const platform::Bitmap::Pixel& p, int r, int g, int b) {
        return std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
    }
    // How many pixels of a row of content units are nearly white.
    int brightAlong(double y, double from, double to) {
        int bright = 0;
        // Half a unit is one pixel here, as 960 pixels cover 480 units. The start is included and
        // the end is not.
        for (double x = from; x < to; x += 0.5) {
            const auto p = at(x, y);
            bright += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
        return bright;
    }
};

}  // namespace

TEST_F(MoreGamesPictureFixture, ThePageFromTheServerShowsUnderTheBandAndScrolls) {
    moreGames->open();
    const auto view = std::dynamic_pointer_cast<platform::DesktopWebView>(moreGames->webView());
    ASSERT_TRUE(view);
    // The page arrives over a real connection, so the app has to run until it is there. Both
    // conditions are needed: before anything has arrived, a view that is not loading would look
    // finished.
    ASSERT_TRUE(
        app.runUntil([&] { return view->page()->hasPage() && !view->page()->isLoading(); }));
    // Saved for a person to look at; the checks below read the pixels directly.
    app.writeFrame("more-games-page.png");

    EXPECT_TRUE(near(at(10, 10), 45, 45, 45)) << "the grey band";
    EXPECT_GT(brightAlong(23, 190, 290), 20) << "the white \"More Games\" across the band";
    EXPECT_FALSE(near(at(458, 22), 45, 45, 45)) << "the close button in the corner";
    // The height adds up as 44 for the band, 6 of padding and 28 for half of the 57-unit icon; x =
    // 30 lies inside the icon, which spans 6 to 63.
    EXPECT_TRUE(near(at(30, 44 + 6 + 28), 230, 40, 40)) << "the first game's icon";
    EXPECT_TRUE(near(at(300, 44 + 60), 0x1b, 0x1b, 0x24)) << "the page's own background";
    // The title starts after the padding, the icon and its margin, at 6 + 57 + 8 = 71, so the
    // stretch from 80 to 160 runs through its letters.
    EXPECT_GT(brightAlong(44 + 16, 80, 160), 5) << "the first game's title";

    // Dragged up by one game row: the second game's icon is where the first one was.
    app.touch(1, "began", 240, 300);
    // From 300 up to 219 is 81 units, exactly one row, and the page follows the finger one to one.
    app.touch(1, "moved", 240, 219);
    app.touch(1, "ended", 240, 219);
    EXPECT_DOUBLE_EQ(view->page()->scrollY(), 81);
    app.writeFrame("more-games-page-scrolled.png");
    // All rows show the same icon, so the picture looks as it did before the drag; the scroll
    // position checked above is what tells that the page has moved.
    EXPECT_TRUE(near(at(30, 44 + 6 + 28), 230, 40, 40)) << "the next icon in its place";
    // Two units below the band lies in the second row's 6 units of top padding, where only the
    // background shows.
    EXPECT_TRUE(near(at(30, 44 + 2), 0x1b, 0x1b, 0x24)) << "the gap between two games";
    EXPECT_TRUE(near(at(10, 10), 45, 45, 45)) << "the band stays";
}
