#include "platform/services/AdStandIns.hpp"

#include <gtest/gtest.h>

#include "platform/display/Stage.hpp"
#include "platform/services/AdClientPackage.hpp"
#include "platform/services/AdPlugin.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "platform/services/StandInAdClientPackage.hpp"
#include "platform/services/StandInAdPlugin.hpp"
#include "support/TestApp.hpp"

using platform::AdClientPackage;
using platform::AdPlugin;
using platform::AdStandIns;
using platform::ServiceSettings;
using Event = platform::AdClientPackage::Event;

namespace {

// Answers from the given map, so a case states the variables it depends on.
std::shared_ptr<ServiceSettings> settingsOf(std::map<std::string, std::string> variables) {
    return std::make_shared<ServiceSettings>(
        ServiceSettings::fixedEnvironment(std::move(variables)), std::nullopt);
}

// The result follows the order of AdPlugin::names(), not that of the setting, so expected lists
// have to be written in that order.
std::vector<std::string> standInNames(platform::NativeExtensions& extensions) {
    std::vector<std::string> names;
    for (const auto& name : AdPlugin::names()) {
        if (extensions.find(std::string(name.plugin)).toObject<platform::StandInAdPlugin>()) {
            names.emplace_back(name.plugin);
        }
    }
    return names;
}

}  // namespace

TEST(AdStandIns, TheSettingNamesPluginsTheClientPackageOrAll) {
    struct Case {
        std::string setting;
        std::vector<std::string> plugins;
        bool client;
        std::vector<std::string> printed;
    };
    // Taken from the plugin list itself, so the `all` case still holds when a plugin is added.
    std::vector<std::string> every;
    for (const auto& name : AdPlugin::names()) every.emplace_back(name.plugin);
    // Names are split at commas and trimmed, and `client` stands for the package instead of a
    // plugin. An unknown name costs a warning, while the names beside it still count.
    const Case cases[] = {
        {"", {}, false, {}},
        {"GVNMMedia,GVNVungle", {"GVNMMedia", "GVNVungle"}, false, {}},
        {" GVNVungle , client ", {"GVNVungle"}, true, {}},
        {"all", every, true, {}},
        {"GVNMMedia,GVNNothing",
         {"GVNMMedia"},
         false,
         {"WARNING : AdStandIns : read - adStandIns names no ad plugin \"GVNNothing\""}},
    };
    for (const auto& c : cases) {
        testing_support::TestApp app;
        // Put in place before either service is first asked for, so that both are set up from
        // these settings.
        app.runtime().setService(settingsOf({{"ZORVANE_AD_STAND_INS", c.setting}}));
        EXPECT_EQ(standInNames(app.runtime().service<platform::NativeExtensions>()), c.plugins)
            << c.setting;
        const bool client = static_cast<bool>(dynamic_cast<platform::StandInAdClientPackage*>(
            &app.runtime().service<AdClientPackage>()));
        EXPECT_EQ(client, c.client) << c.setting;
        // Read once for the plugins and once for the package.
        for (const auto& line : c.printed) {
            EXPECT_TRUE(app.printedLine(line)) << c.setting;
        }
        // A case without expected warnings must print nothing at all, not merely lack a certain
        // line.
        if (c.printed.empty()) {
            EXPECT_TRUE(app.printed().empty()) << c.setting;
        }
    }
}

TEST(AdStandIns, DelayAndFillAreReadWithinTheirRanges) {
    struct Case {
        std::string delay;
        std::string fill;
        double delayMs;
        double fillChance;
        int warnings;
    };
    // A value that is no number (`soon`), has text after it (`0.5x`) or is out of range (`-5`,
    // `2`) gives way to the default, 500 for the delay and 1 for the fill. Zero is accepted for
    // both.
    const Case cases[] = {
        {"", "", 500, 1, 0},      {"250", "0.5", 250, 0.5, 0}, {"0", "0", 0, 0, 0},
        {"soon", "2", 500, 1, 2}, {"-5", "0.5x", 500, 1, 2},
    };
    for (const auto& c : cases) {
        testing_support::TestApp app;
        const auto standIns = AdStandIns::read(*settingsOf(
            {{"ZORVANE_AD_STAND_IN_DELAY_MS", c.delay}, {"ZORVANE_AD_STAND_IN_FILL", c.fill}}));
        EXPECT_EQ(standIns.delayMs, c.delayMs) << c.delay;
        EXPECT_EQ(standIns.fill, c.fillChance) << c.fill;
        // One line is printed for each refused value, so the last two cases count 2.
        EXPECT_EQ(static_cast<int>(app.printed().size()), c.warnings) << c.delay << " " << c.fill;
    }
}

TEST(AdClientPackage, WithoutStandInsEveryAdReportsNotReceivedOnTheNextFrame) {
    testing_support::TestApp app;
    app.runtime().setService(settingsOf({}));
    auto& package = app.runtime().service<AdClientPackage>();
    std::vector<std::string> heard;
    const auto banner = package.createBanner(160, 295, 320, 50, [&](Event event) {
        heard.push_back(std::string("banner ") + AdClientPackage::eventName(event));
    });
    const auto ad = package.createFullscreen(std::nullopt, [&](const auto&, Event event) {
        heard.push_back(std::string("ad ") + AdClientPackage::eventName(event));
    });
    const auto released =
        package.createBanner(0, 0, 320, 50, [&](Event) { heard.push_back("released banner"); });
    // Released before the frame on which it would have reported, so its callback is not called.
    released->release();
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    app.stepFrame();
    // The reports come in the order the ads were created.
    EXPECT_EQ(heard, (std::vector<std::string>{"banner notReceived", "ad notReceived"}));
}

TEST(AdClientPackage, TheStandInPackageShowsItsAdsAndReportsWhatThePlayerDoes) {
    testing_support::TestApp app;
    // Ads arrive after 500 ms, and with a fill of 1 both requests are answered, so advancing by
    // 600 ms is enough. Declared after the application, the package is destroyed before the
    // runtime it was given.
    platform::StandInAdClientPackage package(app.runtime(), 500, 1);
    std::vector<std::string> heard;
    const auto banner = package.createBanner(160, 295, 320, 50, [&](Event event) {
        heard.push_back(std::string("banner ") + AdClientPackage::eventName(event));
    });
    const auto ad = package.createFullscreen(std::nullopt, [&](const auto&, Event event) {
        heard.push_back(std::string("ad ") + AdClientPackage::eventName(event));
    });
    // Shown before it arrives, the ad shows when it does.
    ad->show();
    app.advance(600);
    EXPECT_EQ(heard, (std::vector<std::string>{"banner received", "ad received", "ad displayed"}));
    const auto& layer = app.stage().nativeLayer();
    // The banner comes first and the ad's card second; the lines below pick them by these
    // positions.
    ASSERT_EQ(layer->children().size(), 2u);
    const auto bannerBounds = layer->children()[0]->contentBounds();
    // The banner was placed by its centre: 160 - 320 / 2 = 0 and 295 - 50 / 2 = 270.
    EXPECT_NEAR(bannerBounds.xMin, 0, 2);
    EXPECT_NEAR(bannerBounds.yMin, 270, 2);

    // The close button sits in the card's top-right corner.
    const auto panel = std::dynamic_pointer_cast<platform::Group>(layer->children()[1]);
    // Has to stop the test on failure, because a failed cast gives null and the next line uses the
    // pointer.
    ASSERT_TRUE(panel);
    const auto closeButton = panel->children().back()->contentBounds().centre();
    app.tap(closeButton.x, closeButton.y);
    EXPECT_EQ(heard.back(), "ad closed");
    // Closing takes only the ad off the layer; the banner stays until it is released.
    EXPECT_EQ(layer->children().size(), 1u);
    banner->release();
    EXPECT_TRUE(layer->children().empty());
}
