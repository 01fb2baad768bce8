/*
 * Shows pages in a view on the stage, draws frames and reads pixels back to see what was laid out,
 * scrolled, painted or refused. Pages come from files in a temporary base folder, from text passed
 * to showPage, or from a local HTTP server. Touches and wheel events go through the app, and
 * tapped links either reach a listener or load in the view itself. Positions are content units
 * throughout.
 */
#include "platform/web/HtmlView.hpp"
#include "platform/web/PageFonts.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "../display/Fixtures.hpp"
#include "platform/display/Display.hpp"
#include "platform/files/Files.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/net/Url.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using platform::HtmlView;
using testing_support::TestApp;

namespace {

// Each of red, green and blue may differ by slack, which leaves room for rounding when the page is
// drawn and read back. Alpha isn't compared, and what names the spot when a check fails.
void expectColour(const platform::Bitmap::Pixel& p, int r, int g, int b, const std::string& what,
                  int slack = 8) {
    EXPECT_NEAR(p[0], r, slack) << what;
    EXPECT_NEAR(p[1], g, slack) << what;
    EXPECT_NEAR(p[2], b, slack) << what;
}

// A view on the stage over the test's temporary folder, with pictures drawn at 960 x 640.
struct ViewFixture : ::testing::Test {
    TestApp app;
    std::filesystem::path base;
    std::shared_ptr<HtmlView> view;
    std::vector<std::string> links;

    ViewFixture() {
        app.enableDisplay(960, 640);
        base = app.temporaryDirectory() / "pages";
        std::filesystem::create_directories(base);
    }

    // Sets view to the new one. A second call in the same test doesn't take the earlier view off
    // the stage, so the new one is drawn over it.
    std::shared_ptr<HtmlView> makeView(double x, double y, double width, double height,
                                       bool background = true) {
        HtmlView::Settings settings;
        settings.width = width;
        settings.height = height;
        settings.background = background;
        settings.baseDirectory = base;
        view = HtmlView::create(settings);
        view->setPosition(x, y);
        platform::display::stageGroup()->insert(view);
        return view;
    }
    // Applies to the view made last, so makeView has to come first. Without this call a tapped
    // link loads in the view instead of being recorded.
    void listenToLinks() {
        view->setLinkListener([this](const std::string& url) { links.push_back(url); });
    }
    void writePage(const std::string& name, const std::string& html) {
        fixtures::writeText(base / name, html);
    }
    // Draws a frame before reading, so changes made since the last frame are seen. app.pixelAt
    // alone reads what was drawn before.
    platform::Bitmap::Pixel pixel(double x, double y) {
        app.drawFrame();
        return app.pixelAt(x, y);
    }
};

// In page units the red block covers 0 to 100 by 0 to 20, the green one 100 to 150 by 20 to 50,
// and blue fills the rest. The zero margin takes away the body's usual inset, so the first block
// starts right in the corner.
constexpr const char* kBlocks = R"(<html><body style="margin:0; background:#0000ff">
<div style="width:100px; height:20px; background:#ff0000"></div>
<div style="width:50px; height:30px; margin-left:100px; background:#00ff00"></div>
</body></html>)";

}  // namespace

TEST_F(ViewFixture, APageIsLaidOutInContentUnitsFromTheViewsTopLeftCorner) {
    makeView(40, 60, 200, 100);
    writePage("blocks.html", kBlocks);
    // The query plays no part in finding the file but stays in the address.
    view->load("blocks.html?1700000000");
    ASSERT_TRUE(view->hasPage());
    EXPECT_EQ(view->address(), platform::fileUrlOf(base / "blocks.html") + "?1700000000");
    app.writeFrame("web_blocks.png");
    expectColour(pixel(41, 61), 255, 0, 0, "the first block at the corner");
    // With the view at 40, 60, red ends at 140, 80 and green begins there, so the two samples lie
    // one unit to either side of the shared corner.
    expectColour(pixel(139, 79), 255, 0, 0, "its far corner, 100 x 20 units on");
    expectColour(pixel(141, 81), 0, 255, 0, "the second block beside it, below");
    expectColour(pixel(160, 130), 0, 0, 255, "the body's background");
    expectColour(pixel(239, 159), 0, 0, 255, "the view's last pixel");
    expectColour(pixel(241, 161), 0, 0, 0, "outside the view: the stage");
}

TEST_F(ViewFixture, WithoutABackgroundOnlyWhatThePageDrawsCoversTheStage) {
    // Put on the stage before the view, so it lies under it and shows wherever the page paints
    // nothing.
    auto under = platform::display::newRect(nullptr, 0, 0, 480, 320);
    under->setFillColour(255, 255, 0, 255);
    makeView(0, 0, 200, 100, false);
    view->showPage("<body style='margin:0'><div style='height:10px; background:red'></div>",
                   "file:///x.html");
    expectColour(pixel(5, 5), 255, 0, 0, "the page's block");
    expectColour(pixel(5, 50), 255, 255, 0, "the stage through the page");
    // The page sets no colour of its own, so the white comes from the view's background setting
    // and hides both the yellow and the first view.
    makeView(0, 0, 200, 100, true);
    view->showPage("<body style='margin:0'></body>", "file:///x.html");
    expectColour(pixel(5, 50), 255, 255, 255, "a white background");
}

TEST_F(ViewFixture, TextIsDrawnInItsColour) {
    makeView(0, 0, 300, 60);
    view->showPage("<body style='margin:0; font-size:40px; color:#000000'>WWWW</body>",
                   "file:///x.html");
    app.drawFrame();
    int dark = 0;
    // Samples one row of 120 points through the 40 px letters. Asking for more than ten dark ones,
    // not a fixed pattern, keeps the test free of the exact font and its smoothed edges.
    for (int x = 0; x < 120; ++x) {
        const auto p = app.pixelAt(x + 0.5, 20.5);
        if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++dark;
    }
    EXPECT_GT(dark, 10) << "dark strokes across the line of text";
}

TEST_F(ViewFixture, ATappedLinkGoesToTheListenerResolvedAgainstThePageAddress) {
    makeView(20, 20, 300, 200);
    listenToLinks();
    // Three strips of 40 units each: with the view at y 20 they span 20 to 60, 60 to 100 and 100
    // to 140, so the taps below meet one strip each.
    writePage("page.html", R"(<body style="margin:0">
<a href="next.html?x=1" style="display:block; height:40px">next</a>
<a href="https://example.org/offer" style="display:block; height:40px"><span>offer</span></a>
<div style="height:40px">no link</div></body>)");
    view->load("page.html?123");
    EXPECT_TRUE(app.tap(40, 40));
    EXPECT_TRUE(app.tap(40, 80));  // on the span inside the link
    // The view takes this tap as well, though no link is there to report.
    EXPECT_TRUE(app.tap(40, 120));
    // The relative link is resolved against the page's address, whose own query 123 is dropped in
    // favour of the link's.
    EXPECT_EQ(links, (std::vector<std::string>{platform::fileUrlOf(base / "next.html") + "?x=1",
                                               "https://example.org/offer"}));
    // A drag that starts on a link is no tap, nor is a touch that a second finger joins.
    app.touch(1, "began", 40, 40);
    app.touch(1, "moved", 40, 70);
    app.touch(1, "ended", 40, 70);
    // The second finger has to be delivered as a touch of its own for this case.
    app.stage().touches().setMultitouch(true);
    app.touch(1, "began", 40, 40);
    app.touch(2, "began", 60, 40);
    app.touch(1, "ended", 40, 40);
    app.touch(2, "ended", 60, 40);
    EXPECT_EQ(links.size(), 2u);
}

TEST_F(ViewFixture, WithoutAListenerATappedLinkLoadsInTheView) {
    makeView(0, 0, 300, 200);
    writePage("a.html",
              "<body style='margin:0'><a href='b.html' style='display:block; "
              "height:50px'>b</a></body>");
    writePage("b.html", "<body style='margin:0; background:#00ff00'></body>");
    view->load("a.html");
    // The link in a.html is relative, so it resolves to b.html in the same folder.
    app.tap(10, 10);
    EXPECT_EQ(view->address(), platform::fileUrlOf(base / "b.html"));
    expectColour(pixel(100, 100), 0, 255, 0, "the linked page");
}

TEST_F(ViewFixture, DraggingAndTheWheelScrollWithinThePage) {
    makeView(0, 0, 200, 100);
    view->showPage(R"(<body style="margin:0">
<div style="height:150px; background:#ff0000"></div>
<div style="height:150px; background:#00ff00"></div></body>)",
                   "file:///x.html");
    expectColour(pixel(10, 90), 255, 0, 0, "the top of the page");
    app.touch(1, "began", 100, 90);
    // Moving the finger up by 80 scrolls down by 80. The point at y 90 in the view then shows page
    // row 170, past the red block that ends at 150.
    app.touch(1, "moved", 100, 10);
    app.touch(1, "ended", 100, 10);
    EXPECT_DOUBLE_EQ(view->scrollY(), 80);
    expectColour(pixel(10, 90), 0, 255, 0, "the second block after the drag");
    // The wheel goes to the view under the mouse; a turn towards the player goes down the page.
    app.runtime().events().dispatchEvent(
        gv::Table::of({{"name", "mouseWheel"}, {"x", 50}, {"y", 50}, {"scrollY", -1}}));
    // One wheel step is worth 48 units: 80 + 48 = 128.
    EXPECT_DOUBLE_EQ(view->scrollY(), 128);
    app.runtime().events().dispatchEvent(
        gv::Table::of({{"name", "mouseWheel"}, {"x", 50}, {"y", 50}, {"scrollY", -10}}));
    // Ten steps would lead to 608, but a page 300 high in a view 100 high can scroll by 200 at
    // most.
    EXPECT_DOUBLE_EQ(view->scrollY(), 200) << "no further than the page's end";
    // The view is 200 wide, so x 300 is beside it. Had it listened, this turn upwards would have
    // changed the position.
    app.runtime().events().dispatchEvent(
        gv::Table::of({{"name", "mouseWheel"}, {"x", 300}, {"y", 50}, {"scrollY", 5}}));
    EXPECT_DOUBLE_EQ(view->scrollY(), 200) << "a wheel elsewhere";
}

TEST_F(ViewFixture, TheShownPartIsPaintedAgainOnlyWhenSomethingChanged) {
    makeView(0, 0, 200, 100);
    view->showPage("<div style='height:500px'>x</div>", "file:///x.html");
    app.drawFrame();
    app.drawFrame();
    app.advance(100);
    // The first frame paints the strip; later frames and passing time alone reuse it.
    EXPECT_EQ(view->paintCount(), 1);
    // The painted strip reaches beyond the visible 100 units, so a small scroll needs no new
    // painting.
    view->scrollBy(10);
    app.drawFrame();
    app.drawFrame();
    EXPECT_EQ(view->paintCount(), 1) << "the strip in view is painted already";
    view->scrollBy(100);
    app.drawFrame();
    EXPECT_EQ(view->paintCount(), 2) << "the next strip comes into view";
    // Back at the top, from 110 to 0.
    view->scrollBy(-110);
    app.drawFrame();
    EXPECT_EQ(view->paintCount(), 2) << "the first strip was kept";
    // A larger scale needs more pixels for the same content, so the strips already painted can't
    // serve.
    view->setScale(2, 2);
    app.drawFrame();
    EXPECT_EQ(view->paintCount(), 3) << "more pixels to fill";
}

TEST_F(ViewFixture, FilesOutsideTheBaseFolderAreNeitherShownNorPictured) {
    namespace fs = std::filesystem;
    makeView(0, 0, 200, 100);
    const fs::path outside = app.temporaryDirectory() / "outside";
    fixtures::writeText(outside / "secret.html", "<body style='background:red'></body>");
    fixtures::writePng(outside / "red.png", 10, 10, fixtures::solid(255, 0, 0));
    fixtures::writePng(base / "green.png", 10, 10, fixtures::solid(0, 255, 0));

    // Both ways out are tried, a full file address and a relative path that climbs up. Neither may
    // leave a page in the view.
    view->load(platform::fileUrlOf(outside / "secret.html"));
    EXPECT_FALSE(view->hasPage());
    EXPECT_TRUE(app.printedLine("Web page refused: the file is outside the page's folder"));
    view->load("../outside/secret.html");
    EXPECT_FALSE(view->hasPage());

    // The line break lies inside the second tag, so no space separates the pictures: green takes x
    // 0 to 50 and the refused one would take 50 to 100, where the sample at 75 looks.
    view->showPage(R"(<body style="margin:0"><img src="green.png" width="50" height="50"><img
src="../outside/red.png" width="50" height="50"><img src="file:///etc/hostname"></body>)",
                   platform::fileUrlOf(base / "page.html"));
    expectColour(pixel(25, 25), 0, 255, 0, "the picture of the base folder");
    EXPECT_EQ(view->picture(platform::fileUrlOf(outside / "red.png")), nullptr);
    expectColour(pixel(75, 25), 255, 255, 255, "nothing where the outside picture would be");
}

TEST_F(ViewFixture, PagesBeyondTheLimitsLeaveTheViewEmptyWithOneLine) {
    makeView(0, 0, 200, 100);
    // A good page goes in first, so the check after the refusal shows that the old page is dropped
    // and not left standing.
    view->showPage("<p>ok</p>", "file:///x.html");
    ASSERT_TRUE(view->hasPage());
    std::string deep;
    // The tags are never closed, so each one nests inside the last, 100 deep.
    for (int i = 0; i < 100; ++i) deep += "<div>";
    view->showPage(deep, "file:///deep.html");
    EXPECT_FALSE(view->hasPage());
    // Counted over everything printed, because one refusal must give one line and not a line per
    // level.
    EXPECT_EQ(std::count(app.printed().begin(), app.printed().end(),
                         "Web page refused: deeper than 64 levels"),
              1);
    view->load("mailto:someone@example.org");
    EXPECT_TRUE(app.printedLine("Web page refused: not a web address"));
}

TEST_F(ViewFixture, RemotePagesAndPicturesArriveOverHttp) {
    testing_support::LoopbackServer server;
    // The fixture writes pictures only to disk, so the file is read back to get the bytes for the
    // server.
    const std::string png = [&] {
        fixtures::writePng(app.temporaryDirectory() / "blue.png", 8, 8, fixtures::solid(0, 0, 255));
        return *platform::Files::readText(app.temporaryDirectory() / "blue.png");
    }();
    server.answer("/page.html",
                  {200,
                   "<body style='margin:0'><img src='/img/blue.png' width='40' "
                   "height='40'><a href='more.html' style='display:block; height:30px'>more</a>"
                   "</body>",
                   "text/html"});
    server.answer("/img/blue.png", {200, png, "image/png"});
    makeView(0, 0, 200, 100);
    listenToLinks();
    view->load(server.url("/page.html"));
    // load returns before the answer arrives, so the app has to be run until the page is there.
    EXPECT_TRUE(view->isLoading());
    // Having a page isn't enough to wait for: the picture is a request of its own, and the pixel
    // check needs it too.
    ASSERT_TRUE(app.runUntil([&] { return view->hasPage() && !view->isLoading(); }));
    expectColour(pixel(20, 20), 0, 0, 255, "the picture from the server");
    EXPECT_EQ(view->address(), server.url("/page.html"));
    // The picture is 40 high and the link's block of 30 follows below it, so y 60 falls on the
    // link.
    app.tap(20, 60);
    EXPECT_EQ(links, std::vector<std::string>{server.url("/more.html")});
}

// A word longer than any canvas is drawn as far as a canvas can show it.
TEST(PageFonts, TextPicturesAreNoWiderThanACanvas) {
    TestApp app;
    auto& fonts = app.runtime().service<platform::PageEngine>().fonts();
    const platform::PageFont big{200, true, false};
    const std::string word(3000, 'W');
    // The width of the text isn't limited, only the picture is. At a scale of 2 the whole word
    // would need more than 200,000 pixels.
    EXPECT_GT(fonts.textWidth(big, word), 100000) << "measured whole";
    const auto picture = fonts.textPicture(big, 2, word);
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->width(), 4096);
    // The lower bound shows that the picture is filled nearly to the limit, not cut short or left
    // out.
    EXPECT_GT(picture->width(), 3500);
    // A short word with a two-byte UTF-8 letter keeps its own width and isn't stretched to the
    // limit.
    const auto shortWord = fonts.textPicture(big, 2, "W\xc3\xa9");
    ASSERT_TRUE(shortWord);
    EXPECT_LT(shortWord->width(), 1000);
}
