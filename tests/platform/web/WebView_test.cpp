/*
 * Tests web views in two forms. The fixture puts a DesktopWebView in the native layer and lets it
 * fetch pages from a loopback server, so the tests can compare what the listener heard, what the
 * server received and what the page holds. The last test uses the TestApp's own recording view,
 * which loads nothing over the network and lets the test play the user and the failing connection.
 * Both feed a Heard object, whose listener turns each event into one line of text and refuses
 * addresses that contain a chosen word.
 */
#include "platform/web/WebView.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/web/DesktopWebView.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using platform::WebView;
using testing_support::TestApp;

namespace {

// What a view's listener heard, one line per event: the address, and the error code after it.
struct Heard {
    std::vector<std::string> lines;
    // The answer given to requests whose address contains this text.
    std::string refused = "refuse";

    // The function keeps a pointer to this object, so the Heard must stay in place for as long as
    // a view can still call it.
    gv::FunctionPtr listener() {
        return gv::makeFunction([this](const gv::Args& args) {
            const auto event = gv::arg(args, 0).asTable();
            const std::string url = event->stringOr("url", "");
            std::string line = url;
            // A request event carries no error code and leaves the line as the bare address.
            if (const auto code = event->number("errorCode")) {
                line += " " + gv::formatNumber(*code);
                // The tests compare whole lines, so this suffix makes them fail when an error
                // arrives without its text.
                if (event->stringOr("errorMessage", "").empty()) line += " without a message";
            }
            lines.push_back(line);
            // True lets the request go on. An empty `refused` would be found in every address and
            // so refuse them all.
            return Value(url.find(refused) == std::string::npos);
        });
    }
};

// A desktop web view of the test's runtime in the native layer, pages served by a loopback
// server.
struct DesktopViewFixture : ::testing::Test {
    TestApp app;
    testing_support::LoopbackServer server;
    Heard heard;
    std::shared_ptr<platform::DesktopWebView> view;

    DesktopViewFixture() {
        // Has to come before newWebView is called below: the view is made by the service in place
        // at that time, and the cast to DesktopWebView needs the desktop one.
        app.runtime().setService<platform::WebViews>(
            std::make_shared<platform::DesktopWebViews>(app.runtime()));
        // The view's top is at y = 30 and the links are 40 high, so on the stage b covers y 30..70
        // and the refused link 70..110.
        server.answer("/a.html", {200,
                                  "<body style='margin:0'><a href='b.html' style='display:block; "
                                  "height:40px'>b</a><a href='refuse.html' "
                                  "style='display:block; height:40px'>r</a></body>",
                                  "text/html"});
        server.answer("/b.html", {200, "<body>b</body>", "text/html"});
        std::string deep;
        // A hundred nested elements, none of them closed: deeper than the page limits allow. The
        // failure test relies on this being rejected although the server answers 200.
        for (int i = 0; i < 100; ++i) deep += "<div>";
        server.answer("/deep.html", {200, deep, "text/html"});
        view = std::dynamic_pointer_cast<platform::DesktopWebView>(platform::nativeGlobal()
                                                                       ->get("newWebView")
                                                                       .call({20, 30, 300, 200})
                                                                       .toObject<WebView>());
        view->addEventListener(WebView::kRequestEvent, Value(heard.listener()));
    }
    // Lets the app run until the page has stopped loading, whether it succeeded or failed; the
    // callers check afterwards which of the two it was.
    bool settled() {
        return app.runUntil([&] { return !view->page()->isLoading(); });
    }
    // Counts by exact path on the server's side, which shows what was really fetched, whatever the
    // view says about itself.
    std::size_t requestsFor(const std::string& path) const {
        const auto received = server.received();
        return static_cast<std::size_t>(std::count_if(
            received.begin(), received.end(), [&](const auto& r) { return r.path == path; }));
    }
};

}  // namespace

TEST_F(DesktopViewFixture, TheViewStandsInTheNativeLayerAtItsFrameAndLoadsWhatItIsAskedFor) {
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parent(), app.stage().nativeLayer());
    EXPECT_DOUBLE_EQ(view->x(), 20);
    EXPECT_DOUBLE_EQ(view->y(), 30);
    EXPECT_DOUBLE_EQ(view->page()->width(), 300);
    EXPECT_DOUBLE_EQ(view->page()->height(), 200);
    view->request(server.url("/a.html"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard.lines, std::vector<std::string>{server.url("/a.html")});
    EXPECT_EQ(view->page()->address(), server.url("/a.html"));

    // Links ask the listener too; a refused one loads nothing.
    app.tap(40, 90);
    EXPECT_EQ(heard.lines.back(), server.url("/refuse.html"));
    EXPECT_FALSE(view->page()->isLoading());
    // The refused tap left a.html showing, so link b is still under this point.
    app.tap(40, 50);
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->page()->address(), server.url("/b.html"));
    EXPECT_EQ(requestsFor("/refuse.html"), 0u);

    // Removing the view has to take it out of the native layer as well, leaving the layer empty.
    view->removeSelf();
    EXPECT_EQ(app.stage().nativeLayer()->numChildren(), 0u);
}

TEST_F(DesktopViewFixture, ARefusedFirstRequestAsksNobody) {
    view->request(server.url("/refuse.html"));
    // Gives a request that was sent after all the time to reach the server; without it the check
    // for an empty list would prove little.
    app.advance(100);
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(view->page()->hasPage());
    EXPECT_EQ(heard.lines, std::vector<std::string>{server.url("/refuse.html")});
}

TEST_F(DesktopViewFixture, FailedLoadsAreToldWithTheirErrorCode) {
    struct Case {
        const char* what;
        std::string url;
        int code;
    };
    // Three ways to fail: a bad answer, a page that cannot be taken in, and no connection. The
    // first two share one code.
    const Case cases[] = {
        {"a status outside 2xx", server.url("/missing.html"), WebView::kBadServerResponse},
        {"a page beyond the limits", server.url("/deep.html"), WebView::kBadServerResponse},
        {"no server listening", "http://127.0.0.1:1/page.html", WebView::kNotConnected},
        {"a host that was never set", "https://games.zorvane.invalid/?from=zorvane",
         WebView::kNotConnected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The listener is shared by all the cases, so the lines of the previous one have to go
        // first.
        heard.lines.clear();
        view->request(c.url);
        // Checked straight after the request, before settled() lets the app run; later a request
        // that was made could have finished and left the count at 0 anyway.
        if (c.url.find(".invalid") != std::string::npos) {
            EXPECT_EQ(app.runtime().service<platform::HttpClient>().pendingCount(), 0u)
                << "nothing is asked of a host that was never set";
        }
        ASSERT_TRUE(settled());
        // The listener is asked first and agrees, then hears the failure for the same address.
        EXPECT_EQ(heard.lines,
                  (std::vector<std::string>{c.url, c.url + " " + std::to_string(c.code)}));
        EXPECT_FALSE(view->page()->hasPage());
    }
}

TEST_F(DesktopViewFixture, ARequestThatReplacesOneOnItsWayCancelsIt) {
    // The server keeps its answer back, so the first page is certain to be still loading when the
    // second is asked for.
    server.hold("/a.html");
    view->request(server.url("/a.html"));
    // Waits until the first request has arrived; otherwise the second could replace one that never
    // left.
    app.runUntil([&] { return !server.received().empty(); });
    view->request(server.url("/b.html"));
    // The order matters: the listener is asked about b before a is given up, and the cancelled
    // load is then reported with -999.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{server.url("/a.html"), server.url("/b.html"),
                                                     server.url("/a.html") + " -999"}));
    // The late answer for a.html is let go now and must neither replace b.html nor add a line.
    server.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->page()->address(), server.url("/b.html"));
    EXPECT_EQ(heard.lines.size(), 3u) << "the cancelled page is not told again";
}

TEST_F(DesktopViewFixture, DraggingScrollsThePage) {
    std::string rows;
    // 40 rows of 30 make a page 1200 high in a view of 200, so a drag of 100 stays well inside the
    // scroll range.
    for (int i = 0; i < 40; ++i) rows += "<div style='height:30px'>row</div>";
    server.answer("/long.html", {200, "<body style='margin:0'>" + rows + "</body>", "text/html"});
    view->request(server.url("/long.html"));
    ASSERT_TRUE(settled());
    // The finger moves up from y = 200 to 100, which moves the page on by the same 100.
    app.touch(1, "began", 100, 200);
    app.touch(1, "moved", 100, 100);
    app.touch(1, "ended", 100, 100);
    EXPECT_DOUBLE_EQ(view->page()->scrollY(), 100);
    EXPECT_EQ(heard.lines.size(), 1u) << "a drag is no tap";
}

TEST(RecordingWebView, ItRecordsWhatItIsAskedAndLetsTheTestTapAndFail) {
    TestApp app;
    Heard heard;
    const auto made = platform::nativeGlobal()->get("newWebView").call({0, 44, 480, 276});
    // The service hands out the view that the native call created, so the test can drive the same
    // object.
    const auto view = app.webViews().openView();
    ASSERT_TRUE(view);
    EXPECT_EQ(made.toObject<WebView>(), view);
    EXPECT_EQ(view->parent(), app.stage().nativeLayer());
    EXPECT_DOUBLE_EQ(view->contentBounds().yMin, 44);
    EXPECT_DOUBLE_EQ(view->contentBounds().height(), 276);
    view->addEventListener(WebView::kRequestEvent, Value(heard.listener()));

    view->request("https://games.example/");
    view->request("https://games.example/refuse");
    // A tapped link that the listener accepts counts as loaded, but it is not added to requests(),
    // which holds what was asked through request().
    EXPECT_TRUE(view->tapLink("https://games.example/next"));
    EXPECT_FALSE(view->tapLink("kestrum:refuse"));
    view->fail("https://games.example/next", WebView::kNotConnected, "offline");
    // The refused address is listed here as well, since it was asked for; loaded() leaves it out.
    EXPECT_EQ(view->requests(),
              (std::vector<std::string>{"https://games.example/", "https://games.example/refuse"}));
    EXPECT_EQ(view->loaded(),
              (std::vector<std::string>{"https://games.example/", "https://games.example/next"}));
    EXPECT_EQ(heard.lines.back(), "https://games.example/next -1009");

    view->removeSelf();
    EXPECT_FALSE(app.webViews().openView());
}
