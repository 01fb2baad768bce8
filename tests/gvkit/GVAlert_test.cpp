/*
 * Checks how often an alert may show, within a run and over restarts of the app. DeviceRuns starts
 * one app after another, each at a chosen wall clock, over documents that last from run to run.
 * The module keeps its stored counts there, in the alerts table of data.db, while the count for
 * the current run starts again with each registration. In each run the module is fetched after the
 * start, and an alert must be registered before it can be displayed. The last tests cover a file
 * and a table that the module cannot use as they are.
 */
#include "gvkit/GVAlert.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/sql/Database.hpp"
#include "support/DeviceRuns.hpp"

using gv::GVAlert;
using testing_support::DeviceRuns;

namespace {

// The wall clock counts seconds, so minute 60 is kFirstStart + 3600.
constexpr std::int64_t kMinute = 60;

// Called again after each start, so that the test talks to the module of the current run.
std::shared_ptr<GVAlert> alerts() {
    return platform::requireAs<GVAlert>("gvkit.GVAlert");
}

// How many alerts the recording alerts showed in this run.
std::size_t shownCount(testing_support::TestApp& app) {
    return app.alerts().shown().size();
}

}  // namespace

TEST(GVAlert, LimitsHoldOverRestarts) {
    using Alerts = GVAlert&;
    using Title = const std::string&;
    // Three tries are more than the per-run limits of 1 and 2 used below, so the number shown is
    // the limit and not the number of tries.
    const auto displayThrice = [](Alerts a, Title t) {
        for (int i = 0; i < 3; ++i) a.displayAlert(t);
    };
    // One run: its wall clock in minutes after the first start, what it does once the alert is
    // registered, and how many alerts it shows.
    struct Run {
        std::int64_t minutes;
        std::function<void(Alerts, Title)> act;
        std::size_t shown;
    };
    struct Case {
        const char* what;
        std::string title;
        std::function<void(Alerts, Title)> registerAlert;
        std::vector<Run> runs;
    };
    const auto plain = [](Alerts a, Title t) { a.addAlert(t, "Rate us?", {"Yes", "Later"}); };
    // Three in total and one per run: runs 0 to 2 show one each and use up the total, so run 3
    // shows none.
    const auto totalThree = [](Alerts a, Title t) {
        a.addAlert(t, "Three times", {"OK"}, {}, 3, 1);
    };
    const auto resetThenDisplay = [&](Alerts a, Title t) {
        a.resetAlert(t);
        displayThrice(a, t);
    };
    // In the hourly case, the row written at the first registration carries the start time, so
    // minute 59 is too early and minute 60 shows one alert. The other two tries of that run fall
    // inside the new hour, which lasts until minute 120.
    const Case cases[] = {
        {"a plain alert with the defaults shows once per run, without a total limit",
         "Plain",
         plain,
         {{0, displayThrice, 1},
          {1, displayThrice, 1},
          {2, displayThrice, 1},
          {3, displayThrice, 1}}},
        {"a total of three in runs of one, three more after resetAlert",
         "Three",
         totalThree,
         {{0, displayThrice, 1},
          {1, displayThrice, 1},
          {2, displayThrice, 1},
          {3, displayThrice, 0},
          {4, resetThenDisplay, 1},
          {5, displayThrice, 1},
          {6, displayThrice, 1},
          {7, displayThrice, 0}}},
        {"a per-run limit of two",
         "Twice",
         [](Alerts a, Title t) { a.addAlert(t, "m", {"OK"}, {}, std::nullopt, 2); },
         {{0, displayThrice, 2}, {1, displayThrice, 2}}},
        {"a 60-minute interval: not in the first hour, then an hour after each showing",
         "Hourly",
         [](Alerts a, Title t) { a.addTimeControledAlert(t, "m", {"OK"}, {}, std::nullopt, 60); },
         {{0, displayThrice, 0},
          {59, displayThrice, 0},
          {60, displayThrice, 1},
          {61, displayThrice, 0},
          {119, displayThrice, 0},
          {120, displayThrice, 1}}},
        {"dontShowAgain holds whatever the limits, until resetAlert",
         "Never",
         [](Alerts a, Title t) { a.addAlert(t, "m", {"OK"}, {}, 0, 0); },
         {{0,
           [](Alerts a, Title t) {
               // Limits of 0 do not hold anything back, as the last run of this case shows all
               // three tries after its reset. So only dontShowAgain can stop the second display
               // here, and it is stored, because the run at minute 1 shows none either.
               a.displayAlert(t);
               a.dontShowAgain(t);
               a.displayAlert(t);
           },
           1},
          {1, displayThrice, 0},
          {2, resetThenDisplay, 3}}},
        {"registering again restarts the run's count and keeps the stored one",
         "Again",
         [](Alerts a, Title t) { a.addAlert(t, "m", {"OK"}, {}, 2, 1); },
         {{0,
           [](Alerts a, Title t) {
               // The limits are two in total and one per run. Registering again clears the run's
               // count, so the second display shows; by then the stored total is 2, so the third
               // does not, and neither does anything in the next run.
               a.displayAlert(t);
               a.addAlert(t, "m", {"OK"}, {}, 2, 1);
               a.displayAlert(t);
               a.addAlert(t, "m", {"OK"}, {}, 2, 1);
               a.displayAlert(t);
           },
           2},
          {1, displayThrice, 0}}},
        {"a title with quotes is stored and found like any other",
         "It's \"quoted\"'); DROP TABLE alerts; --",
         totalThree,
         {{0, displayThrice, 1},
          {1, displayThrice, 1},
          {2, displayThrice, 1},
          {3, displayThrice, 0}}},
    };
    for (const auto& c : cases) {
        DeviceRuns runs;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const auto& run = c.runs[i];
            auto& app = runs.start(DeviceRuns::kFirstStart + run.minutes * kMinute);
            const auto module = alerts();
            ASSERT_TRUE(module) << c.what;
            EXPECT_FALSE(module->inMemory()) << c.what;
            c.registerAlert(*module, c.title);
            run.act(*module, c.title);
            EXPECT_EQ(shownCount(app), run.shown) << c.what << ", run " << i;
            for (const auto& shown : app.alerts().shown()) EXPECT_EQ(shown.alert.title, c.title);
            // A failed SQL statement prints a WARNING line, so this catches one that happens to
            // leave the number shown right.
            EXPECT_FALSE(app.printedContaining("WARNING")) << c.what << ", run " << i;
            runs.stop();
        }
    }
}

TEST(GVAlert, TheAlertShowsItsTextsAndTheCallbackHearsTheOutcome) {
    DeviceRuns runs;
    std::vector<std::string> heard;
    const auto callback = gv::Value(gv::makeProcedure([&](const gv::Args& args) {
        const auto event = gv::arg(args, 0).toTable();
        heard.push_back(event->stringOr("action", "") + " " + event->get("index").describe());
    }));
    for (int run = 0; run < 2; ++run) {
        auto& app = runs.start(DeviceRuns::kFirstStart + run * kMinute);
        const auto module = alerts();
        module->addAlert("Rate", "Enjoying it?", {"Yes", "Later", "Never"}, callback);
        module->displayAlert("Rate");
        const auto* open = app.alerts().openAlert();
        ASSERT_TRUE(open);
        EXPECT_EQ(open->alert.message, "Enjoying it?");
        EXPECT_EQ(open->alert.buttons, (std::vector<std::string>{"Yes", "Later", "Never"}));
        // Press 2 is heard as a click with index 2, press 0 as a cancel without an index, which
        // describe turns into "nil". So 0 is not the number of a button.
        app.alerts().press(run == 0 ? 2 : 0);
        runs.stop();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked 2", "cancelled nil"}));
}

TEST(GVAlert, TheRowKeepsWhenItWasLastDisplayed) {
    DeviceRuns runs;
    runs.start();
    auto module = alerts();
    EXPECT_FALSE(module->getLastTimeDisplayed("Rate"));
    module->displayAlert("Rate");  // not registered: nothing, no row
    EXPECT_FALSE(module->getLastTimeDisplayed("Rate"));
    module->addAlert("Rate", "m", {"OK"});
    // Registration writes the row with the current time although nothing was shown, which is why
    // an interval counts from the first registration.
    EXPECT_EQ(module->getLastTimeDisplayed("Rate"), DeviceRuns::kFirstStart);
    runs.setWallClock(DeviceRuns::kFirstStart + 5 * kMinute);
    module->displayAlert("Rate");
    EXPECT_EQ(module->getLastTimeDisplayed("Rate"), DeviceRuns::kFirstStart + 5 * kMinute);
    // A later registration keeps the row as it stands.
    runs.start(DeviceRuns::kFirstStart + 9 * kMinute);
    module = alerts();
    module->addAlert("Rate", "m", {"OK"});
    EXPECT_EQ(module->getLastTimeDisplayed("Rate"), DeviceRuns::kFirstStart + 5 * kMinute);
    // Away from a change of daylight-saving time, an hour on the calendar is 3600 seconds.
    EXPECT_EQ(gv::localTimePlusMinutes(DeviceRuns::kFirstStart, 60),
              DeviceRuns::kFirstStart + 3600);
}

TEST(GVAlert, AFileThatIsNoDatabaseIsLeftAloneAndTheCountsLiveInMemory) {
    const std::string garbage = "these are my notes, not a database\n";
    DeviceRuns runs([&](testing_support::TestApp& app) {
        // Written only when the file is missing, so the second run meets what the first one left,
        // and the comparison at the end covers both. ASSERT_FALSE in here leaves the lambda, not
        // the test.
        if (!platform::Files::readText(app.documentsDirectory() / "data.db")) {
            ASSERT_FALSE(platform::Files::writeText(app.documentsDirectory() / "data.db", garbage));
        }
    });
    for (int run = 0; run < 2; ++run) {
        auto& app = runs.start(DeviceRuns::kFirstStart + run * kMinute);
        const auto module = alerts();
        ASSERT_TRUE(module);
        EXPECT_TRUE(module->inMemory());
        std::size_t messages = 0;
        for (const auto& line : app.printed()) {
            if (line.find("data.db cannot be used") != std::string::npos) ++messages;
        }
        EXPECT_EQ(messages, 1u);
        EXPECT_TRUE(app.printedContaining("file is not a database"));
        // The limits hold for the run; every run starts again from nothing.
        module->addAlert("Rate", "m", {"OK"}, {}, 1, 0);
        // The total of 1 stops the second display, the reset allows one more, and dontShowAgain
        // ends it at 2. The second run gives the same numbers, so none of this was carried over.
        module->displayAlert("Rate");
        module->displayAlert("Rate");
        EXPECT_EQ(shownCount(app), 1u);
        module->resetAlert("Rate");
        module->displayAlert("Rate");
        EXPECT_EQ(shownCount(app), 2u);
        module->dontShowAgain("Rate");
        module->displayAlert("Rate");
        EXPECT_EQ(shownCount(app), 2u);
        runs.stop();
        EXPECT_EQ(runs.document("data.db"), garbage);
    }
}

TEST(GVAlert, FailedStatementsSaySoAndDamagedCountsCountAsZero) {
    // A table of another shape: registration cannot insert, display cannot read.
    {
        DeviceRuns runs;
        auto& app = runs.start();
        // Made before the module loads, so the module meets a table that has only a title column.
        platform::Database(app.documentsDirectory() / "data.db")
            .execute("CREATE TABLE alerts (title TEXT PRIMARY KEY)");
        const auto module = alerts();
        module->addAlert("Rate", "m", {"OK"});
        EXPECT_TRUE(app.printedContaining(
            "WARNING : GVAlert : addAlert - SQL error: table alerts has no column"));
        module->displayAlert("Rate");
        EXPECT_TRUE(
            app.printedContaining("WARNING : GVAlert : displayAlert - SQL error: no such column"));
        EXPECT_EQ(shownCount(app), 0u);
    }
    // Counts that are not numbers.
    {
        DeviceRuns runs;
        auto& app = runs.start();
        auto module = alerts();
        // Here the module loads first and the row is put into its table from outside, through a
        // connection that closes at the end of the statement.
        platform::Database(app.documentsDirectory() / "data.db")
            .execute("INSERT INTO alerts VALUES ('Rate', 'many', 'soon', 0)");
        // Keeps the row that is already there. Its unreadable counts are taken as 0, so with a
        // total of 2 the first display shows and writes 1, and the second shows and writes 2.
        module->addAlert("Rate", "m", {"OK"}, {}, 2, 0);
        module->displayAlert("Rate");
        EXPECT_TRUE(app.printedContaining(
            "WARNING : GVAlert : displayAlert - the stored counts of \"Rate\" are not numbers"));
        EXPECT_EQ(shownCount(app), 1u);
        module->displayAlert("Rate");
        EXPECT_EQ(shownCount(app), 2u);
        module->displayAlert("Rate");  // the count written back is a number again: 2 of 2
        EXPECT_EQ(shownCount(app), 2u);
    }
}
