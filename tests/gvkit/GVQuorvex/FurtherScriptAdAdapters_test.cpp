/*
 * Runs the admob, herewead and madvertise adapters from request to answer against a loopback
 * server. A test creates a world, sets the server's reply, makes the adapter from a JSON parameter
 * string, calls requestAd() and waits for the answer. It then checks both ends: the request that
 * the server recorded and the availability and page that the host was given. Adapters keep state
 * between requests, such as counters and followed links, so the order of calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptAdWorld.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/quorvex_admob.hpp"
#include "gvkit/GVQuorvex/quorvex_herewead.hpp"
#include "gvkit/GVQuorvex/quorvex_madvertise.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/net/Url.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/WebPopup.hpp"

using ads_testing::ScriptAdWorld;
using gv::Table;
using Reply = testing_support::LoopbackServer::Reply;

namespace {

// The tag for a device with neither the Android nor the iPad flag, which is what a world without
// flags gives. Tests that set such flags cannot compare against it.
const std::string& viewport() {
    static const std::string tag =
        "<meta name=\"viewport\" content=\"width=320; user-scalable=0;\"/>";
    return tag;
}

// admob on a phone named "iPhone 4" with an "arm v7" processor.
struct AdmobWorld : ScriptAdWorld {
    std::shared_ptr<gv::quorvex_admob> admob;

    // The flags go to the base world, so the platform is known before the adapter is created in
    // the body.
    explicit AdmobWorld(const std::string& params = R"({"publisherId": "PUB-1"})",
                        gv::TablePtr flags = Table::make())
        : ScriptAdWorld(std::move(flags)) {
        // The second and third entries come back in the address as "platform=iPhone+4" and
        // "submodel=arm+v7".
        app.runtime().service<platform::DeviceInfo>().setProfile(
            {"iPhone OS", "iPhone 4", "arm v7", {}, {}});
        server.answer("/mads/gma", {200, "<html><head></head><body>ad</body></html>", "text/html"});
        admob = adapter<gv::quorvex_admob>("quorvex_admob", params);
    }
    // Performs one whole round trip and returns the address asked for. It waits for the answer, so
    // the adapter has finished one request before a test starts the next. The check is EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::string request() {
        admob->requestAd();
        EXPECT_TRUE(waitForAnswer());
        return lastRequest().target;
    }
};

// Builds the full expected address. The counters are preqs, ptime and askip separated by single
// spaces: "2 7000 2" gives preqs=2, ptime=7000 and askip=2. Parameters that only some requests
// carry are passed as extra and go at the end.
std::string admobAddress(const std::string& counters, const std::string& extra = "",
                         const std::string& slot = "PUB-1",
                         const std::string& script = "afma-sdk-i-v5.0.5") {
    const auto preqs = counters.substr(0, counters.find(' '));
    const auto rest = counters.substr(counters.find(' ') + 1);
    const auto ptime = rest.substr(0, rest.find(' '));
    const auto askip = rest.substr(rest.find(' ') + 1);
    return "/mads/gma?u_audio=1&hl=en&preqs=" + preqs +
           "&app_name=com.yourcompany.yourapp&u_h=480&cap_bs=1&u_so=p&u_w=320&ptime=" + ptime +
           "&js=" + script + "&slotname=" + slot +
           "&platform=iPhone+4&submodel=arm+v7&u_sd=2&format=320x50_mb&output=html&region="
           "mobile_app&u_tz=-120&ex=1&client_sdk=1&askip=" +
           askip + "&caps=SdkAdmobApiForAds&jsv=3" + extra;
}

}  // namespace

// admob ------------------------------------------------------------------------------------

TEST(FurtherScriptAdAdapters, AdmobCountsItsRequestsAndTheTimeItsPagesHaveShown) {
    AdmobWorld world;
    // The first request reports a ptime of 1, as no page has been shown yet, and it carries
    // neither prl nor net.
    EXPECT_EQ(world.request(), admobAddress("1 1 1"));
    EXPECT_EQ(world.lastRequest().method, "GET");
    EXPECT_EQ(world.lastRequest().headers.at("User-Agent"), ads_testing::kUserAgent);

    // The first page stays up for 7000 ms, which the second request must report as its ptime.
    world.app.advance(7000);
    const auto second = world.request();
    const auto prl = second.find("&prl=");
    ASSERT_NE(prl, std::string::npos);
    // prl is drawn at random, so it is read back from the address, checked against its range and
    // then put into the expected address. Both bounds have three digits, so three characters are
    // enough.
    const int draw = std::stoi(second.substr(prl + 5, 3));
    EXPECT_GE(draw, 500);
    EXPECT_LE(draw, 600);
    EXPECT_EQ(second, admobAddress("2 7000 2", "&prl=" + std::to_string(draw) + "&net=wi"));

    std::vector<int> skips;
    for (int i = 3; i <= 6; ++i) {
        const auto address = world.request();
        const auto at = address.find("&askip=");
        // Skips the 7 characters of "&askip="; stoi stops at the next "&".
        skips.push_back(std::stoi(address.substr(at + 7)));
    }
    // askip is the request number modulo 5: requests 3, 4, 5 and 6 give 3, 4, 0 and 1. The request
    // count itself does not wrap.
    EXPECT_EQ(skips, (std::vector<int>{3, 4, 0, 1}));
    EXPECT_EQ(world.admob->requestCount(), 6);
}

TEST(FurtherScriptAdAdapters, AdmobInTestModeAsksWithTheTestPublisherAndOnAndroidItsScript) {
    AdmobWorld test(R"({"publisherId": "PUB-1", "test": true, "appIdentifier": "org.z.game"})");
    // Test mode replaces the configured "PUB-1" in the slot name, and a given appIdentifier
    // replaces the default application name.
    const auto address = test.request();
    EXPECT_TRUE(address.ends_with("&adtest=on")) << address;
    EXPECT_NE(address.find("&slotname=MARKER-PUBLISHER&"), std::string::npos);
    EXPECT_NE(address.find("&app_name=org.z.game&"), std::string::npos);
    test.expectNoMarkerPrinted();

    AdmobWorld android(R"({"publisherId": "PUB-1"})", Table::of({{"android", true}}));
    EXPECT_NE(android.request().find("&js=afma-sdk-a-v4.3.1&"), std::string::npos);
}

TEST(FurtherScriptAdAdapters, AdmobSwitchesThePagesViewportOffForTheHosts) {
    const std::string added = "<head>" + viewport() + "<meta charset='utf-8'>";
    // Only a name attribute that comes first in its meta tag is renamed, with or without quotes,
    // so the tag that starts with content stays as it is. The match is on the beginning of the
    // name, which turns "viewportish" into "viewport_disabledish". The host's tags are added after
    // every "<head>", and a page without one gets none.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<html><head><meta name="viewport" content="width=device-width"/></head>ad</html>)",
         "<html>" + added +
             R"(<meta name="viewport_disabled" content="width=device-width"/></head>ad</html>)"},
        {R"(<meta  name='viewportish'><meta content="x" name="viewport"><meta name=viewport>)",
         R"(<meta  name='viewport_disabledish'><meta content="x" name="viewport"><meta name=viewport_disabled>)"},
        {"<html><head></head><head></head></html>",
         "<html>" + added + "</head>" + added + "</head></html>"},
        {"<html>no head</html>", "<html>no head</html>"},
    };
    // rewrittenPage() needs no adapter, but the viewport tag that it inserts depends on the
    // platform, which this world provides.
    ScriptAdWorld world;
    for (const auto& [body, page] : cases) {
        EXPECT_EQ(gv::quorvex_admob::rewrittenPage(body), page) << body;
    }

    // The same rewriting has to reach the host when the page arrives over the network.
    AdmobWorld served;
    served.request();
    EXPECT_TRUE(served.lastAvailable());
    EXPECT_EQ(served.lastPage(), "<html>" + added + "</head><body>ad</body></html>");
    // An upper-case "<HTML>" is not recognised as a page, and a proper page with status 500 is
    // refused too. Both leave the host with an empty page, not the one from the request before.
    for (const Reply& reply :
         {Reply{200, "<HTML>ad</HTML>", "text/html"}, Reply{500, "<html>ad</html>", "text/html"}}) {
        served.server.answer("/mads/gma", reply);
        served.request();
        EXPECT_FALSE(served.lastAvailable()) << reply.body;
        EXPECT_EQ(served.lastPage(), "");
    }
}

// One link after another, each with what the listener answers and what follows in 10 ms.
TEST(FurtherScriptAdAdapters, AdmobsLinkListenerKeepsOpensAndReportsLinksOnceEach) {
    AdmobWorld world;
    world.server.answer("/clicked", {200, "", "text/plain"});
    // The report address is encoded so that it stays a single parameter value inside the link.
    const std::string click =
        "gmsg://mobileads.example/click?u=" + platform::formEncode(world.server.url("/clicked"));
    const std::string open = "gmsg://mobileads.example/open?x=1&amp;u=http%3A%2F%2Fo.example%2F";
    struct Step {
        std::string url;
        bool loads;
        std::vector<std::string> opened;  // in the browser, 10 ms later
        int clickReports;                 // GETs of the click address so far
    };
    // The rows share one listener, so their order matters. A click is reported the first time and
    // not when repeated. A link for the browser opens, is swallowed on its next arrival and opens
    // again on the third. An open link without a target does nothing, and a mailto link is neither
    // loaded nor opened. The server's own address, the ads.example address and about:blank stay in
    // the popup, while other.example goes to the browser.
    const Step steps[] = {
        {"file:///tmp/webview.html", true, {}, 0},
        {click, true, {}, 1},
        {click, true, {}, 1},
        {open, true, {"http://o.example/"}, 1},
        {open, true, {}, 1},
        {open, true, {"http://o.example/"}, 1},
        {"gmsg://mobileads.example/open?x=1", true, {}, 1},
        {world.server.url("/landing"), true, {}, 1},
        {"https://click.ads.example/c?id=1", true, {}, 1},
        {"http://other.example/page", false, {"http://other.example/page"}, 1},
        {"http://other.example/page", false, {}, 1},
        {"http://other.example/page", false, {"http://other.example/page"}, 1},
        {"mailto:team@other.example", false, {}, 1},
        {"about:blank", true, {}, 1},
    };
    const auto listener = world.admob->customWebPopupListener();
    // Asking again must return the same listener, since it carries the memory of links already
    // seen.
    EXPECT_EQ(world.admob->customWebPopupListener(), listener);
    const auto clickReports = [&] {
        int count = 0;
        for (const auto& received : world.server.received()) count += received.path == "/clicked";
        return count;
    };
    for (const auto& step : steps) {
        // Opening a link in the browser closes the popup, so it is shown again for every step.
        platform::nativeGlobal()->get("showWebPopup").call({0, 0, 320, 50, "webview.html"});
        // The list of opened URLs grows over the whole test; remembering its length lets the step
        // compare only what it added.
        const std::size_t openedBefore = world.app.system().openedURLs().size();
        const auto loads = (*listener)({gv::Value(Table::of({{"url", step.url}}))});
        EXPECT_EQ(loads, gv::Value(step.loads)) << step.url;
        // 10 ms, and the frame in which the timer fires.
        world.app.advance(30);
        const auto& opened = world.app.system().openedURLs();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<long>(openedBefore),
                                           opened.end()),
                  step.opened)
            << step.url;
        if (!step.opened.empty()) {
            EXPECT_FALSE(world.app.webPopup().isOpen()) << step.url;
        }
        // The report goes over the network and may arrive after the timer has fired, so it gets a
        // little longer. When no new report is expected the condition already holds and the wait
        // ends at once. The count is cumulative, so a late duplicate would show up in a following
        // step.
        world.app.runUntil([&] { return clickReports() >= step.clickReports; }, 100);
        EXPECT_EQ(clickReports(), step.clickReports) << step.url;
    }
    // A new request forgets the links: the same click is reported again.
    world.request();
    (*listener)({gv::Value(Table::of({{"url", click}}))});
    EXPECT_TRUE(world.app.runUntil([&] { return clickReports() == 2; }));
}

// herewead ---------------------------------------------------------------------------------

TEST(FurtherScriptAdAdapters, HereweadPostsItsXmlRequest) {
    // Both modes send the same body except for the request type, TEST or LIVE.
    for (const bool test : {false, true}) {
        ScriptAdWorld world;
        world.server.answer("/BannerOpr/GetBanner.aspx", {200, "", "text/xml"});
        const auto herewead = world.adapter<gv::quorvex_herewead>(
            "quorvex_herewead", std::string(R"({"channelId": "CH-1", "zoneId": 12, "test": )") +
                                    (test ? "true" : "false") + "}");
        // The id is a random number from 1 to 1000000, an underscore and the current epoch second.
        // It is read before the request, and the body must carry the same id, so the adapter has
        // to keep it rather than draw a new one.
        const auto session = herewead->conversationId();
        const auto mark = session.find('_');
        ASSERT_NE(mark, std::string::npos);
        const auto number = std::stol(session.substr(0, mark));
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 1000000);
        const auto now = std::to_string(world.app.runtime().epochSeconds());
        EXPECT_EQ(session.substr(mark + 1), now);

        herewead->requestAd();
        ASSERT_TRUE(world.waitForAnswer());
        const auto request = world.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/BannerOpr/GetBanner.aspx");
        EXPECT_EQ(request.headers.at("User-Agent"), ads_testing::kUserAgent);
        // The whole document is compared, including element order. zoneId is a JSON number but is
        // written as plain text, and the unknown user address leaves UserIP empty and "Client-IP="
        // without a value.
        EXPECT_EQ(request.body,
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Parameters><CodeVersion>"
                              "PHP-20100920</CodeVersion><RequestType>") +
                      (test ? "TEST" : "LIVE") +
                      "</RequestType><ResponseType>XML</ResponseType><ChannelID>CH-1</ChannelID>"
                      "<ZoneID>12</ZoneID><UserIP></UserIP><Url><![CDATA[http://site.example/]]>"
                      "</Url><ReferrerUrl><![CDATA[http://site.example/]]></ReferrerUrl>"
                      "<SessionID>" +
                      session + "</SessionID><UserAgent><![CDATA[" + ads_testing::kUserAgent +
                      "]]></UserAgent><Random>" + now +
                      "</Random><UserID></UserID><Headers><![CDATA[Client-IP= |]]></Headers>"
                      "</Parameters>");
    }
}

TEST(FurtherScriptAdAdapters, HereweadAnswersWithAPictureLinkOrFetchesTheBeaconOfNoAd) {
    ScriptAdWorld world;
    world.server.answer("/beacon.png", {200, "GIF89a", "image/gif"});
    const auto wrapped = [](const std::string& tag, const std::string& value) {
        return "<" + tag + "><![CDATA[" + value + "]]></" + tag + ">";
    };
    const std::string ad =
        wrapped("imageSource", "http://i.example/a.png") + wrapped("clickUrl", "http://c.example/");
    struct Case {
        Reply reply;
        bool available;
        std::string page;
        bool beacon;
    };
    // The second row is complete but marked with exists 0: no ad is given, and its picture address
    // is fetched as a beacon. In the third row the link is not wrapped in CDATA and so counts as
    // missing, which gives no ad and no beacon. The last row has a good body, but its 404 status
    // rules it out.
    const Case cases[] = {
        {{200, "<Banner>" + ad + wrapped("exists", "1") + "</Banner>", "text/xml"},
         true,
         gv::adPage(gv::imageLinkContent("http://i.example/a.png", "http://c.example/"),
                    viewport()),
         false},
        {{200,
          wrapped("imageSource", world.server.url("/beacon.png")) +
              wrapped("clickUrl", "http://c.example/") + wrapped("exists", "0"),
          "text/xml"},
         false,
         "",
         true},
        {{200, wrapped("imageSource", "http://i.example/a.png") + "<clickUrl>c</clickUrl>",
          "text/xml"},
         false,
         "",
         false},
        {{404, ad, "text/xml"}, false, "", false},
    };
    const auto herewead = world.adapter<gv::quorvex_herewead>("quorvex_herewead", "{}");
    // The beacon is saved under a name ending in the epoch second, so the path is worked out
    // before the requests start.
    const auto beacon =
        world.app.temporaryDirectory() /
        ("quorvex_tmp_beacon_" + std::to_string(world.app.runtime().epochSeconds()));
    for (const auto& c : cases) {
        world.server.answer("/BannerOpr/GetBanner.aspx", c.reply);
        // A refusal with a beacon involves a second download, which must not produce a second
        // answer to the host.
        const std::size_t before = world.answers.size();
        herewead->requestAd();
        ASSERT_TRUE(world.waitForAnswer()) << c.reply.body;
        EXPECT_EQ(world.answers.size(), before + 1) << "one answer";
        EXPECT_EQ(world.lastAvailable(), c.available) << c.reply.body;
        EXPECT_EQ(world.lastPage(), c.page) << c.reply.body;
        EXPECT_EQ(world.lastAnswer()->stringOr("source", ""), "quorvex_herewead");
        if (c.beacon) {
            // The host can have its answer before the beacon is stored, so the file is waited for
            // separately.
            EXPECT_TRUE(world.app.runUntil([&] { return std::filesystem::exists(beacon); }));
        }
    }
}

// madvertise -------------------------------------------------------------------------------

TEST(FurtherScriptAdAdapters, MadvertisePostsTheUserAgentToItsSitesPath) {
    // Test mode swaps the configured token for the test one, and the token is part of the path.
    // Only the path for the current mode is given a reply.
    for (const bool test : {false, true}) {
        ScriptAdWorld world;
        const std::string path = test ? "/site/MARKER-T" : "/site/TOKEN-01";
        world.server.answer(path, {200, "<b>ad</b>", "text/html"});
        const auto madvertise = world.adapter<gv::quorvex_madvertise>(
            "quorvex_madvertise", std::string(R"({"clientToken": "TOKEN-01", "test": )") +
                                      (test ? "true" : "false") + "}");
        madvertise->requestAd();
        ASSERT_TRUE(world.waitForAnswer());
        const auto request = world.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, path);
        EXPECT_EQ(request.headers.at("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.headers.at("Accept"), "text/html");
        // The user agent is form-encoded, because it holds characters such as "/" that are not
        // sent as they are in a form body.
        EXPECT_EQ(request.body, "ua=" + platform::formEncode(ads_testing::kUserAgent));
        EXPECT_TRUE(world.lastAvailable());
        // The reply is only a fragment, so it is wrapped in a full page with the viewport tag and
        // a body without margins.
        EXPECT_EQ(world.lastPage(),
                  "<html><head>" + viewport() +
                      "</head><body style=\"margin:0; padding:0;\"><b>ad</b></body></html>");
        world.expectNoMarkerPrinted();

        // Status 200 with an empty body means no ad. The same adapter is asked again, so the page
        // of the first answer must not be handed over a second time.
        world.server.answer(path, {200, "", "text/html"});
        madvertise->requestAd();
        ASSERT_TRUE(world.waitForAnswer());
        EXPECT_FALSE(world.lastAvailable());
        EXPECT_EQ(world.lastPage(), "");
    }
}
