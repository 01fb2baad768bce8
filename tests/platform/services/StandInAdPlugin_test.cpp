#include "platform/services/StandInAdPlugin.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Table.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Text.hpp"
#include "support/TestApp.hpp"

using platform::StandInAdPlugin;

namespace {

// Whether some text under the group reads exactly the words.
bool showsText(const platform::DisplayObjectPtr& object, const std::string& words) {
    // A text answers for itself and a group asks its children in depth, stopping at the first
    // match. A null pointer fails both casts and so gives false.
    if (const auto text = std::dynamic_pointer_cast<platform::Text>(object)) {
        return text->text() == words;
    }
    if (const auto group = std::dynamic_pointer_cast<platform::Group>(object)) {
        for (const auto& child : group->children()) {
            if (showsText(child, words)) return true;
        }
    }
    return false;
}

// A stand-in for the "mmedia" plugin that answers after 500 ms, with its callbacks counted.
struct StandInFixture : ::testing::Test {
    // Declared before the plugin so that it is destroyed after it; the plugin is built on this
    // app's runtime.
    testing_support::TestApp app;
    std::vector<std::string> heard;
    std::shared_ptr<StandInAdPlugin> plugin;

    // Replaces the plugin with a fresh one, so a test may call it again for another fill, where 1
    // means an ad is there and 0 means none. It does not clear heard, which the caller must do if
    // earlier entries would disturb the comparison.
    void make(double fill = 1) {
        plugin = std::make_shared<StandInAdPlugin>(app.runtime(), "mmedia", 500, fill);
        plugin->registerAdsLoadedCallback([this](bool success, const std::string& kind) {
            heard.push_back(kind + (success ? " loaded" : " failed"));
        });
        plugin->registerDidClickCallback([this] { heard.push_back("click"); });
        plugin->registerDidCloseCallback([this] { heard.push_back("close"); });
        plugin->registerFakeSuspend([this] { heard.push_back("suspend"); });
        plugin->registerIncentivizedClosedCallback([this](const gv::Value& outcome) {
            heard.push_back(std::string("offer ") + (outcome.toTable()->truthy("completed")
                                                         ? "completed"
                                                         : "not completed"));
        });
        // The marker is easy to search for, which lets the banner test prove that the identifier
        // is not shown on screen.
        plugin->init({"MARKER-ID"});
    }
    StandInFixture() { make(); }

    void tapCloseButton() {
        // Needs a full-screen ad to be up, as fullScreen is null otherwise. The button object is
        // there even for an ad shown without a close button, where tapping it early has no effect.
        const auto centre = plugin->fullScreen()->closeButton()->contentBounds().centre();
        app.tap(centre.x, centre.y);
    }
};

}  // namespace

TEST_F(StandInFixture, ABannerAnswersAfterTheDelayAndShowsWhereItWasAsked) {
    plugin->showBanner({10, 200, true, "smallBanner"});
    // At 400 ms the answer is still pending; the next 200 bring the total to 600, past the delay
    // of 500.
    app.advance(400);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(plugin->banner());
    app.advance(200);
    EXPECT_EQ(heard, std::vector<std::string>{"banner loaded"});
    const auto banner = plugin->banner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->parent(), app.stage().nativeLayer());
    const auto bounds = banner->contentBounds();
    EXPECT_NEAR(bounds.xMin, 10, 2);
    EXPECT_NEAR(bounds.yMin, 200, 2);
    EXPECT_NEAR(bounds.width(), 320, 4);
    EXPECT_NEAR(bounds.height(), 50, 4);
    EXPECT_TRUE(showsText(banner, "mmedia"));
    EXPECT_FALSE(showsText(banner, "MARKER-ID"));

    plugin->hideBanner();
    EXPECT_FALSE(plugin->banner());
}

TEST_F(StandInFixture, WithoutFillOrOnceHiddenNoBannerShowsButTheAnswerStillComes) {
    make(0);
    plugin->showBanner({0, 0, true});
    app.advance(600);
    EXPECT_EQ(heard, std::vector<std::string>{"banner failed"});
    EXPECT_FALSE(plugin->banner());

    heard.clear();
    make(1);
    plugin->showBanner({0, 0, true});
    // Hidden while the answer is still on its way: the load is reported all the same, but the
    // banner must not appear afterwards.
    plugin->hideBanner();
    app.advance(600);
    EXPECT_EQ(heard, std::vector<std::string>{"banner loaded"});
    EXPECT_FALSE(plugin->banner());
}

TEST_F(StandInFixture, TheBannerIsPlacedAtTheNativePointTheBridgesHandOver) {
    struct Case {
        const char* device;
        platform::DeviceProfile profile;
        int outputWidth;
        gv::Args arguments;
        platform::Bounds expected;
    };
    // The stage is 480 units wide, so 960 pixels make 2 a unit. Android hands over pixels, and
    // 160, 540 becomes 80, 270. On the iPad at 4 pixels a unit the point is halved, 80 to 40,
    // while the size stays 320 by 50 units. A false third argument asks for the tablet sizes,
    // where 364 by 45 units are 728 by 90 pixels.
    const Case cases[] = {
        {"desktop",
         platform::DeviceInfo::desktop(),
         960,
         {80, 270, true},
         platform::Bounds::of(80, 270, 400, 320)},
        {"Android at 2 pixels a unit",
         {"Android", "Nexus", "arm", {}, {}},
         960,
         {160, 540, true},
         platform::Bounds::of(80, 270, 400, 320)},
        {"iPad at 4 pixels a unit",
         {"iPhone OS", "iPad", "arm", {}, {}},
         1920,
         {80, 270, true},
         platform::Bounds::of(40, 135, 360, 185)},
        {"a tablet's leaderboard",
         platform::DeviceInfo::desktop(),
         960,
         {0, 0, false, "largeBanner"},
         platform::Bounds::of(0, 0, 364, 45)},
        {"a tablet's small banner",
         platform::DeviceInfo::desktop(),
         960,
         {0, 0, false, "smallBanner"},
         platform::Bounds::of(0, 0, 234, 30)},
    };
    for (const auto& c : cases) {
        app.runtime().service<platform::DeviceInfo>().setProfile(c.profile);
        // The multiplication comes first on purpose: 960 gives 640, whereas 2 / 3 alone would be 0
        // in integers. One plugin serves all the cases, so bannerFrame must use the profile and
        // size in force when it is called.
        app.setOutputSize(c.outputWidth, c.outputWidth * 2 / 3);
        const auto frame = plugin->bannerFrame(c.arguments);
        EXPECT_DOUBLE_EQ(frame.xMin, c.expected.xMin) << c.device;
        EXPECT_DOUBLE_EQ(frame.yMin, c.expected.yMin) << c.device;
        EXPECT_DOUBLE_EQ(frame.xMax, c.expected.xMax) << c.device;
        EXPECT_DOUBLE_EQ(frame.yMax, c.expected.yMax) << c.device;
    }
}

TEST_F(StandInFixture, AnInterstitialCoversTheScreenRaisesTheSuspendAndEndsByCloseOrClick) {
    plugin->showInterstitial("ScreenGameOver");
    app.advance(600);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial loaded", "suspend"}));
    ASSERT_TRUE(plugin->fullScreen());
    EXPECT_TRUE(showsText(plugin->fullScreen()->group(), "mmedia"));
    // What lies beneath hears nothing while it is up.
    EXPECT_TRUE(app.tap(5, 5));
    EXPECT_EQ(heard.size(), 2u);
    tapCloseButton();
    EXPECT_EQ(heard.back(), "close");
    EXPECT_FALSE(plugin->fullScreen());

    plugin->showInterstitial(std::nullopt);
    app.advance(600);
    const auto card = plugin->fullScreen()->card().centre();
    app.tap(card.x, card.y);
    EXPECT_EQ(heard.back(), "click");
    EXPECT_FALSE(plugin->fullScreen());
}

TEST_F(StandInFixture, ADisabledInterstitialIsReportedButNotShown) {
    plugin->interstitialEnabled(false);
    plugin->showInterstitial(std::nullopt);
    app.advance(600);
    // Only the showing is switched off. The load is still answered, and with nothing on screen no
    // suspend is raised.
    EXPECT_EQ(heard, std::vector<std::string>{"interstitial loaded"});
    EXPECT_FALSE(plugin->fullScreen());
}

TEST_F(StandInFixture, ARewardedAdIsCompletedOnlyWhenClosedAfterItsCountdown) {
    struct Case {
        bool closeButton;
        double closeAtMs;
        std::vector<std::string> heard;
    };
    // Times count from the moment the ad appears, 500 ms after the request. The reward is not yet
    // earned at 2000 ms and is by 5200. No loaded entry is expected, as this kind of ad does not
    // report one.
    const Case cases[] = {
        {true, 2000, {"suspend", "offer not completed"}},
        {true, 5200, {"suspend", "offer completed"}},
        // Without a close button the player can leave only once the reward is earned.
        {false, 2000, {"suspend"}},
        {false, 5200, {"suspend", "offer completed"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        make();
        EXPECT_TRUE(plugin->hasOfferAvailable());
        plugin->showIncentivizedInterstitial(c.closeButton);
        app.advance(500 + c.closeAtMs);
        ASSERT_TRUE(plugin->fullScreen());
        tapCloseButton();
        EXPECT_EQ(heard, c.heard) << c.closeButton << " " << c.closeAtMs;
        // In the third case the tap is ignored and the ad stays up, so it is taken away here
        // before it can cover the next case.
        if (plugin->fullScreen()) plugin->fullScreen()->remove();
    }
}

TEST_F(StandInFixture, NoOfferIsAvailableBeforeInitOrWithoutFill) {
    auto fresh = std::make_shared<StandInAdPlugin>(app.runtime(), "vungle", 500, 1);
    EXPECT_FALSE(fresh->hasOfferAvailable());
    // An empty list of identifiers is enough: what counts is that init was called, and the offer
    // is there at once, without the delay.
    fresh->init({});
    EXPECT_TRUE(fresh->hasOfferAvailable());
    auto empty = std::make_shared<StandInAdPlugin>(app.runtime(), "vungle", 500, 0);
    empty->init({});
    EXPECT_FALSE(empty->hasOfferAvailable());
}

TEST_F(StandInFixture, AMoreGamesWallCoversTheScreenAndATapOnItIsAClick) {
    plugin->showMoreGames();
    app.advance(600);
    ASSERT_TRUE(plugin->fullScreen());
    // The wall reports no load, only the suspend, so this is the whole list until the card is
    // tapped.
    EXPECT_EQ(heard, std::vector<std::string>{"suspend"});
    const auto card = plugin->fullScreen()->card().centre();
    app.tap(card.x, card.y);
    EXPECT_EQ(heard.back(), "click");
}
