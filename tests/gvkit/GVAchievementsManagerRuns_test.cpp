// The achievements' progress across runs of the application on one device, crashes included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVAchievementsManager.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "support/DeviceRuns.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using Manager = gv::GVAchievementsManager;
using testing::ElementsAre;

namespace {

// Runs with the achievements engine; `configuration` makes each run's configuration afresh (a
// run starts with empty globals) and `beforeLoad` may touch the documents before the engine
// reads them.
class Device {
public:
    // Documents are prepared first, then the configuration is set, and only then is the engine
    // loaded, as loading reads both. The lambda captures `this`, so a Device must stay where it
    // was built.
    explicit Device(std::function<TablePtr()> configuration)
        : configuration_(std::move(configuration)), runs_([this](testing_support::TestApp& app) {
              if (beforeLoad) beforeLoad(app);
              gv::setGlobal("configGVAchievementsManager", configuration_());
              manager();
          }) {}

    testing_support::TestApp& start() { return runs_.start(); }
    void stop() { runs_.stop(); }
    void crash() { runs_.crash(); }
    testing_support::TestApp& app() { return runs_.app(); }
    // Asks the module loader on each call instead of keeping a pointer, because each start loads
    // an engine of its own and a kept one would belong to an earlier run.
    std::shared_ptr<Manager> manager() {
        return platform::requireAs<Manager>("gvkit.GVAchievementsManager");
    }
    void post(const std::string& name, double value) { manager()->postEvent(name, value); }
    TablePtr record(const std::string& key) { return manager()->progress()->table(key); }
    // Reads the engine's record in memory, not the file, so after a start it shows what the load
    // made of the stored progress.
    Value accumulated(const std::string& key, const char* condition) {
        return record(key)->table("conditions")->table(condition)->get("accumulatedValue");
    }
    // Asking for the current achievements builds the buffer if there is none yet, which also opens
    // what it takes in. Numeric ids come out as text, 2 as "2".
    std::vector<std::string> buffered() {
        std::vector<std::string> ids;
        for (const auto& a : manager()->getCurrentAchievements().buffer) {
            ids.push_back(a->get("id").describe());
        }
        return ids;
    }
    std::optional<std::string> document() const { return runs_.document(Manager::kFileName); }

    // Consulted at every start until it is cleared; when empty, the documents stay as the last run
    // left them.
    std::function<void(testing_support::TestApp&)> beforeLoad;

private:
    std::function<TablePtr()> configuration_;
    testing_support::DeviceRuns runs_;
};

// Values add up under the default test, which is met once the sum reaches `value`; `persists`
// decides whether the sum outlives a start.
TablePtr condition(double value, bool persists = false) {
    return Table::of({{"value", value}, {"cumulative", true}, {"persists", persists}});
}

// "hoard" needs 10 of both "kept" and "lost", which no test here reaches, so it stays open; a
// single "win" event completes the other.
TablePtr twoAchievements() {
    return Table::of(
        {{"achievementsBufferSize", 5},
         {"achievements",
          Table::list({
              Table::of({{"id", "hoard"},
                         {"conditions",
                          Table::of({{"kept", condition(10, true)}, {"lost", condition(10)}})}}),
              Table::of({{"id", "win"}, {"conditions", Table::of({{"win", condition(1)}})}}),
          })}});
}

}  // namespace

// Four runs follow one total: "kept" is 2 after the first crash, still 2 after the second, and 2 +
// 3 = 5 after an orderly stop.
TEST(GVAchievementsManagerRuns, WhatWasSavedSurvivesACrashAndProgressThatDoesNotPersistIsCleaned) {
    Device device(twoAchievements);
    device.start();
    device.post("kept", 2);
    // Persisting progress is written by the end of the frame, so this step is what puts the 2 into
    // the file.
    device.app().stepFrame();
    // Not yet saved when the crash comes.
    device.post("kept", 1);
    device.crash();

    device.start();
    EXPECT_TRUE(device.record("hoard")->truthy("open"));
    EXPECT_EQ(device.accumulated("hoard", "kept"), Value(2));
    // "lost" asks for no save of its own. The completion of "win" writes the whole document at
    // once, without a frame, and so the 4 reaches the file before the crash.
    device.post("lost", 4);
    device.post("win", 1);
    device.crash();

    device.start();
    EXPECT_TRUE(device.record("win")->truthy("completed"));
    EXPECT_EQ(device.buffered(), std::vector<std::string>{"hoard"});
    // The completion's save carried "lost" along; the start cleaned it.
    EXPECT_EQ(device.accumulated("hoard", "lost"), Value(0));
    EXPECT_EQ(device.accumulated("hoard", "kept"), Value(2));
    device.post("lost", 3);
    device.post("kept", 3);
    // No frame was stepped after the last posts, so the stop itself has to bring the pending 3 of
    // "kept" into the file.
    device.stop();

    device.start();
    EXPECT_EQ(device.accumulated("hoard", "lost"), Value(0));
    EXPECT_EQ(device.accumulated("hoard", "kept"), Value(5));
}

// JSON keys are text while ids may be numbers or absent. The first two achievements take their
// positions 1 and 2 as ids, and each must find its own record again after a restart.
TEST(GVAchievementsManagerRuns, NumericAndTextIdsReadBackToTheSameAchievements) {
    const auto configuration = [] {
        const auto once = [] { return Table::of({{"go", condition(1)}}); };
        return Table::of({{"achievementsBufferSize", 10},
                          {"achievements", Table::list({
                                               Table::of({{"conditions", once()}}),
                                               Table::of({{"conditions", once()}}),
                                               Table::of({{"id", 10}, {"conditions", once()}}),
                                               Table::of({{"id", "x"}, {"conditions", once()}}),
                                           })}});
    };
    Device device(configuration);
    device.start();
    const auto manager = device.manager();
    // Positions count from 0, so these are the achievements with the ids 1 and 10.
    for (const std::size_t position : {0u, 2u}) {
        manager->forceCompleteAchievement(manager->achievements()[position]);
    }
    device.stop();
    const auto stored = gv::json::decode(device.document().value_or(""));
    ASSERT_TRUE(stored && stored->isTable());
    // The order is checked too: "2" stands before "10", which sorting the keys as text would
    // reverse.
    EXPECT_THAT(stored->asTable()->keys(), ElementsAre("1", "2", "10", "x"));

    device.start();
    EXPECT_EQ(device.buffered(), (std::vector<std::string>{"2", "x"}));
    EXPECT_TRUE(device.record("10")->truthy("completed"));
    EXPECT_TRUE(device.record("1")->truthy("completed"));
    EXPECT_FALSE(device.app().printedContaining("does not match its configuration"));
}

// The good progress of 4 is saved first, so that the 0 read later shows a fresh beginning and not
// a value recovered from the damaged text.
TEST(GVAchievementsManagerRuns, AProgressFileThatHoldsNoRecordIsKeptAside) {
    Device device(twoAchievements);
    device.start();
    device.post("kept", 4);
    device.stop();

    // Cut off in the middle of `true`, so decoding fails as a whole and no part of the record can
    // be used.
    const std::string damaged = "{\"hoard\": {\"completed\": tru";
    device.beforeLoad = [&](testing_support::TestApp& app) {
        platform::Files::writeText(app.documentsDirectory() / Manager::kFileName, damaged);
    };
    auto& app = device.start();
    EXPECT_EQ(platform::Files::readText(app.documentsDirectory() /
                                        (std::string(Manager::kFileName) + ".corrupt")),
              damaged);
    EXPECT_TRUE(
        app.printedContaining("GVAchievementsManagerFile.json does not hold a JSON record"));
    EXPECT_EQ(device.accumulated("hoard", "kept"), Value(0));
    // Without this the next start would write the damaged text again, and the last checks would
    // not see what this run saved.
    device.beforeLoad = {};
    device.stop();

    // The new progress was saved beside the kept file.
    device.start();
    EXPECT_EQ(device.accumulated("hoard", "kept"), Value(0));
    EXPECT_FALSE(device.app().printedContaining("does not hold a JSON record"));
}
