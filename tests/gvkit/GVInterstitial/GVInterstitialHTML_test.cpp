/*
 * Checks an interstitial network that fetches an HTML page from a server, writes it to a temporary
 * file and shows it in a web popup over a grey layer with a close button. A test calls init() with
 * the request, then show() or cacheScreen(), and runs the application until the reply has been
 * handled. Outcomes are collected in results, and clicks and closes in events. A loopback server
 * supplies the replies and counts the requests.
 */
#include "gvkit/GVInterstitial/GVInterstitialHTML.hpp"

#include <gtest/gtest.h>

#include "gvkit/ImageButton.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Shape.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/WebPopup.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::GVInterstitialHTML;
using gv::Table;
using gv::Value;

namespace {

// The network over a loopback server, on a 480 x 320 visible area, with its callbacks counted.
struct HtmlFixture : ::testing::Test {
    // Declared first, so it is constructed before the server and the network and destroyed after
    // them.
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    std::shared_ptr<GVInterstitialHTML> network = std::make_shared<GVInterstitialHTML>();
    std::vector<std::string> events;
    std::vector<bool> results;

    // The library paths are set before the two modules are required. The path /missing, used by
    // the failure tests, is deliberately given no answer here.
    HtmlFixture() {
        gv::setGlobal("configGV",
                      Table::of({{"libPath", "gvkit."}, {"libAssetsFolder", "gvkit/GVAssets/"}}));
        platform::require("gvkit.GVTimer");
        platform::require("gvkit.GVScreenDimensions");
        server.answer("/ad", {200, "<html><body>an ad</body></html>", "text/html"});
        server.answer("/empty", {200, "", "text/html"});
    }
    // Sets the address, the request type and the callbacks without sending anything. With no
    // params the requestParams key is left out altogether, which is different from passing an
    // empty table. A test may call it again to point the same network at another page.
    void init(const std::string& path, const std::string& type = "GET",
              gv::TablePtr params = nullptr) {
        auto options = Table::of({{"requestUrl", server.url(path)}, {"requestType", type}});
        if (params) options->set("requestParams", params);
        network->init(
            Value(options), [this] { events.push_back("click"); },
            [this] { events.push_back("close"); });
    }
    void show() {
        network->showInterstitial("ScreenGameOver", [this](bool ok) { results.push_back(ok); });
    }
    // Returns as soon as results holds anything, so an entry left from an earlier show() would end
    // the wait at once. Clear results before showing again.
    bool waitForResult() {
        return app.runUntil([&] { return !results.empty(); });
    }
    // Finds the button by its type among the layer's children, so it does not depend on their
    // order. It gives null when nothing is being shown.
    std::shared_ptr<gv::ImageButton> closeButton() const {
        if (!network->layer()) return nullptr;
        for (const auto& child : network->layer()->children()) {
            if (auto button = std::dynamic_pointer_cast<gv::ImageButton>(child)) return button;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(HtmlFixture, ParametersGoUnescapedInAPostAndFormEncodedInAGet) {
    struct Case {
        const char* type;
        gv::TablePtr params;
        std::string url;
        std::string body;
    };
    // Each parameter ends in an ampersand, the last one included, and a GET without parameters
    // keeps its question mark. In a GET a space becomes a plus, a newline becomes %0D%0A, and the
    // hyphen and the full stop are escaped too, so 3.5 is sent as 3%2E5. The é is escaped as its
    // two UTF-8 bytes. Values that are tables or booleans are left out, and a lower-case get is
    // treated as GET.
    const Case cases[] = {
        {"GET", Table::of({{"k", "a b"}}), "/ad?k=a+b&", ""},
        {"POST", Table::of({{"k", "a b"}}), "/ad", "k=a b&"},
        {"GET", Table::of({{"q", "x-y\nz"}, {"n", 3.5}}), "/ad?q=x%2Dy%0D%0Az&n=3%2E5&", ""},
        {"GET", nullptr, "/ad?", ""},
        {"POST", nullptr, "/ad", ""},
        {"get", Table::of({{"k", "v"}}), "/ad?k=v&", ""},
        {"GET", Table::of({{"skip", Table::make()}, {"flag", true}, {"s", "é"}}), "/ad?s=%C3%A9&",
         ""},
    };
    for (const auto& c : cases) {
        init("/ad", c.type, c.params);
        const auto request = network->request();
        const bool post = std::string(c.type) == "POST";
        EXPECT_EQ(request.method, post ? "POST" : "GET") << c.url;
        EXPECT_EQ(request.url, server.url(c.url));
        EXPECT_EQ(request.body, c.body) << c.url;
        if (post) {
            EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{
                                           {"Content-Type", "application/x-www-form-urlencoded"},
                                           {"Accept", "text/html"}}));
        } else {
            EXPECT_TRUE(request.headers.empty());
        }
    }
    results.clear();
    init("/ad", "POST", Table::of({{"k", "a b"}}));
    show();
    ASSERT_TRUE(waitForResult());
    // One request in all: the init() and request() calls in the loop above only described requests
    // and sent none. The body arrives with its space unescaped, as it was built.
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "POST");
    EXPECT_EQ(server.received()[0].body, "k=a b&");
    EXPECT_EQ(server.received()[0].headers.at("Accept"), "text/html");
}

TEST_F(HtmlFixture, ARequestWithoutAnAddressIsRefused) {
    // A table without requestUrl and a nil value are both refused in init(), before a request
    // could be made.
    EXPECT_THROW(network->init(Value(Table::make()), {}, {}), gv::AssertionError);
    EXPECT_THROW(network->init(Value(), {}, {}), gv::AssertionError);
}

TEST_F(HtmlFixture, AGoodPageIsWrittenAndShownFullScreenWithACloseButton) {
    init("/ad");
    show();
    EXPECT_TRUE(app.printedLine("Requesting new ad"));
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(results, std::vector<bool>{true});
    // The popup is given a file, not the text of the page, so the reply has to be in the temporary
    // directory under the name that the popup opens below.
    EXPECT_EQ(platform::Files::readText(app.temporaryDirectory() / "interstitialHTML.html"),
              "<html><body>an ad</body></html>");
    EXPECT_TRUE(app.printedLine("---- Displaying ----"));
    ASSERT_TRUE(network->layer());
    const auto grey = std::dynamic_pointer_cast<platform::Rect>(network->layer()->child(1));
    ASSERT_TRUE(grey);
    const auto box = grey->contentBounds();
    EXPECT_DOUBLE_EQ(box.width(), 480);
    EXPECT_DOUBLE_EQ(box.height(), 320);
    EXPECT_EQ(std::get<platform::Colour>(grey->fill()), (platform::Colour{45, 45, 45, 255}));
    const auto button = closeButton();
    ASSERT_TRUE(button);
    // The button is 44 wide and centred 22 from the right and top edges: 480 - 22 = 458. Later
    // tests tap this point to close the screen.
    EXPECT_DOUBLE_EQ(button->x(), 458);
    EXPECT_DOUBLE_EQ(button->y(), 22);
    EXPECT_DOUBLE_EQ(button->contentWidth(), 44);

    const auto* popup = app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->address, "interstitialHTML.html");
    // The popup is inset by half the button's size on each side, which gives 480 - 44 = 436 by 320
    // - 44 = 276 and leaves a margin where the grey layer can still be touched.
    EXPECT_DOUBLE_EQ(popup->frame.xMin, 22);
    EXPECT_DOUBLE_EQ(popup->frame.yMin, 22);
    EXPECT_DOUBLE_EQ(popup->frame.width(), 436);
    EXPECT_DOUBLE_EQ(popup->frame.height(), 276);
    EXPECT_TRUE(popup->hasBackground);
    EXPECT_EQ(popup->baseDirectory, app.temporaryDirectory());
    // The grey screen takes every touch that the button does not.
    EXPECT_TRUE(app.tap(10, 300));
}

TEST_F(HtmlFixture, AnErrorOrAnEmptyPageReportsFailureAndShowsNothing) {
    // Two kinds of failure are treated alike: a path the server has no page for, and a reply with
    // status 200 whose body is empty.
    for (const char* path : {"/missing", "/empty"}) {
        results.clear();
        init(path);
        show();
        ASSERT_TRUE(waitForResult()) << path;
        EXPECT_EQ(results, std::vector<bool>{false}) << path;
        EXPECT_FALSE(network->layer()) << path;
        EXPECT_FALSE(app.webPopup().isOpen()) << path;
    }
}

TEST_F(HtmlFixture, APreloadedPageIsShownAtEveryLaterRequestWithoutAskingTheServer) {
    init("/ad");
    network->cacheScreen("ScreenGameOver");
    // The preload is asynchronous, so the test must wait for the flag; a show() before that would
    // not be served from the cache.
    ASSERT_TRUE(app.runUntil([&] { return network->isCached(); }));
    for (int i = 0; i < 2; ++i) {
        results.clear();
        show();
        EXPECT_EQ(results, std::vector<bool>{true}) << "reported at once";
        EXPECT_TRUE(network->layer());
        // Closes the screen with its button so that the next round starts with nothing shown.
        // Closing does not use up the cached page, as the second round proves.
        app.tap(458, 22);
    }
    EXPECT_EQ(std::count(app.printed().begin(), app.printed().end(), "Loading from cache"), 2);
    EXPECT_EQ(server.received().size(), 1u);

    // A pre-load that fails clears the flag.
    init("/missing");
    network->cacheScreen("ScreenGameOver");
    // Counts the first preload as well, hence 2. The request reaching the server comes before the
    // network has handled the reply, so the flag needs the separate wait that follows.
    ASSERT_TRUE(app.runUntil([&] { return server.received().size() == 2; }));
    app.runUntil([&] { return !network->isCached(); });
    EXPECT_FALSE(network->isCached());
}

TEST_F(HtmlFixture, TheCloseButtonClosesAndALinkClicksThroughToTheBrowser) {
    init("/ad");
    show();
    ASSERT_TRUE(waitForResult());
    EXPECT_TRUE(app.tap(458, 22));
    EXPECT_EQ(events, std::vector<std::string>{"close"});
    EXPECT_FALSE(network->layer());
    EXPECT_FALSE(app.webPopup().isOpen());

    show();
    // Waits for the layer and not for a result, because results still holds the entry from the
    // first show.
    ASSERT_TRUE(app.runUntil([&] { return network->layer() != nullptr; }));
    EXPECT_TRUE(app.webPopup().tapLink("file:///elsewhere.html")) << "files load in the popup";
    // A false result means that the popup does not load the link itself. The address goes to the
    // system browser instead, as checked below.
    EXPECT_FALSE(app.webPopup().tapLink("https://ads.example/offer"));
    app.advance(5);
    EXPECT_TRUE(network->layer()) << "still up";
    // The screen is taken down a short time after the tap: it is still there after 5 ms and gone
    // after 25. This way out reports a click and no second close.
    app.advance(20);
    EXPECT_FALSE(network->layer());
    EXPECT_EQ(events, (std::vector<std::string>{"close", "click"}));
    EXPECT_EQ(app.system().openedURLs(), std::vector<std::string>{"https://ads.example/offer"});
    network->interstitialEnabled(false);
    EXPECT_FALSE(network->isEnabled());
}
