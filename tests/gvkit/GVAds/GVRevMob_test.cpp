/*
 * Checks the adapter that turns the managers' banner and interstitial calls into requests to the
 * ad client package, and the package's events into results and callbacks. A recording package
 * keeps each banner and ad it is asked for, so a test decides when one is received, displayed,
 * clicked or closed. The package is installed as a service before the adapter is loaded. The
 * adapter carries state between calls: the click and close callbacks of the latest init, the
 * enabled flag and at most one pre-loaded ad.
 */
#include "gvkit/GVAds/GVRevMob.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVAds.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/AdClientPackage.hpp"
#include "support/TestApp.hpp"

using gv::GVRevMob;
using gv::Table;
using gv::Value;
using platform::RecordingAdClientPackage;
using Event = platform::AdClientPackage::Event;
using Ids = platform::AdClientPackage::Ids;

namespace {

// Text that does not decode becomes an empty Value, so a typo in a literal shows up as missing
// parameters and not as a parse error.
Value params(const std::string& json) {
    return gv::json::decode(json).value_or(Value());
}

// One placement is a string and the other a number, so the tests also cover the number 42 becoming
// the placement "42".
constexpr const char* kParams =
    R"({"applicationId": "APP-1", "locationsIDs": {"HomeScreen": "P-HOME", "ScreenGameOver": 42}})";

// The adapter over a recording client package, with what it reports and forwards.
struct RevMobFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<RecordingAdClientPackage> package =
        std::make_shared<RecordingAdClientPackage>();
    std::shared_ptr<GVRevMob> revmob;
    // Clicks, closes and tagged results share one list, so comparing it checks their order as well
    // as their number.
    std::vector<std::string> heard;

    RevMobFixture() {
        app.runtime().setService<platform::AdClientPackage>(package);
        revmob = platform::requireAs<GVRevMob>("gvkit.GVAds.GVRevMob");
    }
    void initWithCallbacks(const char* json = kParams) {
        revmob->init(
            params(json), [this] { heard.push_back("click"); },
            [this] { heard.push_back("close"); });
    }
    // The tag is captured by value because the result is called later, when the ad reports, after
    // the caller's string may be gone. Tag "shown" with true gives "shown ok".
    gv::AdNetworkModule::InterstitialResult result(const std::string& tag) {
        return [this, tag](bool ok) { heard.push_back(tag + (ok ? " ok" : " failed")); };
    }
    // Ads are numbered in the order they were requested, pre-loads included. An index with no ad
    // yet throws and fails the test at that point.
    const std::shared_ptr<RecordingAdClientPackage::RecordedAd>& ad(std::size_t i) {
        return package->ads().at(i);
    }
};

}  // namespace

TEST(GVRevMob, ThePackageStartsOnceUnderThePlatformsNameWithItsPlacements) {
    struct Case {
        gv::TablePtr flags;
        std::string platformName;
    };
    // With neither flag set the name is still "iPhone OS", which is why the fixture's tests, which
    // set no platform, expect it too.
    const Case cases[] = {{Table::of({{"android", true}}), "Android"},
                          {Table::of({{"ios", true}}), "iPhone OS"},
                          {Table::make(), "iPhone OS"}};
    for (const auto& c : cases) {
        // Since the adapter starts its package only once, each case needs an app, a package and an
        // adapter of its own.
        testing_support::TestApp app;
        auto package = std::make_shared<RecordingAdClientPackage>();
        app.runtime().setService<platform::AdClientPackage>(package);
        gv::setGlobal("platform", c.flags);
        const auto revmob = platform::requireAs<GVRevMob>("gvkit.GVAds.GVRevMob");
        revmob->init(params(kParams), {}, {});
        // The second call brings another id and test mode; neither may reach the package.
        revmob->init(params(R"({"applicationId": "OTHER", "testMode": true})"), {}, {});
        EXPECT_EQ(package->starts(), (std::vector<Ids>{{{c.platformName, "APP-1"}}}));
        EXPECT_FALSE(package->testingWithAds()) << "only the first call starts the package";
        revmob->interstitialEnabled(true);
        for (const char* screen : {"HomeScreen", "ScreenGameOver", "Elsewhere"}) {
            revmob->showInterstitial(screen, {});
        }
        ASSERT_EQ(package->ads().size(), 3u);
        EXPECT_EQ(package->ads()[0]->placement, (Ids{{c.platformName, "P-HOME"}}));
        EXPECT_EQ(package->ads()[1]->placement, (Ids{{c.platformName, "42"}}));
        // A screen missing from locationsIDs still gets an ad, only without a placement.
        EXPECT_FALSE(package->ads()[2]->placement);
    }
}

TEST_F(RevMobFixture, TestModeAsksThePackageForTestAds) {
    revmob->init(params(R"({"applicationId": "APP-1", "testMode": true})"), {}, {});
    EXPECT_TRUE(package->testingWithAds());
}

TEST_F(RevMobFixture, ABannerIsMadeAtItsCentreAndReportsUnderTheNetworksName) {
    revmob->init(params(kParams), {}, {});
    std::vector<std::string> results;
    const auto result = [&](bool ok, std::optional<std::string> name) {
        results.push_back((ok ? "ok " : "failed ") + name.value_or("?"));
    };
    // Without an anchor, x and y are the banner's top left corner. A 320 by 50 banner at 0, 270
    // has its centre at 0 + 160 = 160 and 270 + 25 = 295.
    revmob->showBanner(0, 270, std::nullopt, result);
    revmob->hideBanner();
    // With bottomCenter, x is already the centre and y the bottom edge, so 240, 320 gives a centre
    // of 240 and 320 - 25 = 295.
    revmob->showBanner(240, 320, gv::GVAds::bottomCenter, result);
    ASSERT_EQ(package->banners().size(), 2u);
    const auto& first = *package->banners()[0];
    EXPECT_EQ((std::vector<double>{first.centreX, first.centreY, first.width, first.height}),
              (std::vector<double>{160, 295, 320, 50}));
    EXPECT_TRUE(first.released);
    const auto& second = *package->banners()[1];
    EXPECT_EQ((std::vector<double>{second.centreX, second.centreY}),
              (std::vector<double>{240, 295}));
    second.report(Event::Received);
    second.report(Event::NotReceived);
    // A click on a banner adds no result: only the two events about receiving it do.
    second.report(Event::Clicked);
    EXPECT_EQ(results, (std::vector<std::string>{"ok revmob", "failed revmob"}));
    revmob->hideBanner();
    EXPECT_TRUE(second.released);
}

TEST_F(RevMobFixture, AFreshAdReportsWhenReceivedAndShowsOnlyWhileEnabled) {
    initWithCallbacks();
    revmob->interstitialEnabled(true);
    revmob->showInterstitial("HomeScreen", result("shown"));
    // The flag is read when an ad arrives, not when it is requested. The first request was made
    // while enabled but arrives while disabled, so it reports "shown ok" and is never put on
    // screen. For a fresh ad, success means that an ad was received, not that it was seen.
    revmob->interstitialEnabled(false);
    revmob->showInterstitial("HomeScreen", result("hidden"));
    revmob->showInterstitial("HomeScreen", result("empty"));
    ad(0)->report(Event::Received);
    ad(1)->report(Event::Received);
    ad(2)->report(Event::NotReceived);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown ok", "hidden ok", "empty failed"}));
    EXPECT_EQ(ad(0)->shows, 0) << "disabled by the time it arrived";

    heard.clear();
    revmob->interstitialEnabled(true);
    revmob->showInterstitial("HomeScreen", result("fresh"));
    ad(3)->report(Event::Received);
    EXPECT_EQ(ad(3)->shows, 1);
    EXPECT_TRUE(revmob->hasCurrentAd());
    // Displayed adds nothing here, because a fresh ad has already reported its success on
    // Received.
    ad(3)->report(Event::Displayed);
    ad(3)->report(Event::Clicked);
    // The click makes the adapter let go of the current ad, yet the Closed event that follows must
    // still reach the close callback.
    EXPECT_FALSE(revmob->hasCurrentAd());
    ad(3)->report(Event::Closed);
    EXPECT_EQ(heard, (std::vector<std::string>{"fresh ok", "click", "close"}));
}

TEST_F(RevMobFixture, ThePreloadedAdReportsSuccessOnlyWhenDisplayedAndIsMadeAgainAfterItCloses) {
    initWithCallbacks();
    revmob->interstitialEnabled(true);
    revmob->cacheScreen("HomeScreen");
    revmob->cacheScreen("ScreenGameOver");
    ASSERT_EQ(package->ads().size(), 1u) << "only the first pre-load of a run acts";
    ad(0)->report(Event::Received);
    EXPECT_TRUE(revmob->hasPreloadedAd());

    // Every screen now shows the pre-loaded placement's ad.
    revmob->showInterstitial("ScreenGameOver", result("request"));
    EXPECT_EQ(package->ads().size(), 1u);
    EXPECT_EQ(ad(0)->shows, 1);
    // Asking for the ad to show is not yet a success: a pre-loaded ad reports only on Displayed,
    // unlike a fresh one, which reports on Received.
    EXPECT_TRUE(heard.empty());
    ad(0)->report(Event::Displayed);
    EXPECT_EQ(heard, std::vector<std::string>{"request ok"});
    // Closing does three things: it calls the close callback, drops the pre-loaded ad and requests
    // a new one for the same placement. The new ad is therefore number 1 and carries P-HOME,
    // although the last screen asked for was ScreenGameOver.
    ad(0)->report(Event::Closed);
    EXPECT_EQ(heard.back(), "close");
    EXPECT_FALSE(revmob->hasPreloadedAd());
    ASSERT_EQ(package->ads().size(), 2u);
    EXPECT_EQ(ad(1)->placement, (Ids{{"iPhone OS", "P-HOME"}}));

    // A pre-load that finds no ad is not tried again.
    ad(1)->report(Event::NotReceived);
    // The count stays at 2 because a retry would have added a third ad.
    EXPECT_EQ(package->ads().size(), 2u);
    EXPECT_FALSE(revmob->hasPreloadedAd());
}

TEST_F(RevMobFixture, WithThePreloadedAdButDisabledAFreshAdIsLoadedAndNotShown) {
    initWithCallbacks();
    revmob->cacheScreen("HomeScreen");
    ad(0)->report(Event::Received);
    revmob->interstitialEnabled(false);
    // The pre-loaded ad may not be shown while disabled, so the request goes on to a fresh ad.
    // That one reports "request ok" when it arrives, although nothing appears on screen.
    revmob->showInterstitial("HomeScreen", result("request"));
    ASSERT_EQ(package->ads().size(), 2u);
    EXPECT_EQ(ad(0)->shows, 0);
    ad(1)->report(Event::Received);
    EXPECT_EQ(heard, std::vector<std::string>{"request ok"});
    EXPECT_EQ(ad(1)->shows, 0);
}

// The banner manager registers the network first, without callbacks, which clears them; the
// interstitial manager's registration after it sets them.
TEST_F(RevMobFixture, TheManagersRegistrationsClearThenSetTheClickAndCloseCallbacks) {
    gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
    const auto banner = platform::requireAs<gv::GVBanner>("gvkit.GVAds.GVBanner");
    const auto interstitials =
        platform::requireAs<gv::GVInterstitial>("gvkit.GVInterstitial.GVInterstitial");
    std::vector<std::string> events;
    for (const char* name : {"clickedInterstitial", "closedInterstitial"}) {
        // The interstitial manager's callbacks end as runtime events of these names, so listening
        // for them shows whether its callbacks are the ones the adapter holds.
        app.runtime().events().addEventListener(
            name, gv::makeProcedure([&events, name](const gv::Args&) { events.push_back(name); }));
    }
    gv::AdNetworkEntry entry;
    entry.name = "revmob";
    // Both types are listed so that the same entry is accepted by either manager.
    entry.type = {"banner", "interstitial"};
    entry.enabled = true;
    entry.weight = 1;
    entry.networkParams = params(kParams);

    banner->addNetwork(entry);
    revmob->interstitialEnabled(true);
    revmob->showInterstitial("HomeScreen", {});
    ad(0)->report(Event::Clicked);
    EXPECT_TRUE(events.empty()) << "the banner manager brings no callbacks";

    // Registering again runs the adapter's init a second time. It replaces the callbacks but does
    // not start the package again, as the single start checked below shows.
    interstitials->addNetwork(entry);
    revmob->showInterstitial("HomeScreen", {});
    ad(1)->report(Event::Clicked);
    ad(1)->report(Event::Closed);
    EXPECT_EQ(events, (std::vector<std::string>{"clickedInterstitial", "closedInterstitial"}));
    EXPECT_EQ(package->starts().size(), 1u);

    banner->addNetwork(entry);
    revmob->showInterstitial("HomeScreen", {});
    ad(2)->report(Event::Closed);
    // The two events are the earlier ones; the close of the third ad added none.
    EXPECT_EQ(events.size(), 2u) << "cleared again";
}
