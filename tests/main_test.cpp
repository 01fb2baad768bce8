#include "main.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "Screens/SceneTesting.hpp"
#include "platform/core/Globals.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/RemoteNotifications.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SystemServices.hpp"
#include "support/TestApp.hpp"

using gv::Value;

namespace {

// A start of the application: the entry module loads, then the platform raises the start event.
struct StartFixture : ::testing::Test {
    testing_support::TestApp app;

    StartFixture() {
        // An empty, fixed environment replaces the real one before the entry module loads, so
        // variables set on the machine can't change the outcome.
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment({}), std::nullopt));
    }
    // The order matters: loading the module gives it the chance to register its listeners, and an
    // event raised earlier would find none.
    void start() {
        platform::require("main");
        app.runtime().raiseSystemEvent("applicationStart");
    }
    gv::TablePtr document(const char* name) const {
        return scene_testing::storedDocument(app, name);
    }
    // Fire times are absolute, so the current time is subtracted to give delays that compare equal
    // even after the clock has moved. Each pending notification must also carry the reminder's
    // name, so a foreign one left in the schedule fails the test here.
    std::vector<std::int64_t> reminderDelays() {
        std::vector<std::int64_t> delays;
        for (const auto& n : app.localNotifications().scheduled()) {
            EXPECT_EQ(n.name, "BasicLocalNotification");
            delays.push_back(n.fireTime - app.runtime().epochSeconds());
        }
        return delays;
    }
};

}  // namespace

TEST_F(StartFixture, TheDocumentsHoldTheirMergedDefaultsAndTheDataVersion) {
    start();
    const auto settings = document("GVSettingsFile.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->get("firstPlay"), Value(true));
    EXPECT_EQ(settings->get("boughtSomething"), Value(false));
    EXPECT_EQ(settings->get("totalPlay"), Value(0));
    EXPECT_EQ(settings->get("selectedGame"), Value(1));
    EXPECT_EQ(settings->get("GVVersionNumber"), Value(1));
    const auto credits = document("GVCreditsFile.json");
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->size(), 8u);
    // Walks over all stored credits instead of a list of names, so a new credit fails the size
    // check above, and one with a default other than zero fails here.
    for (const auto& [credit, value] : credits->entries()) {
        EXPECT_EQ(value, Value(0)) << credit.describe();
    }
}

TEST_F(StartFixture, TheLibraryAndTheEntryModulePublishTheirGlobals) {
    start();
    for (const char* global :
         {"GVSettings", "GVSettingsFile", "GVCredits", "GVAudio", "GVLogger", "GVNotification",
          "GVBackKeyListeners", "GVPush", "GVLocalNotifications", "captureBackKey", "analytics",
          "GVStyle", "widget"}) {
        EXPECT_FALSE(gv::globals()->get(global).isNil()) << global;
    }
    // Two names for one object: a change made through either is seen through the other.
    EXPECT_EQ(gv::globals()->get("GVSettings"), gv::globals()->get("GVSettingsFile"));
}

TEST_F(StartFixture, TheDeviceHidesTheStatusBarAndStaysAwake) {
    // A badge is set beforehand so that the zero below proves start-up clears it.
    app.system().setBadge(3);
    start();
    EXPECT_TRUE(app.system().isStatusBarHidden());
    // With the idle timer off, the system doesn't dim or lock the screen while the application
    // runs.
    EXPECT_FALSE(app.system().idleTimer());
    EXPECT_EQ(app.system().badge(), 0);
}

TEST_F(StartFixture, EveryStartAndResumeLeavesExactlyOneReminderAWeekAhead) {
    start();
    // 604800 seconds are 7 days of 86400. Comparing the whole list also checks that there is
    // exactly one reminder.
    EXPECT_EQ(reminderDelays(), std::vector<std::int64_t>{604800});
    EXPECT_EQ(app.localNotifications().scheduled()[0].alert,
              Value("The prisoners have escaped. Help us take them back to prison!"));
    // An unrelated notification joins the reminder, to show that a resume clears the whole
    // schedule and not only its own entry.
    app.localNotifications().schedule({"Other", 1, "x", 0, "default"});
    app.system().setBadge(2);
    app.advance(10'000);
    // Moves the clock on by more than an hour. A reminder kept from the start would now show a
    // delay below 601200, so the full week found after the resume proves it was scheduled anew.
    app.clock().setEpochStart(app.runtime().epochSeconds() + 3600);
    app.runtime().raiseSystemEvent("applicationSuspend");
    EXPECT_EQ(app.localNotifications().scheduled().size(), 2u);  // suspend changes nothing
    app.runtime().raiseSystemEvent("applicationResume");
    EXPECT_EQ(reminderDelays(), std::vector<std::int64_t>{604800});
    EXPECT_EQ(app.system().badge(), 0);
}

TEST_F(StartFixture, WithTheSwitchOffNoReminderIsLeft) {
    // Written before the start so that the switch is already off when the settings are first
    // loaded.
    ASSERT_FALSE(platform::Files::writeText(app.documentsDirectory() / "GVSettingsFile.json",
                                            R"({"kGVLocalNotificationsEnabled":false})"));
    // A leftover from earlier: with the switch off, start-up must still clear what is pending, not
    // merely skip adding a reminder.
    app.localNotifications().schedule({"Old", 1, "x", 0, "default"});
    start();
    EXPECT_TRUE(app.localNotifications().scheduled().empty());
    app.runtime().raiseSystemEvent("applicationResume");
    EXPECT_TRUE(app.localNotifications().scheduled().empty());
}

TEST_F(StartFixture, CaptureBackKeyIsDefinedButNotRegistered) {
    start();
    const Value capture = gv::globals()->get("captureBackKey");
    ASSERT_TRUE(capture.isFunction());
    // The function is published as a global, but no key event reaches it until something registers
    // it; the test therefore calls it directly.
    EXPECT_FALSE(app.runtime().events().hasEventListener("key", capture));
    auto key = [](const char* name, const char* phase) {
        auto event = gv::makeEvent("key");
        event->set("keyName", name);
        event->set("phase", phase);
        return Value(event);
    };
    // True marks the back key as handled, in both the down and up phases. Other keys give nil,
    // which leaves them to whoever else listens.
    EXPECT_EQ(capture.call({key("back", "down")}), Value(true));
    EXPECT_EQ(capture.call({key("back", "up")}), Value(true));
    EXPECT_TRUE(capture.call({key("a", "up")}).isNil());
}

TEST_F(StartFixture, ALaunchNotificationGoesToThePushModule) {
    // Set before the start because the notification is picked up during start-up. The address is
    // part of the alert's text, so the expected result also shows that it is cut out of the
    // sentence around it.
    app.runtime().service<platform::RemoteNotifications>().setLaunchNotification(gv::Table::of(
        {{"alert", "New at http://example.org/news"}, {"applicationState", "inactive"}}));
    start();
    EXPECT_EQ(app.system().openedURLs(), std::vector<std::string>{"http://example.org/news"});
}

TEST_F(StartFixture, AStartWithoutLaunchNotificationOpensNothing) {
    start();
    EXPECT_TRUE(app.system().openedURLs().empty());
    // Neither an address nor an alert may appear, so a missing notification isn't treated as an
    // empty one.
    EXPECT_EQ(app.alerts().openAlert(), nullptr);
}

TEST_F(StartFixture, ASecondStartKeepsWhatTheFirstStored) {
    // Both documents hold only some of their fields, as a player's earlier data might. Start-up
    // has to fill the gaps without touching what is there: the stored 250 coins stay, while the
    // absent marker credit gets its default of 0.
    ASSERT_FALSE(
        platform::Files::writeText(app.documentsDirectory() / "GVSettingsFile.json",
                                   R"({"firstPlay":false,"totalPlay":12,"GVVersionNumber":1})"));
    ASSERT_FALSE(platform::Files::writeText(app.documentsDirectory() / "GVCreditsFile.json",
                                            R"({"kCreditCoins":250})"));
    start();
    EXPECT_EQ(document("GVSettingsFile.json")->get("firstPlay"), Value(false));
    EXPECT_EQ(document("GVSettingsFile.json")->get("totalPlay"), Value(12));
    EXPECT_EQ(document("GVCreditsFile.json")->get("kCreditCoins"), Value(250));
    EXPECT_EQ(document("GVCreditsFile.json")->get("kCreditMarker"), Value(0));
}

namespace {

// The home scene as the scene manager sees it; it writes down what start-up had done when it was
// created.
class HomeScene : public platform::Scene {
public:
    // The callback runs on the "create" event alone; other scene events, and events without a
    // name, are ignored.
    explicit HomeScene(std::function<void()> onCreate) : onCreate_(std::move(onCreate)) {}

protected:
    void sceneEvent(const gv::TablePtr& event) override {
        if (event->stringOr("name", "") == "create") onCreate_();
    }

private:
    std::function<void()> onCreate_;
};

}  // namespace

TEST_F(StartFixture, OnADesktopTheHomeSceneOpensAtOnceAfterTheLaunchNotification) {
    std::vector<std::string> seenAtCreate;
    // Registered before the entry module loads, so the scene manager gets this scene under the
    // home screen's name. The callback writes to a local variable by reference, so the scene must
    // be created within the test body.
    app.runtime().modules().add("Screens.ScreenHome.ScreenHome", [&] {
        return Value(
            std::make_shared<HomeScene>([&] { seenAtCreate = app.system().openedURLs(); }));
    });
    app.runtime().service<platform::RemoteNotifications>().setLaunchNotification(
        gv::Table::of({{"alert", "See http://example.org/a"}, {"applicationState", "inactive"}}));
    // Only the module is loaded and no start event is raised, so both the launch notification and
    // the scene change must happen during loading.
    platform::require("main");
    auto& scenes = app.runtime().service<platform::SceneManager>();
    EXPECT_EQ(scenes.currentSceneName(), "Screens.ScreenHome.ScreenHome");
    EXPECT_TRUE(scenes.purgeOnSceneChange());
    // The list was copied at the moment of creation. Finding the address in it proves the order:
    // the notification was handled first and the scene opened afterwards.
    EXPECT_EQ(seenAtCreate, std::vector<std::string>{"http://example.org/a"});
}

TEST_F(StartFixture, ThePhonesShowTheLoadingScreenFirst) {
    // The profile has to be set before the start, since the choice between opening the home scene
    // at once and waiting is made there.
    app.runtime().service<platform::DeviceInfo>().setProfile({"Android", "Nexus", "arm", 2.4, 4.1});
    app.runtime().modules().add("Screens.ScreenHome.ScreenHome",
                                [] { return Value(std::make_shared<HomeScene>([] {})); });
    start();
    auto& scenes = app.runtime().service<platform::SceneManager>();
    // An empty name means no scene is current yet.
    EXPECT_EQ(scenes.currentSceneName(), "");
    // Time is simulated, so the wait costs the test nothing. The home scene must be open within
    // these 5100 milliseconds; a longer loading screen needs a larger step here.
    app.advance(5100);
    EXPECT_EQ(scenes.currentSceneName(), "Screens.ScreenHome.ScreenHome");
}
