/*
 * Checks web popups by two routes. Two tests go through the native global table, calling its
 * functions by name with positional arguments; one of them reads back the request that the
 * TestApp's popup service received. The last test builds a DesktopWebPopup straight on the app's
 * runtime and taps links in HTML files from a temporary folder. In both routes a link goes first
 * to the listener, and its boolean answer decides whether the link loads.
 */
#include "platform/web/WebPopup.hpp"

#include <gtest/gtest.h>

#include "../display/Fixtures.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/Url.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/web/DesktopWebPopup.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using testing_support::TestApp;

namespace {

// Looks the function up in the native table anew on each call, so it runs whatever the table holds
// at that moment.
Value call(const char* name, const gv::Args& args) {
    return platform::nativeGlobal()->get(name).call(args);
}

}  // namespace

TEST(NativeWebPopup, TheArgumentsBecomeTheRequestOfThePlatformsPopup) {
    TestApp app;
    std::vector<std::string> heard;
    auto options =
        gv::Table::of({{"baseUrl", "/tmp/base"}, {"hasBackground", false}, {"autoCancel", false}});
    options->set(
        "urlRequest", gv::makeFunction([&](const gv::Args& args) {
            const auto event = gv::arg(args, 0).asTable();
            heard.push_back(event->stringOr("name", "") + " " + event->stringOr("url", ""));
            // Agrees to file addresses and refuses the rest. A missing url reads as an empty text
            // and is refused too.
            return Value(event->stringOr("url", "").starts_with("file://"));
        }));
    // The four numbers are left, top, width and height, not edges: the frame runs from x = 10 to
    // 330 and from y = 270 to 320.
    call("showWebPopup", {10, 270, 320, 50, "webview.html?1700000000", options});
    const auto* popup = app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->frame.xMin, 10);
    EXPECT_DOUBLE_EQ(popup->frame.yMin, 270);
    EXPECT_DOUBLE_EQ(popup->frame.width(), 320);
    EXPECT_DOUBLE_EQ(popup->frame.height(), 50);
    EXPECT_EQ(popup->address, "webview.html?1700000000");
    EXPECT_EQ(popup->baseDirectory, std::filesystem::path("/tmp/base"));
    EXPECT_FALSE(popup->hasBackground);
    EXPECT_FALSE(popup->autoCancel);
    EXPECT_TRUE(app.webPopup().tapLink("file:///tmp/base/next.html"));
    EXPECT_FALSE(app.webPopup().tapLink("https://example.org/"));
    EXPECT_EQ(heard, (std::vector<std::string>{"urlRequest file:///tmp/base/next.html",
                                               "urlRequest https://example.org/"}));
    // The listener heard both links, but just the one it agreed to counts as loaded.
    EXPECT_EQ(app.webPopup().loadedLinks(), std::vector<std::string>{"file:///tmp/base/next.html"});

    call("cancelWebPopup", {});
    EXPECT_FALSE(app.webPopup().isOpen());

    // Without a rectangle: the whole visible area, and the defaults.
    app.setOutputSize(1136, 640);
    call("showWebPopup", {"https://example.org/page"});
    // The earlier pointer described the popup that was cancelled above, so the new one has to be
    // fetched.
    popup = app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    const auto& m = app.stage().metrics();
    EXPECT_DOUBLE_EQ(popup->frame.xMin, m.screenOriginX);
    EXPECT_DOUBLE_EQ(popup->frame.width(), m.actualContentWidth);
    EXPECT_DOUBLE_EQ(popup->frame.height(), m.actualContentHeight);
    EXPECT_TRUE(popup->hasBackground);
    EXPECT_TRUE(popup->autoCancel);
    // With no options table there is no base directory at all, rather than an empty path.
    EXPECT_FALSE(popup->baseDirectory);
}

TEST(NativeWebPopup, ALibraryReplacementIsKeptWhileTheMissingFunctionsAreAdded) {
    TestApp app;
    const auto own = gv::makeProcedure([](const gv::Args&) {});
    // The table is installed before nativeGlobal() runs and holds one of the two popup functions,
    // so the call has one entry to keep and one to add.
    gv::setGlobal("native", gv::Table::of({{"showWebPopup", own}}));
    const auto native = platform::nativeGlobal();
    EXPECT_EQ(native->get("showWebPopup"), Value(own));
    EXPECT_TRUE(native->get("cancelWebPopup").isFunction());
}

TEST(DesktopWebPopup, OnePopupAtATimeWhoseLinksLoadOnlyWhenTheListenerAgrees) {
    TestApp app;
    app.enableDisplay();
    const auto base = app.temporaryDirectory();
    // With no margin and links 50 high, a popup whose top is at y = 100 shows b at y 100..150 and
    // c at 150..200. The taps below aim at the middle of each: 125 and 175.
    fixtures::writeText(base / "a.html",
                        "<body style='margin:0'><a href='b.html' style='display:block; "
                        "height:50px'>b</a><a href='c.html' style='display:block; "
                        "height:50px'>c</a></body>");
    fixtures::writeText(base / "b.html", "<p>b</p>");
    platform::DesktopWebPopup popups(app.runtime());
    std::vector<std::string> asked;
    platform::WebPopupRequest request;
    // These are edges, unlike the arguments of showWebPopup: 300 - 100 gives the width 200, and
    // 250 - 100 the height 150.
    request.frame = platform::Bounds::of(100, 100, 300, 250);
    request.address = "a.html";
    request.baseDirectory = base;
    request.urlRequest = [&](const std::string& url) {
        asked.push_back(url);
        return url.ends_with("b.html");
    };
    popups.show(request);
    // This variable goes on naming the first view after the second show(), which is how its
    // removal can be checked.
    auto view = popups.view();
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->x(), 100);
    EXPECT_DOUBLE_EQ(view->width(), 200);
    EXPECT_DOUBLE_EQ(view->height(), 150);

    EXPECT_EQ(view->parent(), app.stage().nativeLayer());
    // Whatever the scene adds later stays under the popup and hears no touch inside it.
    int heardBelow = 0;
    // Covers the whole 480 x 320 stage, so a touch that passes through the popup would raise the
    // count.
    auto below = platform::display::newRect(nullptr, 0, 0, 480, 320);
    below->addEventListener("touch", gv::makeFunction([&](const gv::Args&) {
                                ++heardBelow;
                                return Value(true);
                            }));
    app.tap(150, 175);  // c: refused by the listener
    EXPECT_EQ(view->address(), platform::fileUrlOf(base / "a.html"));
    app.tap(150, 125);  // b
    EXPECT_EQ(view->address(), platform::fileUrlOf(base / "b.html"));
    EXPECT_EQ(asked, (std::vector<std::string>{platform::fileUrlOf(base / "c.html"),
                                               platform::fileUrlOf(base / "b.html")}));
    EXPECT_EQ(heardBelow, 0);
    app.tap(50, 50);
    // One tap is two touch events, began and ended, and the rectangle hears both.
    EXPECT_EQ(heardBelow, 2) << "outside the popup the stage has the touch";

    // The same request is shown again with another page; no cancel() comes in between, so show()
    // itself has to remove the first view.
    request.address = "b.html";
    popups.show(request);
    EXPECT_TRUE(view->isRemoved()) << "the second popup replaced the first";
    EXPECT_TRUE(popups.isOpen());
    popups.cancel();
    EXPECT_FALSE(popups.isOpen());
    EXPECT_FALSE(popups.view());
}
