/*
 * Runs script ad adapters against loopback servers and compares the exact requests they send, the
 * answers they give the ad rotation and the pages, popups or alerts that result. A typical test
 * registers a reply, builds an adapter from a JSON parameter text, calls a request method, waits
 * for the answer and then reads the last request and the last answer. Two paths differ: house ads
 * answer inside the request call, and tapit's tall ads give the rotation no answer, so those tests
 * wait on the callback or on the pending requests instead. Replies, seeds, device profiles and
 * output sizes have to be set before the request that depends on them. Adapters keep state between
 * requests, so cases that must not influence one another get a world of their own.
 */
#include <gtest/gtest.h>

#include "ScriptAdWorld.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/quorvex_customHtml.hpp"
#include "gvkit/GVQuorvex/quorvex_houseads.hpp"
#include "gvkit/GVQuorvex/quorvex_inmobi.hpp"
#include "gvkit/GVQuorvex/quorvex_inneractive.hpp"
#include "gvkit/GVQuorvex/quorvex_tapit.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/Url.hpp"
#include "platform/runtime/Random.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/WebPopup.hpp"

using ads_testing::ScriptAdWorld;
using gv::Table;
using Reply = testing_support::LoopbackServer::Reply;

namespace {

// Inheriting the world lets a TEST_F body use its server, app and answers unqualified. GoogleTest
// builds a new fixture for each test, but loops inside one test share it. Tests that need other
// flags or a new world per case use plain TEST or a local world.
struct ScriptAdFixture : ::testing::Test, ScriptAdWorld {};

// The tag the expected pages must contain character for character, since pages are compared as
// whole strings. Keeping it as a function-local static builds it on first use, independent of
// static initialisation order.
const std::string& viewport() {
    static const std::string tag =
        "<meta name=\"viewport\" content=\"width=320; user-scalable=0;\"/>";
    return tag;
}

// A seed of the platform's generator whose first draw from 0 to 100 is `draw`.
std::uint32_t seedDrawing(long long draw) {
    // Tries seeds upwards from 1 and has no other exit, so a draw outside 0 to 100 would never
    // return a seed.
    for (std::uint32_t seed = 1;; ++seed) {
        // A new generator per seed makes this its first draw. A test relying on the result must
        // seed the app's generator the same way and let nothing else draw from it first.
        platform::Random probe(seed);
        if (probe.integer(0, 100) == draw) return seed;
    }
}

}  // namespace

// customHtml ----------------------------------------------------------------------------------

TEST_F(ScriptAdFixture, CustomHtmlGetsWithAFormEncodedQueryOrPostsItsParametersAsTheyAre) {
    struct Case {
        std::string type;
        std::string params;
        std::string method;
        std::string target;
        std::string body;
    };
    // In a GET the parameters go into the target with the space written as a plus sign, and in a
    // POST they go into the body with the space kept. Each pair ends in an ampersand, and a GET
    // without parameters still ends in a question mark.
    const Case cases[] = {
        {"GET", R"({"k": "a b"})", "GET", "/ad?k=a+b&", ""},
        {"POST", R"({"k": "a b"})", "POST", "/ad", "k=a b&"},
        {"GET", "{}", "GET", "/ad?", ""},
        {"POST", "{}", "POST", "/ad", ""},
    };
    server.answer("/ad", {200, "<p>ad</p>", "text/html"});
    for (const auto& c : cases) {
        // The new local is already in scope inside its own initialiser and hides the member
        // template of the same name, so this-> is required here.
        const auto adapter = this->adapter<gv::quorvex_customHtml>(
            "quorvex_customHtml", R"({"requestUrl": ")" + server.url("/ad") +
                                      R"(", "requestType": ")" + c.type +
                                      R"(", "requestParams": )" + c.params + "}");
        adapter->requestAd();
        ASSERT_TRUE(waitForAnswer()) << c.type << " " << c.params;
        const auto request = lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
        // Only the POST cases pin these headers; for GET the test makes no statement about them.
        if (c.method == "POST") {
            EXPECT_EQ(request.headers.at("Content-Type"), "application/x-www-form-urlencoded");
            EXPECT_EQ(request.headers.at("Accept"), "text/html");
        }
    }
}

TEST_F(ScriptAdFixture, CustomHtmlAnswersWithTheBodyInAnAdPageOrRawOrNotAtAll) {
    struct Case {
        std::string path;
        bool raw;
        bool available;
        std::string page;
    };
    server.answer("/ad", {200, "<p>ad</p>", "text/html"});
    server.answer("/empty", {200, "", "text/html"});
    server.answer("/broken", {500, "<p>oops</p>", "text/html"});
    // Three ways to have no ad: a successful reply with an empty body, an error status even though
    // it has a body, and a path for which no reply was registered. The raw case returns the body
    // untouched, without the page and its viewport tag.
    const Case cases[] = {
        {"/ad", false, true,
         "<html><head>" + viewport() +
             "</head><body style=\"margin:0; padding:0;\"><p>ad</p></body></html>"},
        {"/ad", true, true, "<p>ad</p>"},
        {"/empty", false, false, ""},
        {"/broken", false, false, ""},
        {"/missing", false, false, ""},
    };
    for (const auto& c : cases) {
        const auto adapter = this->adapter<gv::quorvex_customHtml>(
            "quorvex_customHtml", R"({"requestUrl": ")" + server.url(c.path) +
                                      R"(", "rawResponse": )" + (c.raw ? "true" : "false") + "}");
        adapter->requestAd();
        ASSERT_TRUE(waitForAnswer()) << c.path;
        // The source is expected on failures too, so the receiver can tell which adapter had no
        // ad.
        EXPECT_EQ(lastAnswer()->stringOr("source", ""), "quorvex_customHtml");
        EXPECT_EQ(lastAvailable(), c.available) << c.path;
        EXPECT_EQ(lastPage(), c.page) << c.path;
    }
}

// House ads ---------------------------------------------------------------------------------

TEST_F(ScriptAdFixture, HouseAdsStartAtAnEntryDrawnByWeightAndThenFollowTheList) {
    struct Case {
        std::string entries;
        long long draw;
        std::vector<std::string> images;  // of four answers
    };
    const std::string thirtySeventy =
        R"([{"image": "a.png", "target": "A", "weight": 30},
            {"image": "b.png", "target": "B", "weight": 70}])";
    const std::string fifty = R"([{"image": "a.png", "target": "A", "weight": 20},
                                  {"image": "b.png", "target": "B", "weight": 20},
                                  {"image": "c.png", "target": "C", "weight": 10}])";
    // The start is the first entry whose running sum of weights reaches the draw. With 30 and 70
    // the sums are 30 and 100, so a draw of 30 still picks a.png and 31 picks b.png. With 20, 20
    // and 10 the sums are 20, 40 and 50, so 45 and 50 pick c.png. Later requests take the next
    // entry and wrap round at the end, without drawing again.
    const Case cases[] = {
        {thirtySeventy, 0, {"a.png", "b.png", "a.png", "b.png"}},
        {thirtySeventy, 30, {"a.png", "b.png", "a.png", "b.png"}},
        {thirtySeventy, 31, {"b.png", "a.png", "b.png", "a.png"}},
        {thirtySeventy, 100, {"b.png", "a.png", "b.png", "a.png"}},
        {fifty, 45, {"c.png", "a.png", "b.png", "c.png"}},
        {fifty, 50, {"c.png", "a.png", "b.png", "c.png"}},
        // Above the sum of the weights: the first entry.
        {fifty, 51, {"a.png", "b.png", "c.png", "a.png"}},
        {fifty, 100, {"a.png", "b.png", "c.png", "a.png"}},
    };
    for (const auto& c : cases) {
        // The position in the list outlives a request, and the seed belongs to the app, so each
        // case starts from a new world and adapter.
        ScriptAdWorld world;
        // Seeding comes before the adapter is built, so the chosen draw is the first one whether
        // the adapter draws at construction or at its first request.
        world.app.runtime().random().seed(seedDrawing(c.draw));
        const auto adapter = world.adapter<gv::quorvex_houseads>("quorvex_houseads", c.entries);
        std::vector<std::string> images;
        for (int i = 0; i < 4; ++i) {
            // The count is taken before the call because no frame is run afterwards: an answer
            // that arrived later would fail the check below.
            const std::size_t before = world.answers.size();
            adapter->requestAd();
            ASSERT_EQ(world.answers.size(), before + 1) << "answered inside the request";
            images.push_back(world.lastAnswer()->stringOr("imageUrl", ""));
            EXPECT_TRUE(world.lastAvailable());
            // A house ad is handed over as a picture address and a link, not as a finished page.
            EXPECT_FALSE(world.lastAnswer()->has("htmlContent"));
            // Looking the link up by the picture catches a mix-up between entries. An unexpected
            // picture name makes at() throw, which also fails the test.
            const std::map<std::string, std::string> targets = {
                {"a.png", "A"}, {"b.png", "B"}, {"c.png", "C"}};
            EXPECT_EQ(world.lastAnswer()->stringOr("adUrl", ""), targets.at(images.back()));
        }
        EXPECT_EQ(images, c.images) << c.entries << " drawing " << c.draw;
    }
}

TEST_F(ScriptAdFixture, HouseAdsSkipUnusableEntriesAndHaveNoAdWithoutAny) {
    // Entry 1 lacks its target, entry 2 has its weight as text and entry 4 is no table at all.
    // Only entry 3 remains, so the result does not depend on the draw and no seed is needed.
    const auto adapter = this->adapter<gv::quorvex_houseads>("quorvex_houseads",
                                                             R"([{"image": "a.png", "weight": 50},
                                {"image": "b.png", "target": "B", "weight": "50"},
                                {"image": "c.png", "target": "C", "weight": 100}, 7])");
    EXPECT_EQ(adapter->entries().size(), 1u);
    // The warnings number entries from 1 by their place in the original list, so the last one is
    // entry 4 although only one was kept.
    for (const char* line :
         {"GVAds :: Warning :: quorvex_houseads skips entry 1: it needs the texts image and "
          "target and a number weight",
          "GVAds :: Warning :: quorvex_houseads skips entry 2: it needs the texts image and "
          "target and a number weight",
          "GVAds :: Warning :: quorvex_houseads skips entry 4: it needs the texts image and "
          "target and a number weight"}) {
        EXPECT_TRUE(app.printedLine(line)) << line;
    }
    adapter->requestAd();
    EXPECT_EQ(lastAnswer()->stringOr("adUrl", ""), "C");

    // A second world keeps the answer count separate from the request above. An empty list must
    // still produce an answer, and at once, since nothing here waits for it.
    ScriptAdWorld empty;
    const auto none = empty.adapter<gv::quorvex_houseads>("quorvex_houseads", "[]");
    none->requestAd();
    ASSERT_EQ(empty.answers.size(), 1u);
    EXPECT_FALSE(empty.lastAvailable());
    EXPECT_EQ(empty.lastAnswer()->stringOr("source", ""), "quorvex_houseads");
}

// inmobi -----------------------------------------------------------------------------------------

TEST(ScriptAdAdapters, InmobiPostsItsFormToTheLiveOrInTestModeTheSandboxServer) {
    struct Case {
        bool test;
        bool android;
        std::string site;
        std::string sdk;
    };
    const std::string iosSdk = "inmobi_iossdk=3.0.2 (iPhone; iPhone OS 4.2; HW iPhone3,1)";
    const std::string androidSdk = "InMobi_AndroidSDK=1.1 (Specs)";
    // Test mode swaps both the server and the site id: SITE-1 from the parameters is then not
    // sent. Android changes only the SDK text.
    const Case cases[] = {
        {false, false, "SITE-1", iosSdk},
        {true, false, "MARKER-SITE", iosSdk},
        {false, true, "SITE-1", androidSdk},
    };
    for (const auto& c : cases) {
        ScriptAdWorld world;
        // Here Android is recognised from the device profile, whereas the tapit tests switch it
        // with a flag. The profile is set before the adapter exists, so it holds whenever the
        // adapter reads it.
        if (c.android) {
            world.app.runtime().service<platform::DeviceInfo>().setProfile(
                {"Android", "Nexus", "arm", {}, {}});
        }
        const auto adapter = world.adapter<gv::quorvex_inmobi>(
            "quorvex_inmobi",
            std::string(R"({"clientKey": "SITE-1", "test": )") + (c.test ? "true" : "false") + "}");
        adapter->requestAd();
        ASSERT_TRUE(world.waitForAnswer());
        // Finding the single request on the expected server is what proves the choice between live
        // and sandbox; the page itself is not looked at here.
        auto& server = c.test ? world.sandbox : world.server;
        ASSERT_EQ(server.received().size(), 1u) << "test " << c.test;
        const auto request = server.received().front();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/showad.asm");
        EXPECT_EQ(request.headers.at("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.headers.at("X-Mkhoj-SiteID"), c.site);
        EXPECT_EQ(request.headers.at("User-Agent"), c.sdk);
        EXPECT_EQ(request.headers.at("X-Inmobi-Phone-Useragent"), ads_testing::kUserAgent);
        EXPECT_EQ(request.headers.at("Mk-Banner-Size"), "9");
        // The body is compared as a whole, so field order matters and fields without a value stay
        // in as empty ones. The SDK text is form-encoded here, while the User-Agent header carries
        // it plain.
        EXPECT_EQ(request.body, "mk-siteid=" + c.site +
                                    "&u-id=&mk-carrier=&mk-version=pr-SPEC-ATATA-20090521&h-user-"
                                    "agent=" +
                                    platform::formEncode(c.sdk) +
                                    "&d-localization=en_US&d-netType=wifi&mk-ad-slot=9");
        world.expectNoMarkerPrinted();
    }
}

TEST_F(ScriptAdFixture, InmobiAnswersWithAPictureLinkOrNotAtAll) {
    struct Case {
        Reply reply;
        bool available;
        std::string page;
    };
    // An ad needs both the picture and the link address: the second reply lacks the link. The
    // third has both, but its error status rules it out.
    const Case cases[] = {
        {{200, "<Ad><ImageURL>http://i.example/a.png</ImageURL><AdURL>http://c.example/go</AdURL>",
          "text/xml"},
         true,
         gv::adPage(gv::imageLinkContent("http://i.example/a.png", "http://c.example/go"),
                    viewport())},
        {{200, "<Ad><ImageURL>http://i.example/a.png</ImageURL></Ad>", "text/xml"}, false, ""},
        {{503, "<ImageURL>i</ImageURL><AdURL>c</AdURL>", "text/xml"}, false, ""},
    };
    // One adapter serves all three replies, so a failure must not carry over into the next
    // request. The key is given as a number on purpose; the last check expects it as the text 5 in
    // the header.
    const auto adapter = this->adapter<gv::quorvex_inmobi>("quorvex_inmobi", R"({"clientKey": 5})");
    for (const auto& c : cases) {
        server.answer("/showad.asm", c.reply);
        adapter->requestAd();
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(lastAvailable(), c.available) << c.reply.body;
        EXPECT_EQ(lastPage(), c.page) << c.reply.body;
        EXPECT_EQ(lastAnswer()->stringOr("source", ""), "quorvex_inmobi");
    }
    EXPECT_EQ(lastRequest().headers.at("X-Mkhoj-SiteID"), "5");
}

// inneractive ----------------------------------------------------------------------------------

TEST_F(ScriptAdFixture, InneractiveBringsBackTheClientIdOfTheLastAnswer) {
    const std::string path = "/simpleM2M/clientRequestEnhancedHtmlAd";
    // The three parts the adapter looks for: the success mark, the client id to send back next
    // time, and the link around the picture.
    const std::string ad =
        R"(<input id="inneractive-error" value="OK"/>)"
        R"(<input id="inneractive-cid" value="77"/>)"
        R"(<a href="http://c.example/"><img id="iaAd" src="http://i.example/a.png"/></a>)";
    const auto adapter =
        this->adapter<gv::quorvex_inneractive>("quorvex_inneractive", R"({"clientKey": "KEY"})");
    // Cuts the value out between "&cid=", which is five characters long, and the next ampersand;
    // searching from at + 1 skips the one that starts the parameter. For "&cid=77&ow=320" the
    // length comes to 2 and the result is 77. The target must contain the parameter.
    const auto sentId = [&] {
        const auto target = lastRequest().target;
        const auto at = target.find("&cid=");
        return target.substr(at + 5, target.find('&', at + 1) - at - 5);
    };

    server.answer(path, {200, ad, "text/html"});
    adapter->requestAd();
    ASSERT_TRUE(waitForAnswer());
    // No answer has been seen yet, so the client id is sent as 0.
    EXPECT_EQ(lastRequest().target, path + "?aid=KEY&v=Sm2m-2.0.1&cid=0&ow=320&oh=53");
    EXPECT_EQ(lastRequest().method, "GET");
    EXPECT_EQ(lastRequest().headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(lastRequest().headers.at("User-Agent"), ads_testing::kUserAgent);
    EXPECT_TRUE(lastAvailable());
    EXPECT_EQ(lastPage(),
              gv::adPage(gv::imageLinkContent("http://i.example/a.png", "http://c.example/"),
                         viewport()));

    // Without its success mark the answer is no ad, but its client id counts.
    server.answer(path, {200, R"(<input id="inneractive-cid" value="78"/>)", "text/html"});
    adapter->requestAd();
    ASSERT_TRUE(waitForAnswer());
    // A request can only carry the id of an earlier answer. This one still sends 77 although its
    // own reply brings 78, so each effect below shows up one request later.
    EXPECT_EQ(sentId(), "77");
    EXPECT_FALSE(lastAvailable());
    EXPECT_EQ(lastPage(), "");

    // A transport error leaves it; an answer without one resets it.
    server.answer(path, {500, "", "text/html"});
    adapter->requestAd();
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(sentId(), "78");
    server.answer(path, {200, "nothing", "text/html"});
    adapter->requestAd();
    ASSERT_TRUE(waitForAnswer());
    // This request follows the 500 reply and still sends 78, which proves that the error left the
    // id alone. Its own reply has no id, and that becomes visible only in the next request.
    EXPECT_EQ(sentId(), "78");
    adapter->requestAd();
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(sentId(), "0");
}

// tapit --------------------------------------------------------------------------------------

namespace {

// A world with one tapit adapter already built and a log of what its interstitial callback was
// told. The log is declared before the adapter and is therefore destroyed after it.
struct TapitWorld : ScriptAdWorld {
    std::vector<std::string> told;
    std::shared_ptr<gv::quorvex_tapit> tapit;

    // The flags go to the base world, which is complete before the adapter is created in the body,
    // so the adapter can see them from its start.
    explicit TapitWorld(const std::string& params = R"({"zoneId": "Z-1"})",
                        gv::TablePtr flags = Table::make())
        : ScriptAdWorld(std::move(flags)) {
        tapit = adapter<gv::quorvex_tapit>("quorvex_tapit", params);
    }
    // Replaces the reply for tapit's single path; requests made afterwards get the new one.
    void serve(const std::string& json) {
        server.answer("/adrequest.php", {200, json, "text/json"});
    }
    // The callback holds a pointer to this world, so it must not be called after the world is
    // gone, nor may the world be moved while an adapter keeps it.
    gv::quorvex_tapit::Callback callback() {
        return [this](const std::string& message) { told.push_back(message); };
    }
    // Runs until the server has answered every request and the adapter has heard it.
    void settle() {
        // No pending request is also true before anything was sent, so the server must have
        // received something as well. The extra frame afterwards gives the adapter a chance to
        // handle the reply.
        app.runUntil([&] {
            return app.runtime().service<platform::HttpClient>().pendingCount() == 0 &&
                   !server.received().empty();
        });
        app.stepFrame();
    }
};

// At 250 high this counts as tall, while the 50 high banner used below does not. The tests fix
// those two heights, not the limit between them. The link asks for a new window so that the
// rewriting of its target can be checked.
const char* kTallAd =
    R"({"type": "html", "html": "<a href='http://c.example/' target='_blank'>Play</a>",
        "adHeight": 250, "adWidth": 300})";

}  // namespace

TEST(ScriptAdAdapters, TapitAsksWithItsQueryForTheDeviceAndTheKindOfAd) {
    const std::string ua = platform::formEncode(ads_testing::kUserAgent);
    const std::string common = "/adrequest.php?zone=Z-1&ua=" + ua +
                               "&udid=&format=json&carrier=unknown&connection_speed=1&plugin="
                               "tapitkestrumsdk-1.0&mode=";
    // The request is stored as a function because the world it acts on is built only inside the
    // loop, from the parameters and flags of the case.
    struct Case {
        const char* what;
        std::string params;
        gv::TablePtr flags;
        std::function<void(TapitWorld&)> ask;
        std::string target;
    };
    // A banner sends no adtype, an interstitial sends 2 and an alert 10. The android flag replaces
    // the client and version pair with a single sdk field. Test mode fills in mode, which is
    // otherwise empty, and replaces the configured zone.
    const Case cases[] = {
        {"a banner", R"({"zoneId": "Z-1"})", Table::make(),
         [](TapitWorld& w) { w.tapit->requestAd(); }, common + "&client=iOS-SDK&version=2.0.0&"},
        {"an interstitial on Android", R"({"zoneId": "Z-1"})", Table::of({{"android", true}}),
         [](TapitWorld& w) { w.tapit->requestInterstitialAds(0, 0, w.callback()); },
         common + "&adtype=2&sdk=android-v1.7.1&"},
        {"an alert", R"({"zoneId": "Z-1"})", Table::make(),
         [](TapitWorld& w) { w.tapit->requestAlertAds(); },
         common + "&adtype=10&client=iOS-SDK&version=2.0.0&"},
        {"in test mode", R"({"zoneId": "Z-1", "test": true})", Table::make(),
         [](TapitWorld& w) { w.tapit->requestAd(); },
         "/adrequest.php?zone=MARKER-ZONE&ua=" + ua +
             "&udid=&format=json&carrier=unknown&connection_speed=1&plugin=tapitkestrumsdk-1.0&"
             "mode=test&client=iOS-SDK&version=2.0.0&"},
    };
    for (const auto& c : cases) {
        TapitWorld world(c.params, c.flags);
        // A reply without an ad keeps popups and alerts out of the way and makes all three kinds
        // of request end in an answer to the rotation, so one wait fits them all.
        world.serve(R"({"error": "none"})");
        c.ask(world);
        ASSERT_TRUE(world.waitForAnswer()) << c.what;
        EXPECT_EQ(world.lastRequest().method, "GET") << c.what;
        EXPECT_EQ(world.lastRequest().target, c.target) << c.what;
        world.expectNoMarkerPrinted();
    }
}

TEST(ScriptAdAdapters, TapitHandsAShortAdToTheRotationAndShowsATallOneItself) {
    TapitWorld world;
    world.serve(R"({"type": "banner", "html": "<a href='x' target='_blank'>Play</a>",
                    "adHeight": 50, "adWidth": 320})");
    world.tapit->requestAd();
    ASSERT_TRUE(world.waitForAnswer());
    EXPECT_TRUE(world.lastAvailable());
    // The link's target attribute is renamed, not removed, which leaves it without effect in the
    // page.
    EXPECT_EQ(world.lastPage(),
              "<html><head>" + viewport() +
                  "</head><body style=\"margin:0; padding:0; text-align:center\"><a href='x' "
                  "target_disabled='_blank'>Play</a></body></html>");
    EXPECT_FALSE(world.app.webPopup().isOpen());

    // Drops the banner's answer, so that the later check for no answers speaks of the tall ad
    // alone.
    world.answers.clear();
    world.serve(kTallAd);
    world.tapit->requestInterstitialAds(20, 30, world.callback());
    // The state changes inside the call, before any frame has run or any reply has come.
    EXPECT_EQ(world.tapit->state(), gv::quorvex_tapit::State::Requested);
    // Waiting for an answer would not work here, because a tall ad gives the rotation none; the
    // callback is the only signal.
    ASSERT_TRUE(world.app.runUntil([&] { return !world.told.empty(); }));
    EXPECT_EQ(world.told, std::vector<std::string>{"displaying"});
    EXPECT_EQ(world.tapit->state(), gv::quorvex_tapit::State::Displaying);
    EXPECT_TRUE(world.answers.empty()) << "the rotation hears nothing of a tall ad";
    const auto* popup = world.app.webPopup().openPopup();
    ASSERT_NE(popup, nullptr);
    // The position is the one asked for and the size is the ad's own. The extra parentheses keep
    // the macro from splitting the braced lists at their commas.
    EXPECT_EQ((std::vector<double>{popup->frame.xMin, popup->frame.yMin, popup->frame.width(),
                                   popup->frame.height()}),
              (std::vector<double>{20, 30, 300, 250}));
    // The query holds the runtime's clock, so this comparison needs that clock to read the same as
    // when the popup was opened. The file on disk, read below, has the name without the query.
    EXPECT_EQ(popup->address,
              "webview_tapit.html?" + std::to_string(world.app.runtime().epochSeconds()));
    EXPECT_FALSE(popup->hasBackground);
    EXPECT_EQ(popup->baseDirectory, world.app.temporaryDirectory());
    const auto page =
        platform::Files::readText(world.app.temporaryDirectory() / "webview_tapit.html");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("target_disabled='_blank'"), std::string::npos);

    // Its own links stay; any other is a click, opened in the browser 10 ms later.
    EXPECT_TRUE(world.app.webPopup().tapLink("file:///tmp/webview_tapit.html#top"));
    EXPECT_FALSE(world.app.webPopup().tapLink("http://c.example/"));
    EXPECT_EQ(world.told.back(), "adclicked");
    // The callback hears of the click at once, while the browser opens only after the delay;
    // advancing by 30 ms passes it.
    EXPECT_TRUE(world.app.system().openedURLs().empty());
    world.app.advance(30);
    EXPECT_EQ(world.app.system().openedURLs(), std::vector<std::string>{"http://c.example/"});
    EXPECT_FALSE(world.app.webPopup().isOpen());
}

TEST(ScriptAdAdapters, TapitsOwnPopupUndoesAFinePixelScaleOnAndroid) {
    struct Case {
        gv::TablePtr flags;
        int outputWidth;
        std::vector<double> frame;  // x, y, width, height
    };
    // At 960 wide there are 2 pixels a unit and the frame is the ad's size. At 2880 the size
    // doubles, to 600 by 500, with the corner left in place. On Android the width is first cut to
    // 300 / 3 + 1 = 101 and centred, x = 20 + (300 - 101) / 2 = 119.5, and only then doubled to
    // 202. The height works alike, with 250 / 3 + 2.
    const Case cases[] = {
        {Table::make(), 960, {20, 30, 300, 250}},
        {Table::of({{"android", true}}), 960, {20, 30, 300, 250}},
        // 6 pixels a unit: the page at 3, centred on the rectangle, then doubled.
        {Table::of({{"android", true}}),
         2880,
         {119.5, 30 + (250 - (250.0 / 3 + 2)) / 2, 202, (250.0 / 3 + 2) * 2}},
        {Table::make(), 2880, {20, 30, 600, 500}},
    };
    for (const auto& c : cases) {
        TapitWorld world(R"({"zoneId": "Z-1"})", c.flags);
        // The height keeps the 3 to 2 shape, 960 by 640 and 2880 by 1920, so only the pixel scale
        // differs between cases. It is set before the request because the popup's frame depends on
        // it.
        world.app.setOutputSize(c.outputWidth, c.outputWidth * 2 / 3);
        world.serve(kTallAd);
        world.tapit->requestInterstitialAds(20, 30, world.callback());
        ASSERT_TRUE(world.app.runUntil([&] { return !world.told.empty(); }));
        const auto& frame = world.app.webPopup().openPopup()->frame;
        const std::vector<double> got = {frame.xMin, frame.yMin, frame.width(), frame.height()};
        // A tolerance is needed because 250 / 3 has no exact binary value.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], c.frame[i], 1e-9) << c.outputWidth << " part " << i;
        }
    }
}

TEST(ScriptAdAdapters, TapitShowsAlertAdsAsNativeAlertsUnlessTheyAreSwitchedOff) {
    const char* alertAd = R"({"type": "alert", "adtitle": "Play Zorvane!", "declinestring": "No",
                              "calltoaction": "Yes", "clickurl": "http://c.example/"})";
    struct Case {
        std::string params;
        std::vector<std::string> buttons;
        int press;
        bool opens;
    };
    // Buttons are pressed by position, counted from 1. Swapping moves Yes to position 1, and the
    // link has to follow the label: 2 opens it in the normal order, 1 in the swapped one.
    const Case cases[] = {
        {R"({"zoneId": "Z"})", {"No", "Yes"}, 2, true},
        {R"({"zoneId": "Z"})", {"No", "Yes"}, 1, false},
        {R"({"zoneId": "Z", "swapButtons": true})", {"Yes", "No"}, 1, true},
        {R"({"zoneId": "Z", "swapButtons": true})", {"Yes", "No"}, 2, false},
    };
    for (const auto& c : cases) {
        TapitWorld world(c.params);
        world.serve(alertAd);
        world.tapit->requestAlertAds();
        ASSERT_TRUE(world.waitForAnswer());
        // The rotation is told that an ad was available but gets no page, since the ad is already
        // on screen as an alert.
        EXPECT_TRUE(world.lastAvailable());
        EXPECT_EQ(world.lastPage(), "");
        const auto* alert = world.app.alerts().openAlert();
        ASSERT_NE(alert, nullptr);
        // The ad's title is shown as the message, and the alert's own title stays empty.
        EXPECT_EQ(alert->alert.title, "");
        EXPECT_EQ(alert->alert.message, "Play Zorvane!");
        EXPECT_EQ(alert->alert.buttons, c.buttons);
        world.app.alerts().press(c.press);
        EXPECT_EQ(world.app.system().openedURLs().size(), c.opens ? 1u : 0u) << c.params;
    }
    // The server still sends an alert ad, so the switch has to work on the reply: the rotation
    // hears that there is no ad, and no alert opens.
    TapitWorld off(R"({"zoneId": "Z", "enableAlertAds": false})");
    off.serve(alertAd);
    off.tapit->requestAd();
    ASSERT_TRUE(off.waitForAnswer());
    EXPECT_FALSE(off.lastAvailable());
    EXPECT_EQ(off.app.alerts().openAlert(), nullptr);
}

TEST(ScriptAdAdapters, TapitTellsARequestedInterstitialOnceThatThereIsNone) {
    TapitWorld world;
    // The first request has no callback and must only answer the rotation. The interstitial
    // request then reports the same lack twice, to the rotation and to its callback.
    world.serve(R"({"error": "No ads"})");
    world.tapit->requestAd();
    ASSERT_TRUE(world.waitForAnswer());
    EXPECT_FALSE(world.lastAvailable());
    world.tapit->requestInterstitialAds(0, 0, world.callback());
    ASSERT_TRUE(world.waitForAnswer());
    EXPECT_EQ(world.told, std::vector<std::string>{"notavailable"});
    EXPECT_EQ(world.tapit->state(), gv::quorvex_tapit::State::Idle);
    // This request fails as well, but the callback was dropped once it had been told, so the log
    // stays at one entry.
    world.tapit->requestAd();
    ASSERT_TRUE(world.waitForAnswer());
    EXPECT_EQ(world.told.size(), 1u) << "the callback was forgotten";

    // A list instead of a table, text that is no JSON and an unknown type must each still lead to
    // an answer, or the rotation would go on waiting.
    for (const char* body : {"[1, 2]", "not json", R"({"type": "video"})"}) {
        world.serve(body);
        world.tapit->requestAd();
        ASSERT_TRUE(world.waitForAnswer()) << body;
        EXPECT_FALSE(world.lastAvailable()) << body;
    }
}

TEST(ScriptAdAdapters, ClosingTapitsInterstitialsReturnsToIdleAndClosesThePopup) {
    TapitWorld world;
    world.serve(kTallAd);
    world.tapit->requestInterstitialAds(0, 0, world.callback());
    ASSERT_TRUE(world.app.runUntil([&] { return !world.told.empty(); }));
    world.tapit->closeInterstitialAds();
    EXPECT_EQ(world.tapit->state(), gv::quorvex_tapit::State::Idle);
    EXPECT_FALSE(world.app.webPopup().isOpen());
    // A tall ad for a plain banner request is shown at the stored position, and told to no one.
    world.tapit->requestAd();
    // The tall ad gives the rotation no answer and no callback is left to tell, so the test
    // watches the requests and then the popup itself.
    world.settle();
    world.app.runUntil([&] { return world.app.webPopup().isOpen(); });
    EXPECT_TRUE(world.app.webPopup().isOpen());
    // The one entry is "displaying" from the first ad: neither closing it nor showing the second
    // ad added another.
    EXPECT_EQ(world.told.size(), 1u);
}
