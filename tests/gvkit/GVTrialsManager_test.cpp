/*
 * Checks a counter that gains or loses trials for each whole interval of wall-clock time, even
 * while the game is closed. The count is a credit in GVCredits and the time of the last refill is
 * a stamp in GVSettingsFile; a manager made from an options table joins the two. init() sets the
 * stamp if there is none, and check() turns the elapsed time into trials, clamps the count and
 * moves the stamp. The Trials helper plays several runs of the game on one simulated device, ended
 * by stop() or crash(), so tests can compare live values with those in the stored files.
 */
#include "gvkit/GVTrialsManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "support/DeviceRuns.hpp"

using gv::Table;
using gv::TablePtr;
using gv::TrialsManagerPtr;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;
using testing_support::DeviceRuns;

namespace {

constexpr std::int64_t kStart = DeviceRuns::kFirstStart;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr const char* kKey = "kTrialsManagerDefaultKey";

// Every run: the game's trials credit (and a second one), both starting at 0.
void configureTrials(testing_support::TestApp&) {
    // Must be set before the module is first required, because the module takes its default credit
    // from this global as it loads.
    gv::setGlobal("kCreditTrial", "kCreditTrial");
    // Both credits need a number here: newManager() stops with an error for a credit that
    // GVCredits does not hold.
    gv::setGlobal("configGVCredits", Table::of({{"kCreditTrial", 0}, {"kCreditKeys", 0}}));
    gv::setGlobal("configGVSettingsFile", Table::make());
}

// Runs of a game with trials counters; the first run starts at once.
class Trials {
public:
    // The member runs is declared at the end of the class but is still built before this body
    // executes, so it can be started here.
    Trials() { runs.start(kStart); }

    // Makes a manager in the current run. The module is looked up again at each call and not kept,
    // so the helper still works after another run has been started. Without options the manager
    // works on defaults alone.
    TrialsManagerPtr make(TablePtr options = nullptr) {
        return platform::requireAs<gv::GVTrialsManager>("gvkit.GVTrialsManager")
            ->newManager(options);
    }
    gv::GVCredits& credits() { return *platform::requireAs<gv::GVCredits>("gvkit.GVCredits"); }
    gv::GVSettingsFile& settings() {
        return *platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    }
    double count(const char* credit = "kCreditTrial") {
        return credits().getCredits(credit).asNumber();
    }
    void setCount(double value, const char* credit = "kCreditTrial") {
        credits().setCredits(credit, value);
    }
    // Reads the live settings of the current run, which may be ahead of the stored file. The
    // result is nil when there is no record under the key.
    Value stamp(const char* key = kKey) {
        const auto record = settings().read(key).toTable();
        return record ? record->get("lastUpdateTime") : Value();
    }
    // Ends a run in which the clock started at the first start, with that many trials.
    void leaveWith(double count) {
        // init() is what writes the stamp. The stop() below then saves stamp and count together,
        // so the next run finds a clock that began at kStart.
        make()->init();
        setCount(count);
        runs.stop();
    }
    // The stamp and the count as the files of the last ended run hold them.
    Value storedStamp() {
        // Reads the file and not the live settings, so a test can tell what survived. The document
        // is dereferenced directly, so the file must already have been written.
        const auto stored = gv::json::decode(*runs.document(gv::GVSettingsFile::kFileName));
        return stored->asTable()->table(kKey)->get("lastUpdateTime");
    }
    Value storedCount() {
        const auto stored = gv::json::decode(*runs.document(gv::GVCredits::kFileName));
        return stored->asTable()->get("kCreditTrial");
    }

    // Takes the configuration function, so that every run begins with the same globals and
    // credits.
    DeviceRuns runs{configureTrials};
};

}  // namespace

TEST(GVTrialsManager, NewCompletesTheCallersTableAndLeavesTheSettingsAlone) {
    Trials trials;
    const auto options = Table::of({{"maxTrials", 5}});
    const auto manager = trials.make(options);
    // The manager keeps the caller's own table and fills in the missing keys there, so the given
    // maxTrials stays 5 and the defaults appear in options itself.
    EXPECT_EQ(manager->params(), options);
    EXPECT_EQ(options->get("key"), Value(kKey));
    EXPECT_EQ(options->get("trialsCredit"), Value("kCreditTrial"));
    EXPECT_EQ(options->get("trialsForUpdate"), Value(1));
    EXPECT_EQ(options->get("maxTrials"), Value(5));
    EXPECT_EQ(options->get("minTrials"), Value(0));
    EXPECT_EQ(options->get("updateTime"), Value(10));
    // Making a manager does not start the clock; no record exists until init() or a check.
    EXPECT_TRUE(trials.settings().read(kKey).isNil());

    // The default credit is the one named when the module loaded.
    gv::setGlobal("kCreditTrial", "kCreditKeys");
    EXPECT_EQ(trials.make()->params()->get("trialsCredit"), Value("kCreditTrial"));
}

TEST(GVTrialsManager, CheckRefillsWholeIntervalsWithinTheBounds) {
    // One check per case: counter is the count before it, away the seconds since init(), rate the
    // trials per interval. restamped says whether the stamp moves to the current time or stays at
    // the start.
    struct Case {
        const char* what;
        double counter;
        std::int64_t away;
        double rate;
        double minTrials;
        double maxTrials;
        double expected;
        bool restamped;
    };
    // The interval is the default 10 s. After 35 s there are 3 whole intervals, so 45 becomes 48
    // and the stamp moves to now, which drops the odd 5 s. Clamping comes after the addition: 55 +
    // 1 is cut to 50, 1 - 2 is raised to 0, and 2 + 1 is raised to the minimum of 5. With less
    // than one interval both count and stamp stay, so waiting time can add up over several checks.
    const Case cases[] = {
        {"35 s give three and lose the 5 s left", 45, 35, 1, 0, 50, 48, true},
        {"the maximum holds", 49, 100, 1, 0, 50, 50, true},
        {"trials granted elsewhere are pulled down", 55, 10, 1, 0, 50, 50, true},
        {"a drain", 3, 10, -2, 0, 50, 1, true},
        {"a drain stops at the minimum", 1, 10, -2, 0, 50, 0, true},
        {"a counter under the minimum is pulled up", 2, 10, 1, 5, 50, 5, true},
        {"exactly one interval", 0, 10, 1, 0, 50, 1, true},
        {"a part of an interval gives nothing", 45, 9, 1, 0, 50, 45, false},
        {"no time at all", 45, 0, 1, 0, 50, 45, false},
        {"a clock set back gives nothing", 45, -3600, 1, 0, 50, 45, false},
        {"a full counter is restamped", 50, 30, 1, 0, 50, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case, so no stamp or count is left from the one before.
        Trials trials;
        const auto manager = trials.make(Table::of(
            {{"trialsForUpdate", c.rate}, {"minTrials", c.minTrials}, {"maxTrials", c.maxTrials}}));
        // Has to come before the clock is moved: it puts the stamp at kStart, from which the
        // elapsed time is counted.
        manager->init();
        trials.setCount(c.counter);
        trials.runs.setWallClock(kStart + c.away);
        manager->check();
        EXPECT_EQ(trials.count(), c.expected);
        EXPECT_EQ(trials.stamp(), Value(c.restamped ? kStart + c.away : kStart));
    }
}

TEST(GVTrialsManager, AClockSetBackGivesNothingUntilItHasPassedTheStampByAnInterval) {
    Trials trials;
    // The high maximum leaves room for the 361 trials reached below, which the default of 50 would
    // cut off.
    const auto manager = trials.make(Table::of({{"maxTrials", 1000}}));
    manager->init();
    trials.runs.setWallClock(kStart - 3600);
    manager->check();
    EXPECT_EQ(trials.count(), 0);
    EXPECT_EQ(trials.stamp(), Value(kStart));
    // The next refill is due at kStart + 10 and the clock shows kStart - 3600, so 3610 s remain.
    EXPECT_EQ(manager->timeToUpdate(), 3610);

    // 9 s past the stamp is still short of an interval. The stamp was not moved while the clock
    // was behind, so one more second is enough.
    trials.runs.setWallClock(kStart + 9);
    manager->check();
    EXPECT_EQ(trials.count(), 0);
    trials.runs.setWallClock(kStart + 10);
    manager->check();
    EXPECT_EQ(trials.count(), 1);

    // Forward an hour: the refills of that hour at once.
    trials.runs.setWallClock(kStart + 10 + 3600);
    // The stamp is at kStart + 10 after the last refill, so 3600 s give 360 intervals, and 1 + 360
    // = 361.
    manager->check();
    EXPECT_EQ(trials.count(), 361);
    EXPECT_EQ(trials.stamp(), Value(kStart + 3610));
}

TEST(GVTrialsManager, RefillsAccrueWhileTheGameIsNotRunning) {
    Trials trials;
    trials.leaveWith(0);

    trials.runs.start(kStart + 250);
    const auto manager = trials.make();
    // A stored record is kept: init() in a later run must not restart the clock, or the time spent
    // away would be lost.
    manager->init();
    EXPECT_EQ(manager->getLastUpdateTime(), kStart);
    manager->check();
    // 250 s at one trial per 10 s.
    EXPECT_EQ(trials.count(), 25);
}

TEST(GVTrialsManager, ACrashRightAfterCheckKeepsTheCountWithItsStamp) {
    Trials trials;
    trials.leaveWith(10);

    trials.runs.start(kStart + 35);
    // No init() here: check() works from the stored record. 35 s give 3 trials, 10 + 3 = 13, and
    // by default both files are written at once.
    trials.make()->check();
    // A crash skips the saving done at a normal exit, so what the files hold now was written by
    // check() itself.
    trials.runs.crash();
    EXPECT_EQ(trials.storedCount(), Value(13));
    EXPECT_EQ(trials.storedStamp(), Value(kStart + 35));

    // The next start does not grant the same refills again.
    trials.runs.start(kStart + 36);
    // Just 1 s has passed since the stored stamp. Had the count been saved without its stamp, this
    // check would see 36 s and add 3 again.
    trials.make()->check();
    EXPECT_EQ(trials.count(), 13);
}

TEST(GVTrialsManager, TheDoNotSaveFlagDefersTheCountAndTheStamp) {
    Trials trials;
    trials.leaveWith(10);

    // A crash loses both: the next check grants the same refills once.
    trials.runs.start(kStart + 35);
    // With the flag set, the new count and stamp exist in the running game but are not yet
    // written. They must be deferred together, as either one alone in the files would repeat or
    // lose refills.
    trials.make()->check(true);
    EXPECT_EQ(trials.count(), 13);
    trials.runs.crash();
    EXPECT_EQ(trials.storedCount(), Value(10));
    EXPECT_EQ(trials.storedStamp(), Value(kStart));

    // The exit saves both.
    trials.runs.start(kStart + 35);
    // The files still hold 10 and kStart after the crash, so the same 35 s are granted again and
    // the count is 13, not 16.
    trials.make()->check(true);
    trials.runs.stop();
    EXPECT_EQ(trials.storedCount(), Value(13));
    EXPECT_EQ(trials.storedStamp(), Value(kStart + 35));
}

TEST(GVTrialsManager, ManagersSharingAKeyShareOneClockAndEachKeepsItsBounds) {
    Trials trials;
    const auto trialsOf = trials.make();
    const auto keys = trials.make(Table::of({{"trialsCredit", "kCreditKeys"}}));
    trialsOf->init();
    keys->init();
    trials.runs.setWallClock(kStart + 20);
    // This check moves the stamp that both managers share, so the following one sees no elapsed
    // time and adds nothing to its credit. Whichever manager checks first takes the refills.
    trialsOf->check();
    keys->check();
    EXPECT_EQ(trials.count(), 2);
    EXPECT_EQ(trials.count("kCreditKeys"), 0);

    // On one credit with keys of their own, each clamps to its own bounds.
    const auto wide = trials.make(Table::of({{"key", "wide"}, {"maxTrials", 50}}));
    const auto narrow = trials.make(Table::of({{"key", "narrow"}, {"maxTrials", 20}}));
    // Both clocks start at kStart + 20, so one interval has passed for each at kStart + 30.
    wide->init();
    narrow->init();
    trials.setCount(30);
    trials.runs.setWallClock(kStart + 30);
    wide->check();
    EXPECT_EQ(trials.count(), 31);
    // Works on the count the other manager has just left: 31 + 1 = 32, which is above this
    // manager's maximum and is cut to 20.
    narrow->check();
    EXPECT_EQ(trials.count(), 20);
}

TEST(GVTrialsManager, UpdateMovesByWholeIntervalsAndDefersOnRequest) {
    Trials trials;
    const auto manager = trials.make(Table::of({{"trialsForUpdate", 3}}));
    // Applies one interval without looking at the clock and saves at once; no init() is needed.
    manager->update();
    EXPECT_EQ(trials.count(), 3);
    // 4 intervals of 3 trials make 12, so the live count is 15. The second argument defers saving,
    // and after the crash the file still holds the earlier 3.
    manager->update(4, true);
    EXPECT_EQ(trials.count(), 15);
    trials.runs.crash();
    EXPECT_EQ(trials.storedCount(), Value(3));
}

TEST(GVTrialsManager, TimeQueries) {
    // Each query is a function run on a new manager whose credit was set to counter; rate is the
    // trials per interval of 10 s.
    struct Case {
        const char* what;
        double counter;
        double rate;
        std::function<double(gv::TrialsManager&)> query;
        double expected;
    };
    // Builds a query for one target, which it captures by value so that the function stays valid
    // inside the table of cases.
    const auto to = [](double target) {
        return [target](gv::TrialsManager& m) { return m.timeToTrials(target); };
    };
    const auto toMax = [](gv::TrialsManager& m) { return m.timeToMaxTrials(); };
    const auto toFull = [](gv::TrialsManager& m) { return m.timeToFullTrials(); };
    const auto toMin = [](gv::TrialsManager& m) { return m.timeToMinTrials(); };
    // The time is the distance divided by the rate, times the interval. From 45 to 48 at rate 2
    // that is 3 / 2 * 10 = 15, not rounded up to whole refills. The target is first held within
    // the bounds, so asking for 60 at a full 50 gives 0, as does asking for -4 at 0. A rate of 0,
    // or one that leads away from the target, gives infinity.
    const Case cases[] = {
        {"already there", 45, 1, to(45), 0},
        {"a target above the maximum with the counter at it", 50, 1, to(60), 0},
        {"below the counter with a positive rate", 45, 1, to(40), kInfinity},
        {"three refills away", 45, 1, to(48), 30},
        {"at half the interval per trial", 45, 2, to(48), 15},
        {"above the counter with a drain", 10, -2, to(12), kInfinity},
        {"a drain down to a target", 10, -2, to(4), 30},
        {"a drain at the minimum", 0, -2, to(-4), 0},
        {"no rate", 10, 0, to(12), kInfinity},
        {"to the maximum", 45, 1, toMax, 50},
        {"to the maximum, by its other name", 45, 1, toFull, 50},
        {"to the minimum with a drain", 10, -1, toMin, 100},
        {"to the minimum with a refill", 10, 1, toMin, kInfinity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trials trials;
        const auto manager = trials.make(Table::of({{"trialsForUpdate", c.rate}}));
        trials.setCount(c.counter);
        EXPECT_EQ(c.query(*manager), c.expected);
    }
}

TEST(GVTrialsManager, CountdownAndAccessors) {
    Trials trials;
    const auto manager = trials.make();
    manager->init();
    trials.runs.setWallClock(kStart + 3);
    EXPECT_EQ(manager->timeToUpdate(), 7);
    trials.runs.setWallClock(kStart + 12);
    // An overdue refill shows as a negative time, 10 - 12 = -2. Asking does not grant it, so the
    // stamp is still kStart.
    EXPECT_EQ(manager->timeToUpdate(), -2);
    EXPECT_EQ(manager->getLastUpdateTime(), kStart);

    trials.setCount(50);
    EXPECT_TRUE(manager->isMaxed());
    EXPECT_EQ(manager->getCurrentTrials(), 50);
    EXPECT_EQ(manager->getMaxTrials(), 50);
    manager->setTrialsForUpdate(-1);
    manager->setUpdateTime(60);
    EXPECT_EQ(manager->getTrialsForUpdate(), -1);
    EXPECT_EQ(manager->getUpdateTime(), 60);
    // The setters write into the parameter table itself, so a caller holding that table sees the
    // new value.
    EXPECT_EQ(manager->params()->get("updateTime"), Value(60));
    // Uses the values just set: 50 trials, losing one every 60 s, last 3000 s.
    EXPECT_EQ(manager->timeToMinTrials(), 3000);
}

TEST(GVTrialsManager, AMissingOrMalformedClockWarnsAndStartsNow) {
    // stored is what lies under the key before the manager acts; nil stands for no record.
    struct Case {
        const char* what;
        Value stored;
        std::function<void(gv::TrialsManager&)> act;
        const char* warning;
    };
    const auto check = [](gv::TrialsManager& m) { m.check(); };
    const auto init = [](gv::TrialsManager& m) { m.init(); };
    const Case cases[] = {
        {"check before any init", Value(), check,
         "WARNING : GVTrialsManager : check - the refill record under "
         "'kTrialsManagerDefaultKey' is missing; the refill clock starts now."},
        {"a text in place of the record", "yesterday", init,
         "WARNING : GVTrialsManager : init - the refill record under "
         "'kTrialsManagerDefaultKey' is malformed; the refill clock starts now."},
        {"a stamp that is no number", Table::of({{"lastUpdateTime", "noon"}}), check,
         "WARNING : GVTrialsManager : check - the refill record under "
         "'kTrialsManagerDefaultKey' is malformed; the refill clock starts now."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trials trials;
        trials.settings().write(kKey, c.stored);
        const auto manager = trials.make();
        // Moved away from kStart so that the stamp checked below can come from nothing but the
        // moment of the call.
        trials.runs.setWallClock(kStart + 100);
        // Drops what was printed up to here, so the comparison sees just the output of the call
        // under test.
        trials.runs.app().clearPrinted();
        c.act(*manager);
        EXPECT_EQ(trials.runs.app().printed(), std::vector<std::string>{c.warning});
        // Without a usable stamp there is no elapsed time to count, so the 100 s give no trials.
        EXPECT_EQ(trials.count(), 0);
        // Ends the run so that the new stamp is certainly in the settings file when it is read.
        trials.runs.stop();
        EXPECT_EQ(trials.storedStamp(), Value(kStart + 100));
    }
}

TEST(GVTrialsManager, ProgrammingErrorsStopWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(Trials&)> act;
        const char* message;
    };
    // Wraps options into a step that makes a manager with them, for errors raised by newManager()
    // itself; the other cases make a valid manager first and fail in a setter.
    const auto make = [](TablePtr options) {
        return [options](Trials& trials) { trials.make(options); };
    };
    // The messages name the setter's value as argument #2 because the manager counts as the first.
    // The text "10" is rejected too: it is not converted to a number.
    const Case cases[] = {
        {"a rate that is no number", [](Trials& t) { t.make()->setTrialsForUpdate("two"); },
         "ERROR : GVTrialsManager : setTrialsForUpdate - expected type number on argument #2 "
         "got string instead"},
        {"an interval that is no number", [](Trials& t) { t.make()->setUpdateTime(Table::make()); },
         "ERROR : GVTrialsManager : setUpdateTime - expected type number on argument #2 got "
         "table instead"},
        {"an interval of 0 set later", [](Trials& t) { t.make()->setUpdateTime(0); },
         "ERROR : GVTrialsManager : setUpdateTime - updateTime must be a number of seconds above "
         "0, got 0"},
        {"a negative interval", make(Table::of({{"updateTime", -5}})),
         "ERROR : GVTrialsManager : new - updateTime must be a number of seconds above 0, got -5"},
        {"an interval that is a text", make(Table::of({{"updateTime", "10"}})),
         "ERROR : GVTrialsManager : new - params.updateTime is not a number (got string)"},
        {"a credit that GVCredits does not hold", make(Table::of({{"trialsCredit", "kGems"}})),
         "ERROR : GVTrialsManager : new - trialsCredit kGems is not a number held by GVCredits "
         "(give it a default in configGVCredits)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trials trials;
        // Compares the whole message, so a change in its wording or in the reported value fails
        // here.
        EXPECT_THAT([&] { c.act(trials); }, ThrowsMessage<gv::AssertionError>(StrEq(c.message)));
    }
}

TEST(GVTrialsManager, WithoutATrialsCreditNewStopsNamingIt) {
    // Builds its own runs instead of using the helper, because the global has to be removed before
    // the module loads and takes its default.
    DeviceRuns runs([](testing_support::TestApp& app) {
        configureTrials(app);
        gv::setGlobal("kCreditTrial", Value());
    });
    runs.start();
    const auto module = platform::requireAs<gv::GVTrialsManager>("gvkit.GVTrialsManager");
    EXPECT_THAT([&] { module->newManager(); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVTrialsManager : new - trialsCredit is absent: pass one or "
                          "define the global kCreditTrial")));
}
