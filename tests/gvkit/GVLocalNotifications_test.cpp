/*
 * Checks how named notifications become scheduled entries, against a recording scheduler in place
 * of a real one. The fixture publishes the settings and notification tables as globals, and load()
 * then requires the module, so a test can store a setting before the module sees it. Registering
 * goes by name through the options table into the scheduler, whose entries and count of
 * cancellations the tests read back. Further tests cover the stored on/off switch, UTC date
 * records and the badge.
 */
#include "gvkit/GVLocalNotifications.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/SystemServices.hpp"
#include "support/TestApp.hpp"

using gv::GVLocalNotifications;
using gv::Table;
using gv::Value;

namespace {

struct LocalNotificationsFixture : ::testing::Test {
    testing_support::TestApp app;
    platform::RecordingLocalNotifications& schedule = app.localNotifications();

    // The globals are set here and the module is loaded later by load(), so the configuration is
    // in place first.
    LocalNotificationsFixture() {
        gv::setGlobal("configGVSettingsFile", Table::make());
        gv::setGlobal(
            "configGVLocalNotifications",
            Table::of(
                {{"BasicLocalNotification",
                  Table::of({{"alert", "Come back!"}, {"badge", 0}, {"sound", "default"}})}}));
    }
    std::shared_ptr<GVLocalNotifications> load() {
        return platform::requireAs<GVLocalNotifications>("gvkit.GVLocalNotifications");
    }
    std::shared_ptr<gv::GVSettingsFile> settings() {
        return platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    }
    // Turns absolute fire times into seconds from now. This matches the registered delays as long
    // as the clock has not moved since registration.
    std::vector<std::int64_t> delays() {
        std::vector<std::int64_t> out;
        for (const auto& n : schedule.scheduled())
            out.push_back(n.fireTime - app.runtime().epochSeconds());
        return out;
    }
};

}  // namespace

TEST_F(LocalNotificationsFixture, RegisterSchedulesTheDelayAndItsRepeats) {
    auto notifications = load();
    EXPECT_EQ(gv::global<GVLocalNotifications>("GVLocalNotifications"), notifications);
    struct Case {
        std::optional<double> count, interval;
        std::vector<std::int64_t> delays;
    };
    // 604800 seconds are seven days. The count is of repeats after the first firing: 2 with an
    // interval of 3600 gives 604800, 608400 and 612000, three entries. Without an interval, a
    // count adds nothing.
    const Case cases[] = {
        {0, 0, {604800}},
        {std::nullopt, std::nullopt, {604800}},
        {2, std::nullopt, {604800}},
        {2, 3600, {604800, 608400, 612000}},
    };
    for (const auto& c : cases) {
        // Clears the previous row's entries, which delays() would otherwise include.
        notifications->unregisterAll();
        notifications->registerNotification("BasicLocalNotification", 604800, c.count, c.interval);
        EXPECT_EQ(delays(), c.delays);
    }
    // The entries of the last row are still scheduled, so the copied options can be checked on one
    // of them.
    const auto first = schedule.scheduled()[0];
    EXPECT_EQ(first.name, "BasicLocalNotification");
    EXPECT_EQ(first.alert, Value("Come back!"));
    EXPECT_EQ(first.badge, Value(0));
    EXPECT_EQ(first.sound, Value("default"));
}

TEST_F(LocalNotificationsFixture, AnUnknownNameIsAnError) {
    auto notifications = load();
    try {
        notifications->registerNotification("Missing", 10);
        // Reached only if the call did not throw.
        ADD_FAILURE();
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVLocalNotifications : getOptionsOfNotif - Local Notification not "
                     "found for title 'Missing'!");
    }
}

TEST_F(LocalNotificationsFixture, TheSwitchIsStoredAndTurningItOffCancelsEverything) {
    // Stored before load(), so the module starts with the switch already off.
    settings()->write("kGVLocalNotificationsEnabled", false);
    auto notifications = load();
    EXPECT_EQ(notifications->isEnabled, false);
    notifications->registerIfEnabled("BasicLocalNotification", 60);
    EXPECT_TRUE(schedule.scheduled().empty());
    notifications->registerNotification("BasicLocalNotification", 60);  // ignores the switch
    EXPECT_EQ(schedule.scheduled().size(), 1u);

    notifications->setEnableLocalNotifications(true);
    EXPECT_EQ(settings()->read("kGVLocalNotificationsEnabled"), Value(true));
    notifications->registerIfEnabled("BasicLocalNotification", 60);
    // One entry from the direct registration above, which ignored the switch, and one from this
    // call.
    EXPECT_EQ(schedule.scheduled().size(), 2u);

    notifications->setEnableLocalNotifications(false);
    EXPECT_TRUE(schedule.scheduled().empty());
    // The schedule is empty by now, so only the cancellation counter can tell whether another
    // cancel was sent. Repeating the current state sends none; passing true as the second argument
    // forces it.
    const int cancels = schedule.cancelAllCount();
    notifications->setEnableLocalNotifications(false);
    EXPECT_EQ(schedule.cancelAllCount(), cancels);
    notifications->setEnableLocalNotifications(false, true);
    EXPECT_EQ(schedule.cancelAllCount(), cancels + 1);
}

TEST_F(LocalNotificationsFixture, DatesAreUtcRecordsAndTheBadgeClears) {
    auto notifications = load();
    const auto date = GVLocalNotifications::formatUTCDate(1'700'000'000);  // 2023-11-14 22:13:20
    EXPECT_EQ(date->number("year"), 2023);
    EXPECT_EQ(date->number("month"), 11);
    EXPECT_EQ(date->number("day"), 14);
    EXPECT_EQ(date->number("hour"), 22);
    EXPECT_EQ(date->number("min"), 13);
    EXPECT_EQ(date->number("sec"), 20);
    EXPECT_EQ(date->number("wday"), 3);  // a Tuesday, Sunday being 1
    // The record goes back through the scheduler as seconds, so this checks the reverse conversion
    // as well.
    notifications->registerUTC("BasicLocalNotification", date);
    EXPECT_EQ(schedule.scheduled()[0].fireTime, 1'700'000'000);
    // Comparing the year alone keeps the test independent of the clock moving between the two
    // readings.
    EXPECT_EQ(notifications->getUTCDate()->number("year"),
              GVLocalNotifications::formatUTCDate(app.runtime().epochSeconds())->number("year"));

    // A badge other than zero first, so that reading 0 afterwards proves the clearing.
    app.system().setBadge(4);
    notifications->clearBadge();
    EXPECT_EQ(app.system().badge(), 0);
}
