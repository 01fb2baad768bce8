/*
 * Plays the banner rotation against recording networks, with a clock that the tests advance by
 * hand. A show draws a network by weight and leaves its request waiting until a result, a hide or
 * a time-out. Success starts the cycling period, and failure hides the network and moves on to a
 * pending request or to backfill by priority. Script adapters answer with a table whose content is
 * put in a web popup. What the networks were asked is checked through their shared journal, in
 * order.
 */
#include "gvkit/GVAds/GVBanner.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "RecordingNetwork.hpp"
#include "gvkit/GVNativeInfo.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVTimer.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/WebPopup.hpp"
#include "support/TestApp.hpp"

using ads_testing::RecordingNetworks;
using gv::GVBanner;
using gv::Table;
using gv::Value;
using State = gv::GVBanner::RequestState;

namespace {

// The common weight stays empty, so a test about falling back on it has to set that field itself.
gv::AdNetworkEntry entry(const std::string& name, std::optional<double> bannerWeight,
                         std::optional<double> priority = std::nullopt) {
    gv::AdNetworkEntry e;
    e.name = name;
    e.type = {"banner"};
    e.enabled = true;
    e.bannerWeight = bannerWeight;
    e.bannerBackfillPriority = priority;
    return e;
}

// The banner rotation over recording networks A, B and C (native bridges) and S and T (script
// adapters), at the play scene's banner position.
struct BannerWorld {
    // Declared before the networks because their constructor takes the app, and members are
    // initialised in declaration order.
    testing_support::TestApp app;
    RecordingNetworks networks{
        app, {"mmedia", "mopub", "smaato", "quorvex_customHtml", "quorvex_inmobi"}};
    std::shared_ptr<GVBanner> banner;
    std::shared_ptr<gv::GVTimer> timers;

    BannerWorld() {
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
        timers = platform::requireAs<gv::GVTimer>("gvkit.GVTimer");
        banner = platform::requireAs<GVBanner>("gvkit.GVAds.GVBanner");
        // This position comes back in the journal as the "0 272" after each showBanner call.
        banner->setBannerPosition(0, 272);
    }
    // A weight of 0 keeps a network out of the draw but leaves it open to backfill, which goes by
    // priority. The tests use that to fix which network comes first and which follows.
    void add(const std::string& name, double weight, double priority = 1) {
        banner->addNetwork(entry(name, weight, priority));
    }
    // An empty result means that no request of this network is open, either because none was made
    // or because it has been settled.
    std::optional<State> state(const std::string& name) const { return banner->requestState(name); }
    void succeed(const std::string& name, bool withName = true) {
        networks[name].bannerResult(true,
                                    withName ? std::optional<std::string>(name) : std::nullopt);
    }
    void fail(const std::string& name) { networks[name].bannerResult(false, name); }
    // Null when no popup is open, so tests check it before reading the frame or address.
    const platform::WebPopupRequest* popup() { return app.webPopup().openPopup(); }
};

// Inheriting the world lets the TEST_F bodies use its members directly. Tests with a table of
// cases build a BannerWorld for each row instead, so nothing carries over between rows.
struct BannerFixture : ::testing::Test, BannerWorld {};

}  // namespace

// Five entries take different paths: "mmedia" has only a common weight, "mopub" is disabled and
// not loaded, "smaato" has no weight at all, "flurryads" has no module to load, and the last is a
// script adapter.
TEST_F(BannerFixture, RegistrationLoadsInitialisesAndWeighsEachEnabledNetwork) {
    auto weighted = entry("mmedia", std::nullopt);
    weighted.weight = 2;
    weighted.networkParams = Table::of({{"bannerId", "MARKER-42"}});
    banner->addNetwork(weighted);
    auto disabled = entry("mopub", 1);
    disabled.enabled = false;
    banner->addNetwork(disabled);
    banner->addNetwork(entry("smaato", std::nullopt, 0));
    banner->addNetwork(entry("flurryads", 1));
    banner->addNetwork(entry("quorvex_customHtml", 1));

    EXPECT_EQ(networks.calls(),
              (std::vector<std::string>{"mmedia.init", "smaato.init", "quorvex_customHtml.init"}));
    EXPECT_EQ(networks["mmedia"].params.asTable()->get("bannerId"), Value("MARKER-42"));
    EXPECT_EQ(networks["mmedia"].fields.bannerWeight, 2) << "the common weight";
    // With neither a banner weight nor a common weight the result is 0.
    EXPECT_EQ(networks["smaato"].fields.bannerWeight, 0);
    EXPECT_EQ(networks["smaato"].fields.bannerBackfillPriority, 0);
    // No priority was given for "mmedia", and 1 is filled in; the explicit 0 of "smaato" above is
    // kept.
    EXPECT_EQ(networks["mmedia"].fields.bannerBackfillPriority, 1);
    EXPECT_FALSE(banner->networks().has("mopub"));
    EXPECT_TRUE(app.printedLine("Warning :: GVAds :: Couldnt find module for network \tflurryads"));
    EXPECT_FALSE(networks["mmedia"].fields.isQuorvex);
    EXPECT_TRUE(networks["quorvex_customHtml"].fields.isQuorvex);
    EXPECT_TRUE(banner->hasQuorvexListeners());
    // The network's parameters must reach the network itself but not the printed log.
    for (const auto& line : app.printed()) EXPECT_EQ(line.find("MARKER-42"), std::string::npos);
}

TEST_F(BannerFixture, AModuleThatFailsToLoadIsReportedAndLeftOut) {
    platform::require("gvkit.GVRequire");
    // The loader throws while the module is being required, and addNetwork has to absorb that: the
    // error text and the usual warning are both printed, and the test goes on.
    app.runtime().modules().add("gvkit.GVNatives.GVJumpTap", []() -> Value {
        throw gv::AssertionError("GVJumpTap : the plugin table is broken");
    });
    banner->addNetwork(entry("jumptap", 1));
    EXPECT_TRUE(app.printedContaining("GVJumpTap : the plugin table is broken"))
        << "the resolver's line";
    EXPECT_TRUE(app.printedLine("Warning :: GVAds :: Couldnt find module for network \tjumptap"));
    EXPECT_FALSE(banner->networks().has("jumptap"));
}

TEST_F(BannerFixture, TheHostKnowsThePlatformBeforeTheFirstScriptAdapterLoads) {
    // Changed after the constructor has loaded the rotation, so the two assertions at the end see
    // values read at different moments.
    gv::setGlobal("platform", Table::of({{"android", true}}));
    std::optional<int> seenAtLoad;
    auto adapter =
        std::make_shared<ads_testing::RecordingNetwork>("quorvex_tapit", networks.journal);
    // The loader asks the host for its platform at the moment the adapter loads, which proves that
    // the platform was set before that point and not merely by the end of addNetwork. The adapter
    // is captured by value so that the stored loader keeps its own reference.
    app.runtime().modules().add("gvkit.GVQuorvex.quorvex_tapit", [&, adapter] {
        seenAtLoad = gv::global<gv::Quorvex>("Quorvex")->getPlatform();
        return Value(adapter);
    });
    EXPECT_FALSE(banner->host()->getPlatform());
    EXPECT_FALSE(banner->hasQuorvexListeners());
    banner->addNetwork(entry("quorvex_tapit", 1));
    EXPECT_EQ(seenAtLoad, gv::Quorvex::PLATFORM_ANDROID);
    EXPECT_EQ(gv::global<gv::Quorvex>("Quorvex")->getUserAgentString(),
              gv::GVNativeInfo::kIPhoneFallback)
        << "read when the rotation loaded, before the device was an Android one";
}

TEST_F(BannerFixture, ANetworkIsDrawnByItsBannerWeight) {
    add("mmedia", 3);
    add("mopub", 1);
    add("smaato", 0);
    app.runtime().random().seed(7);
    // With an instant success nothing is left open when the banner is hidden. A request still
    // waiting would turn into a cancelled one, and the next show would be held back as pending
    // instead of drawing.
    for (const char* name : {"mmedia", "mopub", "smaato"}) networks[name].answerAtOnce = true;
    for (int i = 0; i < 400; ++i) {
        banner->showBanner();
        banner->hideBanner();
    }
    const auto shown = [&](const std::string& name) {
        return networks.calls(name + ".showBanner").size();
    };
    EXPECT_EQ(shown("smaato"), 0u);
    EXPECT_EQ(shown("mmedia") + shown("mopub"), 400u);
    // Weights of 3, 1 and 0 give "mmedia" a share of 3 / (3 + 1) = 0.75. The fixed seed makes the
    // 400 draws repeatable, and the tolerance allows for 24 draws either way from 300.
    EXPECT_NEAR(static_cast<double>(shown("mmedia")) / 400, 0.75, 0.06);
}

// Each row: what happened to network "mmedia" before, the event, then the state it is left in
// and what the rotation did.
TEST(GVBanner, TheRequestStateOfANetworkFollowsTheTable) {
    // The journal is cleared between before and event, so calls lists what the event caused and
    // nothing from the preparation.
    struct Row {
        const char* name;
        std::function<void(BannerWorld&)> before;
        std::function<void(BannerWorld&)> event;
        std::optional<State> state;
        std::vector<std::string> calls;  // of the event, the 1 ms deferral included
    };
    const Row rows[] = {
        {"none, show",
         [](auto&) {},
         [](auto& f) { f.banner->showBanner(); },
         State::Waiting,
         {"mmedia.showBanner 0 272"}},
        {"none, show while another network waits",
         [](auto& f) { f.banner->showBanner(std::string("mopub")); },
         [](auto& f) { f.banner->showBanner(); },
         std::nullopt,
         {}},
        {"waiting, success",
         [](auto& f) { f.banner->showBanner(); },
         [](auto& f) { f.succeed("mmedia"); },
         std::nullopt,
         {}},
        {"waiting, failure: hide, then backfill",
         [](auto& f) { f.banner->showBanner(); },
         [](auto& f) { f.fail("mmedia"); },
         std::nullopt,
         {"mmedia.hideBanner", "mopub.showBanner 0 272"}},
        {"waiting, failure with a pending request",
         [](auto& f) {
             // A show made while "mmedia" waits is kept as pending. On failure it goes ahead of
             // backfill, which would have picked "mopub" with priority 2 over "smaato" with 3.
             f.banner->showBanner();
             f.banner->showBanner(std::string("smaato"));
         },
         [](auto& f) { f.fail("mmedia"); },
         std::nullopt,
         {"mmedia.hideBanner", "smaato.showBanner 0 272"}},
        {"waiting, hide",
         [](auto& f) { f.banner->showBanner(); },
         [](auto& f) { f.banner->hideBanner(); },
         State::Canceled,
         {"mmedia.hideBanner"}},
        {"canceled, success: hide and show the pending request",
         [](auto& f) {
             // Hiding does not end the request; it stays cancelled until the network answers. Only
             // then does the pending "mopub" get its turn.
             f.banner->showBanner();
             f.banner->hideBanner();
             f.banner->showBanner(std::string("mopub"));
         },
         [](auto& f) { f.succeed("mmedia"); },
         std::nullopt,
         {"mopub.showBanner 0 272"}},
        {"canceled, failure without a pending request",
         [](auto& f) {
             // The user of the rotation has hidden the banner and asked for nothing since, so the
             // failure closes the request without a backfill.
             f.banner->showBanner();
             f.banner->hideBanner();
         },
         [](auto& f) { f.fail("mmedia"); },
         std::nullopt,
         {}},
        {"canceled, hide",
         [](auto& f) {
             // The second hide sends no further hideBanner call, and the request goes on waiting
             // for its answer.
             f.banner->showBanner();
             f.banner->hideBanner();
         },
         [](auto& f) { f.banner->hideBanner(); },
         State::Canceled,
         {}},
        {"none, late success",
         [](auto&) {},
         [](auto& f) {
             // The first success settles the request. The second finds none open and must neither
             // call a network nor reopen the state.
             f.banner->showBanner();
             f.succeed("mmedia");
             f.succeed("mmedia");
         },
         std::nullopt,
         {"mmedia.showBanner 0 272"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BannerWorld f;
        // "mmedia" alone can be drawn, and backfill after it prefers "mopub" by priority, so the
        // outcome of each row is fixed without seeding the random source.
        f.add("mmedia", 1, 1);
        f.add("mopub", 0, 2);
        f.add("smaato", 0, 3);
        row.before(f);
        f.networks.clear();
        row.event(f);
        // Failures are handled a moment later by a timer, so the clock has to move past that step
        // before the state is read.
        f.app.advance(20);
        EXPECT_EQ(f.state("mmedia"), row.state);
        EXPECT_EQ(f.networks.calls(), row.calls);
    }
}

TEST_F(BannerFixture, ALateResultWarnsOrHides) {
    add("mmedia", 1);
    banner->showBanner();
    succeed("mmedia");
    succeed("mmedia");
    EXPECT_TRUE(app.printedLine(
        "GVBanner :: Warning :: Somehow reached an unreachable state (late response)"));
    networks.clear();
    // The banner is up and no request is open. Unlike the second success, which is only warned
    // about, a failure now takes the banner down.
    fail("mmedia");
    app.advance(20);
    EXPECT_EQ(networks.calls(), std::vector<std::string>{"mmedia.hideBanner"});
    EXPECT_FALSE(banner->isShown());
}

TEST_F(BannerFixture, ARequestWithoutAnAnswerFailsAfterFifteenSeconds) {
    add("mmedia", 1, 1);
    add("mopub", 0, 2);
    banner->showBanner();
    // Stops 10 ms short of the 15 seconds; the next step of 40 ms carries the clock past the limit
    // and the short deferral before backfill.
    app.advance(14990);
    EXPECT_EQ(state("mmedia"), State::Waiting);
    EXPECT_TRUE(networks.calls("mopub.showBanner").empty());
    app.advance(40);
    EXPECT_FALSE(state("mmedia"));
    EXPECT_EQ(state("mopub"), State::Waiting) << "backfill";
    EXPECT_EQ(banner->currentNetwork(), "mopub");
}

TEST_F(BannerFixture, OnlyTheOwnersResultEndsTheTimeOut) {
    add("mopub", 1, 2);
    add("mmedia", 0, 1);
    banner->showBanner();
    app.advance(15100);  // mopub timed out; backfill asks mmedia, which never answers
    ASSERT_EQ(state("mmedia"), State::Waiting);
    // mopub's answer arrives late: warned about, and mmedia's time-out keeps running.
    succeed("mopub");
    EXPECT_TRUE(app.printedContaining("late response"));
    // The request to "mmedia" began just after 15 seconds and is due just after 30. The clock now
    // stands at 30.2 seconds, so a time-out dropped or restarted by the late answer would still
    // leave it waiting.
    app.advance(15100);
    EXPECT_FALSE(state("mmedia")) << "mmedia timed out on time";
    EXPECT_EQ(state("mopub"), State::Waiting) << "the rotation goes on";
}

TEST_F(BannerFixture, AShownBannerStaysForTheCyclingPeriodThenANewDrawFollows) {
    add("mmedia", 1);
    banner->showBanner();
    succeed("mmedia", false);  // a result without a name counts for the current network
    networks.clear();
    // Covers 29.99 of the 30 seconds, and the 30 ms below complete the period. With one network
    // registered, the new draw lands on the same one again.
    app.advance(29990);
    EXPECT_TRUE(networks.calls().empty());
    app.advance(30);
    EXPECT_EQ(networks.calls(),
              (std::vector<std::string>{"mmedia.hideBanner", "mmedia.showBanner 0 272"}));

    BannerWorld still;
    still.add("mmedia", 1);
    // A separate world gets the period of 0, and two minutes is four times the default period.
    still.banner->setConfiguration({0.0});
    still.banner->showBanner();
    still.succeed("mmedia");
    still.networks.clear();
    still.app.advance(120000);
    EXPECT_TRUE(still.networks.calls().empty()) << "a cycling period of 0 keeps the banner";
}

TEST_F(BannerFixture, BackfillTakesTheUntriedNetworkOfSmallestPriority) {
    add("mmedia", 1, 1);  // A, the only one drawn
    add("mopub", 0, 2);   // B
    add("smaato", 0, 3);  // C
    // Setting the flag to false makes a request fail as soon as it is made, so the whole chain
    // runs within 200 ms instead of through time-outs of 15 seconds.
    for (const char* name : {"mmedia", "mopub", "smaato"}) networks[name].answerAtOnce = false;
    banner->showBanner();
    app.advance(200);
    std::vector<std::string> asked;
    for (const auto& call : networks.journal) {
        // Reduces an entry such as "mmedia.showBanner 0 272" to the part before the first dot and
        // skips the init and hideBanner entries.
        if (call.find(".showBanner") != std::string::npos)
            asked.push_back(call.substr(0, call.find('.')));
    }
    // "mmedia" appears twice: first by the draw, then by backfill, for which a drawn network still
    // counts as untried. After its first failure "mopub" goes ahead of it, and "smaato" comes
    // last.
    EXPECT_EQ(asked, (std::vector<std::string>{"mmedia", "mopub", "mmedia", "smaato"}));
    // Once no candidate is left the list of tried networks is emptied, so a later show starts with
    // the full choice, and the rotation stops by itself.
    EXPECT_TRUE(banner->triedNetworks().empty());
    EXPECT_FALSE(banner->isShown());
}

TEST_F(BannerFixture, NetworksOfWeightZeroDrawTheEmptyNameAndNothingFollows) {
    add("mmedia", 0, 1);
    add("mopub", 0, 1);
    banner->showBanner();
    // Longer than the time-out of 15 seconds, so a request opened by mistake would have led to a
    // backfill call by now.
    app.advance(20000);
    EXPECT_TRUE(app.printedLine(
        "GVAds :: Warning : Trying to display banner from unavailable network or no network "
        "enabled"));
    EXPECT_EQ(networks.calls(), (std::vector<std::string>{"mmedia.init", "mopub.init"}))
        << "no request";
}

TEST_F(BannerFixture, TheTimersSurviveTheTimerModulesCancelAllAndHideEndsTheCycle) {
    add("mmedia", 1, 1);
    add("mopub", 0, 2);
    banner->showBanner();
    // cancelAll on the timer module must not reach the rotation's own timers, or the request to
    // "mmedia" would wait without end and backfill would not start.
    timers->cancelAll();
    app.advance(15100);
    EXPECT_EQ(banner->currentNetwork(), "mopub") << "the time-out survived";
    succeed("mopub");
    // By now the cycling timer of the shown "mopub" is running and survives as well. It is the
    // hide that must stop it, and 60 seconds would cover two periods.
    timers->cancelAll();
    banner->hideBanner();
    networks.clear();
    app.advance(60000);
    EXPECT_TRUE(networks.calls().empty()) << "the hide ended the cycle";
}

TEST_F(BannerFixture, AFailureAnsweredJustBeforeTheCancelAllIsStillHandled) {
    add("mmedia", 1, 1);
    add("mopub", 0, 2);
    banner->showBanner();
    // The failure is recorded here but handled by the deferred step. If the cancel-all dropped
    // that step, the hide would leave "mmedia" cancelled with no further answer to come.
    fail("mmedia");
    // The play scene leaves in the same frame: cancel-all, then hide.
    timers->cancelAll();
    banner->hideBanner();
    app.advance(20);
    EXPECT_FALSE(state("mmedia")) << "not left cancelled for good";
    EXPECT_EQ(state("mopub"), State::Waiting) << "the failure went on to backfill";
}

TEST_F(BannerFixture, AScriptAnswerIsShownInThePopupAtTheAnchoredPosition) {
    add("quorvex_customHtml", 1);
    banner->setAnchorPoint(gv::BannerAnchor{0, 1});
    banner->setBannerPosition(0, 320);
    banner->showBanner();
    networks["quorvex_customHtml"].answer(
        true, Table::of({{"htmlContent", "<html><head></head><body>ad</body></html>"}}));
    const auto* request = popup();
    ASSERT_NE(request, nullptr);
    EXPECT_DOUBLE_EQ(request->frame.xMin, 0);
    // The anchor is a fraction of the banner's size: with y anchored at 1, the top is 320 - 1 * 50
    // = 270. With x anchored at 0, the left edge stays at the given 0.
    EXPECT_DOUBLE_EQ(request->frame.yMin, 270);
    EXPECT_DOUBLE_EQ(request->frame.width(), 320);
    EXPECT_DOUBLE_EQ(request->frame.height(), 50);
    // The file name is the same for each page, and the seconds after the question mark make the
    // address differ from one time to another.
    EXPECT_EQ(request->address, "webview.html?" + std::to_string(app.runtime().epochSeconds()));
    EXPECT_EQ(request->baseDirectory, app.temporaryDirectory());
    EXPECT_FALSE(request->hasBackground);
    EXPECT_FALSE(request->autoCancel);
    const auto page = platform::Files::readText(app.temporaryDirectory() / "webview.html");
    // The page already has a head, so the style element is placed inside it, just before the
    // closing tag.
    EXPECT_EQ(page, "<html><head><style type=\"text/css\">" + gv::adStyleBlock() +
                        "</style></head><body>ad</body></html>");
    EXPECT_TRUE(banner->isPopupOpen());
    EXPECT_TRUE(banner->isShown());
    // A script answer settles the request just as a bridge's result does.
    EXPECT_FALSE(state("quorvex_customHtml"));

    banner->hideBanner();
    EXPECT_FALSE(app.webPopup().isOpen());
    // Hiding closes the popup itself, and the adapter is not asked to take anything down.
    EXPECT_TRUE(networks.calls("quorvex_customHtml.hideAd").empty()) << "the popup was up";
}

TEST_F(BannerFixture, ScriptAnswersBuildTheirPages) {
    struct Case {
        const char* name;
        gv::TablePtr answer;
        std::string page;
    };
    const std::string style = gv::adStyleBlock();
    const std::string viewport =
        "<meta name=\"viewport\" content=\"width=320; user-scalable=0;\"/>";
    // A picture answer is wrapped in a complete page with the viewport and style block. A page
    // with its own style element gets the block appended inside that element, not in a second one.
    // Empty content stays empty, yet the popup still opens.
    const Case cases[] = {
        {"a picture and its link",
         Table::of({{"imageUrl", "http://ads.example/b.png"}, {"adUrl", "http://ads.example/go"}}),
         "<html><head>" + viewport + "<style type=\"text/css\">" + style +
             "</style></head><body style=\"margin:0; padding:0;\"><div id=\"adContainer\"><a "
             "href='http://ads.example/go'><img src='http://ads.example/b.png'/></a></div></body>"
             "</html>"},
        {"a page with its own style element",
         Table::of({{"htmlContent", "<style type=\"text/css\">p{}</style><p>x</p>"}}),
         "<style type=\"text/css\">p{}" + style + "</style><p>x</p>"},
        {"an empty page", Table::of({{"htmlContent", ""}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerWorld f;
        f.add("quorvex_customHtml", 1);
        f.banner->showBanner();
        f.networks["quorvex_customHtml"].answer(true, c.answer);
        ASSERT_TRUE(f.popup());
        EXPECT_EQ(platform::Files::readText(f.app.temporaryDirectory() / "webview.html"), c.page);
    }
}

TEST_F(BannerFixture, AnAnswerAfterTheBannerWasHiddenIsNotShown) {
    add("quorvex_customHtml", 1);
    banner->showBanner();
    banner->hideBanner();
    // The hide has cancelled the request, so the answer closes it without opening a popup. The
    // state must still become empty, or the adapter would stay cancelled.
    networks["quorvex_customHtml"].answer(true, Table::of({{"htmlContent", "<p>ad</p>"}}));
    EXPECT_FALSE(popup());
    EXPECT_FALSE(state("quorvex_customHtml"));
    EXPECT_TRUE(networks.calls("quorvex_customHtml.hideAd").empty()) << "nothing was up";
}

TEST_F(BannerFixture, AnAnswerAfterItsTimeOutIsShownWhileAnotherAdapterWaits) {
    add("quorvex_customHtml", 1, 1);
    add("quorvex_inmobi", 0, 2);
    banner->showBanner();
    app.advance(15100);  // customHtml timed out, inmobi asked by backfill
    ASSERT_EQ(state("quorvex_inmobi"), State::Waiting);
    // The late page is shown though the request it belongs to has ended. It must not settle the
    // one "quorvex_inmobi" now has open.
    networks["quorvex_customHtml"].answer(true, Table::of({{"htmlContent", "<p>late</p>"}}));
    EXPECT_TRUE(popup()) << "the late page is shown";
    EXPECT_EQ(state("quorvex_inmobi"), State::Waiting) << "its request goes on";
}

TEST_F(BannerFixture, ThePopupsLinksStayInFilesOrOpenInTheBrowserAfterTenMilliseconds) {
    add("quorvex_customHtml", 1);
    banner->showBanner();
    networks["quorvex_customHtml"].answer(true, Table::of({{"htmlContent", "<p>ad</p>"}}));
    // The return value tells whether the popup follows the link itself: true for a file address,
    // false for a web address, which is handed to the browser instead.
    EXPECT_TRUE(app.webPopup().tapLink("file:///tmp/next.html"));
    EXPECT_FALSE(app.webPopup().tapLink("https://ads.example/click"));
    // At 5 ms nothing has been opened yet, and at 25 ms the web link has. The file link must not
    // appear in the list.
    app.advance(5);
    EXPECT_TRUE(app.system().openedURLs().empty());
    app.advance(20);
    EXPECT_EQ(app.system().openedURLs(), std::vector<std::string>{"https://ads.example/click"});
}
