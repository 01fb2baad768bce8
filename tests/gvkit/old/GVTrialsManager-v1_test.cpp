/*
 * Checks the first version of the trials counter: how the resolver reaches it, what init fills in,
 * how elapsed time turns into trials, and what survives a crash. The count is kept by the credits
 * module and the time of the last update by the settings file, so tests set the count and the wall
 * clock, call the module, and read both stores back. init stamps the current time, so the clock is
 * moved only after it.
 */
#include "gvkit/old/GVTrialsManager-v1.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTrialsManager.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/DeviceRuns.hpp"

using gv::GVTrialsManagerV1;
using gv::Table;
using gv::Value;
using testing_support::DeviceRuns;

namespace {

constexpr std::int64_t kStart = DeviceRuns::kFirstStart;

// Every run of a game that asks the resolver for the first version of the trials counter.
void configureOldTrials(testing_support::TestApp&) {
    // The credit and both configurations are in place before any module is asked for, so the
    // modules find them when they load.
    gv::setGlobal("kCreditTrial", "kCreditTrial");
    gv::setGlobal("configGVCredits", Table::of({{"kCreditTrial", 0}}));
    gv::setGlobal("configGVSettingsFile", Table::make());
    platform::require("gvkit.GVRequire");
}

class OldTrials {
public:
    OldTrials() { runs.start(kStart); }
    // Looks the module up at each call, so after a restart it gives the module of the current run;
    // a pointer kept from before would belong to the old one.
    std::shared_ptr<GVTrialsManagerV1> module() {
        return platform::requireAs<GVTrialsManagerV1>("gvkit.GVTrialsManager-v1");
    }
    gv::GVCredits& credits() { return *platform::requireAs<gv::GVCredits>("gvkit.GVCredits"); }
    double count() { return credits().getCredits("kCreditTrial").asNumber(); }
    void setCount(double value) { credits().setCredits("kCreditTrial", value); }
    // The time of the last update as stored, or nil when the settings hold no record under the
    // module's key.
    Value stamp() {
        const auto settings = platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
        const auto record = settings->read(GVTrialsManagerV1::kKey).toTable();
        return record ? record->get("lastUpdateTime") : Value();
    }

    DeviceRuns runs{configureOldTrials};
};

}  // namespace

TEST(GVTrialsManagerV1, TheResolverServesItForVersionOne) {
    {
        // The inner scope ends this world before the next one is built, so the pinned version
        // below can't affect the unpinned lookup.
        OldTrials trials;
        ASSERT_NE(trials.module(), nullptr);
        EXPECT_NE(platform::requireAs<gv::GVTrialsManager>("gvkit.GVTrialsManager"), nullptr);
    }
    // A version pinned by the configuration.
    OldTrials trials;
    gv::setGlobal("GVRequireConfig", Table::of({{"GVTrialsManager", "v1"}}));
    // Both names must give the same instance, not just the same type, or there would be two
    // modules working on one counter.
    EXPECT_EQ(platform::requireAs<GVTrialsManagerV1>("gvkit.GVTrialsManager"), trials.module());
}

TEST(GVTrialsManagerV1, OneCounterInTheModuleUnderAFixedKey) {
    OldTrials trials;
    const auto module = trials.module();
    const auto options = Table::of({{"trialsForUpdate", 2}});
    module->init(options);
    // init keeps the caller's own table and writes the defaults into it, which is why they can be
    // read from options.
    EXPECT_EQ(module->params(), options);
    EXPECT_EQ(options->get("maxTrials"), Value(50));
    EXPECT_EQ(options->get("updateTime"), Value(10));
    EXPECT_FALSE(options->has("minTrials"));
    EXPECT_FALSE(options->has("key"));
    EXPECT_EQ(trials.stamp(), Value(kStart));

    trials.setCount(40);
    // 10 trials are missing and come 2 at a time, so 5 intervals of 10 seconds remain.
    EXPECT_EQ(module->timeToFullTrials(), 50);
    trials.runs.setWallClock(kStart + 4);
    EXPECT_EQ(module->timeToUpdate(), 6);
    // update adds its 2 trials at once, although only 4 of the 10 seconds have passed.
    module->update();
    EXPECT_EQ(trials.count(), 42);
    EXPECT_FALSE(module->isMaxed());
}

TEST(GVTrialsManagerV1, CheckRefillsUpwardsOnly) {
    struct Case {
        const char* what;
        double counter;
        std::int64_t away;
        double expected;
    };
    // The defaults are one trial each 10 seconds and at most 50. So 35 seconds give 3 whole
    // intervals, and 49 plus 10 stops at 50.
    const Case cases[] = {
        {"three intervals", 10, 35, 13},
        {"up to the maximum", 49, 100, 50},
        {"trials granted elsewhere stay", 55, 100, 55},
        {"no lower bound", -5, 10, -4},
        {"part of an interval", 10, 9, 10},
        {"a clock set back", 10, -600, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OldTrials trials;
        trials.module()->init();
        trials.setCount(c.counter);
        trials.runs.setWallClock(kStart + c.away);
        trials.module()->check();
        EXPECT_EQ(trials.count(), c.expected);
    }
}

TEST(GVTrialsManagerV1, AYearAwayAtOneSecondIsOneChange) {
    OldTrials trials;
    const auto module = trials.module();
    // The maximum is raised well above the 31,536,000 seconds of a year, so the cap can't hide a
    // wrong sum.
    module->init(Table::of({{"updateTime", 1}, {"maxTrials", 1e9}}));
    constexpr std::int64_t kYear = 365 * 86400;
    trials.runs.setWallClock(kStart + kYear);
    module->check();
    EXPECT_EQ(trials.count(), kYear);
    EXPECT_EQ(trials.stamp(), Value(kStart + kYear));
    // Both reached the disk.
    trials.runs.crash();
    // The new run begins at the stored time, so no interval has passed and init has nothing to
    // add: the values must come from storage.
    trials.runs.start(kStart + kYear);
    trials.module()->init();
    EXPECT_EQ(trials.count(), kYear);
    EXPECT_EQ(trials.stamp(), Value(kStart + kYear));
}
