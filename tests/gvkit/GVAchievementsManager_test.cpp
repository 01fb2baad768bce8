/*
 * Drives the achievements engine through its public calls and checks what comes out: records in
 * memory, the saved document, announcements, analytics names and printed warnings. Most tests
 * build a configuration from small table helpers, hand it to an Engine, post named values and
 * compare. The configuration must be in the globals before the manager is first asked for, since
 * that call loads the engine and reads it. The engine writes ids and states into the
 * configuration's own tables, so a table that has served one start isn't fresh for another.
 * Positions in C++ vectors count from 0, but tables, stages and default ids count from 1.
 */
#include "gvkit/GVAchievementsManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/Analytics.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using Manager = gv::GVAchievementsManager;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// The defaults describe a plain condition, so a test names just the flags it is about. A null
// `evalFunc` selects the engine's default test, which is met at the target or above.
struct Rule {
    const char* evalFunc = nullptr;
    bool cumulative = false;
    bool persists = false;
};

// Leaves out the keys that were not asked for instead of storing false or nil, so the engine's
// handling of absent keys is exercised as well.
TablePtr condition(double value, Rule rule = {}) {
    auto made = Table::of({{"value", value}});
    if (rule.evalFunc) made->set("evalFunc", rule.evalFunc);
    if (rule.cumulative) made->set("cumulative", true);
    if (rule.persists) made->set("persists", true);
    return made;
}

// An achievement of `conditions` and `stages` (either may be nil).
TablePtr achievement(const Value& id, TablePtr conditions, TablePtr stages = nullptr,
                     double level = 0) {
    // With a nil id the engine uses the achievement's position in the configuration, counted from
    // 1, as its id.
    auto made = Table::of({{"id", id}, {"level", level}});
    if (conditions) made->set("conditions", conditions);
    if (stages) made->set("sequentialConditions", stages);
    return made;
}

// One start of the application with the achievements engine, recording its events.
struct Engine {
    testing_support::TestApp app;
    // Holds the announced tables themselves in the order heard, nested announcements included.
    std::vector<TablePtr> events;
    // Captures `this`, so an Engine must not be copied or moved once it is built.
    gv::FunctionPtr recorder = gv::makeProcedure(
        [this](const gv::Args& args) { events.push_back(gv::arg(args, 0).asTable()); });

    // Prepares everything the load will read but does not load the engine: the stored document
    // comes first, and `GVStore` is in place before the analytics module is required. The listener
    // is added before the first call of manager(), so nothing announced from then on is missed. A
    // null `config` leaves the global unset.
    explicit Engine(const TablePtr& config, const std::optional<std::string>& file = std::nullopt) {
        if (file) platform::Files::writeText(path(), *file);
        gv::setGlobal("GVStore", Table::of({{"google", true}}));
        platform::require("gvkit.GVAnalytics");
        if (config) gv::setGlobal("configGVAchievementsManager", config);
        app.runtime().events().addEventListener(Manager::kEventName, recorder);
    }
    // The first call loads the engine and the later ones return the same instance. A test that
    // needs the load to have happened must therefore call this before looking at the file or the
    // output.
    std::shared_ptr<Manager> manager() {
        return platform::requireAs<Manager>("gvkit.GVAchievementsManager");
    }
    void post(const std::string& name, double value) { manager()->postEvent(name, value); }
    std::filesystem::path path() const { return app.documentsDirectory() / Manager::kFileName; }
    // The progress document as the file holds it now.
    TablePtr file() const {
        // Reads the disk on every call, so a test can tell saved progress from progress that is
        // still only in memory. A missing file or text that does not decode gives null.
        const auto text = platform::Files::readText(path());
        const auto decoded = text ? gv::json::decode(*text) : std::nullopt;
        return decoded ? decoded->toTable() : nullptr;
    }
    // The ids listed by each "completed" event, one text per event.
    std::vector<std::string> completions() const {
        std::vector<std::string> out;
        for (const auto& event : events) {
            // Level advances are announced under the same event name with another phase and are
            // left out here.
            if (event->get("phase") != Value("completed")) continue;
            std::string ids;
            const auto list = event->table("achievements");
            for (std::size_t i = 1; i <= list->length(); ++i) {
                // Joining with a blank keeps the grouping visible: one announcement of two
                // achievements gives "a c", while two announcements give "a" and "c" as separate
                // texts.
                ids += (ids.empty() ? "" : " ") + list->table(i)->get("id").describe();
            }
            out.push_back(ids);
        }
        return out;
    }
    std::vector<std::string> analytics() {
        std::vector<std::string> names;
        for (const auto& event : app.analytics().events()) names.push_back(event.name);
        return names;
    }
    // Records are keyed by the id as text, so the number 1 and the text "1" lead to the same
    // record. The table returned is the live one and changes with later events.
    TablePtr progressOf(const Value& id) { return manager()->progress()->table(id.describe()); }
    TablePtr entry(const Value& id, const char* name) {
        return progressOf(id)->table("conditions")->table(name);
    }
    // `stage` counts from 1, as the stored list does.
    TablePtr stageEntry(const Value& id, std::size_t stage, const char* name) {
        return progressOf(id)->table("sequentialConditions")->table(stage)->table(name);
    }
    // `position` counts from 0 in configuration order, and at() throws when it is out of range.
    double percent(std::size_t position) {
        return manager()->getAchievementCompletePercent(manager()->achievements().at(position));
    }
};

// The configuration as a list with a buffer size.
TablePtr listOf(std::initializer_list<Value> achievements, std::optional<double> bufferSize = 10) {
    // The achievements are the numbered entries and the buffer size is a named key of the same
    // table. Passing no size leaves the key out, which the engine treats differently from a size
    // of 0.
    auto config = Table::list(achievements);
    if (bufferSize) config->set("achievementsBufferSize", *bufferSize);
    return config;
}

std::vector<std::string> idsOf(const std::vector<TablePtr>& achievements) {
    std::vector<std::string> ids;
    for (const auto& a : achievements) ids.push_back(a->get("id").describe());
    return ids;
}

}  // namespace

// Each evaluator gets one value that meets it and one that does not, mostly right at the target,
// where the strict and the inclusive forms differ.
TEST(GVAchievementsManager, EveryEvaluatorPassesAndFailsAsItsNameSays) {
    struct Case {
        const char* evalFunc;
        double observed;
        bool met;
    };
    // Each against the target 5.
    const Case cases[] = {
        {"evalEqual", 5, true},
        {"evalEqual", 6, false},
        {"evalNotEqual", 6, true},
        {"evalNotEqual", 5, false},
        {"evalGreater", 6, true},
        {"evalGreater", 5, false},
        {"evalGreaterOrEqual", 5, true},
        {"evalGreaterOrEqual", 4, false},
        {"evalLower", 4, true},
        {"evalLower", 5, false},
        {"evalLowerOrEqual", 5, true},
        {"evalLowerOrEqual", 6, false},
        {nullptr, 5, true},
        {nullptr, 4.5, false},
    };
    // The buffer has room for all cases at once; an achievement left outside it would hear no
    // event and look like a failed test.
    auto config = listOf({}, 100);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Every case listens to an event name of its own, so one post can reach just one
        // achievement.
        config->append(achievement(
            static_cast<double>(i + 1),
            Table::of({{"case" + std::to_string(i), condition(5, {cases[i].evalFunc})}})));
    }
    Engine engine(config);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        engine.post("case" + std::to_string(i), cases[i].observed);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].evalFunc ? cases[i].evalFunc : "default") + " " +
                     gv::formatNumber(cases[i].observed));
        // The results are read after all the posts, so a case also fails if an event meant for
        // another one disturbed it.
        EXPECT_EQ(engine.progressOf(static_cast<double>(i + 1))->truthy("completed"), cases[i].met);
    }
}

// Both achievements receive the same first values, which makes the difference visible: the sum
// moves towards 10 while the plain condition compares each value alone.
TEST(GVAchievementsManager, ACumulativeConditionSumsItsEventsAndAPlainOneReadsZeroUntilMet) {
    Engine engine(listOf({
        achievement("gold", Table::of({{"coins", condition(10, {.cumulative = true})}})),
        achievement("score", Table::of({{"points", condition(10)}})),
    }));
    // The coins add up to 4 and then 7 of 10, giving 40 and 70 percent. The points are 4 and then
    // 3, each below 10, so their percentage stays at 0.
    const std::pair<double, double> steps[] = {{4, 40}, {3, 70}};
    for (const auto& [value, percent] : steps) {
        engine.post("coins", value);
        engine.post("points", value);
        EXPECT_DOUBLE_EQ(engine.percent(0), percent);
        EXPECT_DOUBLE_EQ(engine.percent(1), 0);
    }
    EXPECT_TRUE(engine.completions().empty());
    // 7 + 3 reaches the target of 10 exactly, which is enough under the default test.
    engine.post("coins", 3);
    EXPECT_THAT(engine.completions(), ElementsAre("gold"));
    EXPECT_DOUBLE_EQ(engine.percent(0), 100);
    engine.post("points", 10);
    EXPECT_THAT(engine.completions(), ElementsAre("gold", "score"));
}

// A met plain condition can be lost again, so the achievement completes only when all its
// conditions hold at the same moment.
TEST(GVAchievementsManager, APlainConditionIsEvaluatedAnewOnEveryEvent) {
    Engine engine(listOf(
        {achievement("combo", Table::of({{"streak", condition(5)}, {"boss", condition(1)}}))}));
    engine.post("streak", 6);
    EXPECT_TRUE(engine.entry("combo", "streak")->truthy("completed"));
    // 2 is below the target of 5 and takes back the completion that the 6 had given.
    engine.post("streak", 2);
    EXPECT_FALSE(engine.entry("combo", "streak")->truthy("completed"));
    engine.post("boss", 1);
    EXPECT_TRUE(engine.completions().empty());
    // "boss" has heard nothing since it was met and still holds, so meeting "streak" again
    // completes the achievement.
    engine.post("streak", 5);
    EXPECT_THAT(engine.completions(), ElementsAre("combo"));
}

TEST(GVAchievementsManager, AStageCountsOnlyOnceTheStagesBeforeItAreComplete) {
    // Stage 1: reach the door (a plain test that can fail again). Stage 2: three keys (start
    // again while the door is lost) and two gems (kept).
    auto stages = Table::list({
        Table::of({{"door", condition(1)}}),
        Table::of({{"key", condition(3, {.cumulative = true})},
                   {"gem", condition(2, {.cumulative = true, .persists = true})}}),
    });
    Engine engine(listOf({achievement("quest", nullptr, stages)}));
    const auto key = [&] { return engine.stageEntry("quest", 2, "key"); };
    const auto gem = [&] { return engine.stageEntry("quest", 2, "gem"); };

    // Stage 2 isn't open yet, so these keys are dropped and not held back: the next post of 2
    // gives a sum of 2, not 4.
    engine.post("key", 2);
    EXPECT_EQ(key()->get("accumulatedValue"), Value(0));
    engine.post("door", 1);
    engine.post("key", 2);
    engine.post("gem", 1);
    EXPECT_EQ(key()->get("accumulatedValue"), Value(2));
    EXPECT_EQ(gem()->get("accumulatedValue"), Value(1));

    // Losing the door clears stage 2's progress that does not persist.
    engine.post("door", 0);
    EXPECT_EQ(key()->get("accumulatedValue"), Value(0));
    EXPECT_EQ(gem()->get("accumulatedValue"), Value(1));
    // With the door lost, stage 2 takes no events even for a condition that persists, so the gem
    // sum stays at 1.
    engine.post("gem", 1);
    EXPECT_EQ(gem()->get("accumulatedValue"), Value(1));

    engine.post("door", 1);
    // The keys begin again at 0 and need all 3, while the gems only need 1 more on top of the 1
    // that was kept.
    engine.post("key", 3);
    engine.post("gem", 1);
    EXPECT_THAT(engine.completions(), ElementsAre("quest"));
}

// Both stages listen to the same event, so a single post has to finish the first and then be
// counted by the second.
TEST(GVAchievementsManager, TheEventThatCompletesAStageCountsForTheNextOneAtOnce) {
    auto stages = Table::list({
        Table::of({{"jump", condition(1)}}),
        Table::of({{"jump", condition(3, {.cumulative = true})}}),
    });
    Engine engine(listOf({achievement("hops", nullptr, stages)}));
    engine.post("jump", 1);
    EXPECT_EQ(engine.stageEntry("hops", 2, "jump")->get("accumulatedValue"), Value(1));
    // Stage 1 is at 100 percent and stage 2 at 1 of 3, about 33.3. Their average is about 66.7,
    // written here as two halves.
    EXPECT_DOUBLE_EQ(engine.percent(0), 50.0 + 100.0 / 3 / 2);

    // After a reset the first event counts for the stage at once again.
    engine.manager()->reset();
    engine.post("jump", 1);
    EXPECT_EQ(engine.stageEntry("hops", 2, "jump")->get("accumulatedValue"), Value(1));
    // Stage 2 already holds 1, and 1 + 2 reaches its target of 3.
    engine.post("jump", 2);
    EXPECT_THAT(engine.completions(), ElementsAre("hops"));
}

TEST(GVAchievementsManager, OneEventCompletingTwoAchievementsAnnouncesBothOnce) {
    Engine engine(listOf({
        achievement("a", Table::of({{"win", condition(1)}})),
        achievement("b", Table::of({{"lose", condition(1)}})),
        achievement("c", Table::of({{"win", condition(1)}})),
    }));
    engine.post("win", 1);
    // Completions caused by one post are collected into a single announcement, listed in
    // configuration order; "b" listens to another event and is absent.
    ASSERT_EQ(engine.events.size(), 1u);
    EXPECT_THAT(engine.completions(), ElementsAre("a c"));
    EXPECT_EQ(engine.events[0]->get("name"), Value("achievements"));
    EXPECT_EQ(engine.events[0]->get("showBanner"), Value(true));
    // Completed achievements hear nothing more.
    engine.post("win", 1);
    EXPECT_EQ(engine.events.size(), 1u);

    // The flag goes into announcements made after the change; the one recorded earlier keeps its
    // true.
    engine.manager()->setShowBanner(false);
    engine.post("lose", 1);
    EXPECT_EQ(engine.events.at(1)->get("showBanner"), Value(false));
}

// The buffer decides who hears events at all, so the case table fixes both its contents and the
// effect of a following post.
TEST(GVAchievementsManager, TheBufferTakesTheFirstNotYetCompletedOfTheLevelUpToItsSize) {
    struct Case {
        std::optional<double> size;
        std::vector<std::string> buffered;
    };
    // An absent size buffers nothing, but a size of 0 still takes one achievement. A size larger
    // than the number of candidates takes them all.
    const Case cases[] = {
        {std::nullopt, {}}, {0, {"2"}}, {1, {"2"}}, {2, {"2", "4"}}, {10, {"2", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size ? gv::formatNumber(*c.size) : "absent");
        auto once = [] { return Table::of({{"go", condition(1)}}); };
        // Achievement 1 is completed already, 3 belongs to level 1.
        auto config =
            listOf({achievement(Value(), once()), achievement(Value(), once()),
                    achievement(Value(), once(), nullptr, 1), achievement(Value(), once())},
                   c.size);
        Engine engine(config);
        const auto manager = engine.manager();
        // Completed before the buffer is first asked for, so achievement 1 is passed over and 2
        // becomes the first candidate.
        manager->forceCompleteAchievement(manager->achievements()[0]);
        EXPECT_EQ(idsOf(manager->getCurrentAchievements().buffer), c.buffered);
        engine.post("go", 1);
        // The forced completion is always one announcement. The post adds one more when something
        // is buffered, even if it completes both 2 and 4, and none when the buffer is empty.
        EXPECT_EQ(engine.completions().size(), c.buffered.empty() ? 1u : 2u);
    }
}

// "hit" occurs in the first achievement's plain conditions and in both of its stages, yet the
// index must list that achievement once, or a single event would be handled several times.
TEST(GVAchievementsManager, BufferedAchievementsCarryTheirProgressAndAreIndexedOncePerName) {
    auto stages = Table::list({Table::of({{"hit", condition(1)}}),
                               Table::of({{"hit", condition(2)}, {"miss", condition(0)}})});
    auto first = achievement(Value(), Table::of({{"hit", condition(9)}}), stages);
    // This name is added to the analytics events of the achievement; the second one has none and
    // sends the bare event names.
    first->set("achievementID", "sharpshooter");
    auto second = achievement(Value(), Table::of({{"miss", condition(1)}}));
    Engine engine(listOf({first, second}));
    const auto current = engine.manager()->getCurrentAchievements();

    EXPECT_EQ(first->get("id"), Value(1));
    EXPECT_EQ(second->get("id"), Value(2));
    EXPECT_EQ(idsOf(current.buffer), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(idsOf(current.index.at("hit")), std::vector<std::string>{"1"});
    // The index covers stages that are not open yet: "miss" occurs only in the first achievement's
    // second stage.
    EXPECT_EQ(idsOf(current.index.at("miss")), (std::vector<std::string>{"1", "2"}));
    // Compares table pointers: the achievement carries the engine's own record and not a copy, so
    // its progress is visible from the configuration.
    EXPECT_EQ(first->table("savedInfo"), engine.progressOf(1));
    EXPECT_EQ(first->get("open"), Value(true));
    EXPECT_EQ(first->get("completed"), Value(false));
    EXPECT_THAT(engine.analytics(), ElementsAre("objectiveOpen-sharpshooter", "objectiveOpen"));

    // A completed achievement stays buffered until the buffer is built again.
    engine.post("miss", 1);
    EXPECT_EQ(second->get("completed"), Value(true));
    EXPECT_EQ(idsOf(engine.manager()->getCurrentCompletedAchievements()),
              std::vector<std::string>{"2"});
    EXPECT_EQ(engine.manager()->getCurrentAchievements().buffer.size(), 2u);
    // Passing true builds the buffer again, which drops the completed achievement.
    EXPECT_EQ(engine.manager()->getCurrentAchievements(true).buffer.size(), 1u);
    // The rebuild sends no second opening for the achievement that stays, since it was open
    // already.
    EXPECT_THAT(engine.analytics(),
                ElementsAre("objectiveOpen-sharpshooter", "objectiveOpen", "objectiveComplete"));
}

// "next" sits on level 1, so it does not hold back level 0, where the two counted achievements
// are.
TEST(GVAchievementsManager, TheLevelAdvancesOnlyWhenEveryAchievementOfItIsCompleted) {
    struct Case {
        const char* what;
        double level;
        std::size_t completedOfTwo;
        double after;
    };
    // Having nothing to complete is not the same as having completed everything: level 5 has no
    // achievements and stays where it is.
    const Case cases[] = {
        {"a level without achievements", 5, 2, 5},
        {"one of two completed", 0, 1, 0},
        {"both completed", 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine(listOf({achievement("a", Table::of({{"go", condition(1)}})),
                              achievement("b", Table::of({{"go", condition(1)}})),
                              achievement("next", Table::of({{"go", condition(1)}}), nullptr, 1)},
                             1));
        const auto manager = engine.manager();
        manager->setCurrentLevel(c.level);
        for (std::size_t i = 0; i < c.completedOfTwo; ++i) {
            // Forcing does not depend on the buffer, which has room for only one achievement here.
            manager->forceCompleteAchievement(manager->achievements()[i]);
        }
        // The forced completions were announced too; clearing leaves only what updateLevel()
        // announces.
        engine.events.clear();
        manager->updateLevel();
        EXPECT_EQ(manager->getCurrentLevel(), c.after);
        int levelups = 0;
        for (const auto& event : engine.events) levelups += event->get("phase") == Value("levelup");
        // An advance is announced exactly once and a level that stays is not announced.
        EXPECT_EQ(levelups, c.after != c.level ? 1 : 0);
    }
}

// Raising the level and refilling the buffer are separate steps: until the refill, events still go
// to the achievements of the old level.
TEST(GVAchievementsManager, TheLevelLivesInTheSettingsAndAnAdvanceKeepsTheBuffer) {
    Engine engine(listOf({achievement("a", Table::of({{"go", condition(1)}})),
                          achievement("next", Table::of({{"go", condition(1)}}), nullptr, 1)}));
    const auto manager = engine.manager();
    const auto settings = platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    EXPECT_EQ(gv::globals()->get("kCurrentLevelKey"), Value(Manager::kCurrentLevelKey));
    EXPECT_EQ(settings->read(Manager::kCurrentLevelKey), Value(0));
    // Giving no level leaves the stored 0 in place.
    manager->setCurrentLevel(std::nullopt);
    EXPECT_EQ(settings->read(Manager::kCurrentLevelKey), Value(0));

    engine.post("go", 1);
    manager->updateLevel();
    EXPECT_EQ(settings->read(Manager::kCurrentLevelKey), Value(1));
    EXPECT_EQ(idsOf(manager->getCurrentAchievements().buffer), std::vector<std::string>{"a"});
    // Reaches nobody new: "a" is completed, and "next" isn't buffered although its level is
    // already current.
    engine.post("go", 1);
    EXPECT_EQ(engine.completions().size(), 1u);
    // Takes in the achievements of level 1, so the next "go" event reaches "next".
    manager->updateCurrentAchievements();
    engine.post("go", 1);
    EXPECT_THAT(engine.completions(), ElementsAre("a", "next"));

    // Returns both the stored level and the records to their beginning.
    manager->reset();
    EXPECT_EQ(settings->read(Manager::kCurrentLevelKey), Value(0));
    EXPECT_FALSE(engine.progressOf("a")->truthy("completed"));
}

// These calculations are static and take a condition and its progress directly, so no application
// is started.
TEST(GVAchievementsManager, PercentagesOfConditionsMapsStagesAndAchievements) {
    // The sum is 0 on purpose: the flag alone has to give 100 percent.
    const auto done = Table::of({{"completed", true}, {"accumulatedValue", 0}});
    const auto part = [](double accumulated) {
        return Table::of({{"completed", false}, {"accumulatedValue", accumulated}});
    };
    struct Case {
        const char* what;
        double got;
        double expected;
    };
    // 15 of 10 gives 150 because nothing is capped at this level, and a target of 0 gives 0
    // instead of a division by zero. A condition without progress still counts in the average, so
    // 100 and 0 give 50. Two stages at 100 and 50 give 75.
    const Case cases[] = {
        {"a completed condition", Manager::getConditionCompletePercent(condition(10), done), 100},
        {"accumulated, not capped", Manager::getConditionCompletePercent(condition(10), part(15)),
         150},
        {"a target of 0", Manager::getConditionCompletePercent(condition(0), part(5)), 0},
        {"no progress", Manager::getConditionCompletePercent(condition(4), nullptr), 0},
        {"an empty map", Manager::getConditionsCompletePercent(Table::make(), Table::make()), 0},
        {"a map of one",
         Manager::getConditionsCompletePercent(Table::of({{"a", condition(4)}}),
                                               Table::of({{"a", part(1)}})),
         25},
        {"a map of two, one without progress",
         Manager::getConditionsCompletePercent(
             Table::of({{"a", condition(4)}, {"b", condition(2)}}), Table::of({{"a", done}})),
         50},
        {"two stages",
         Manager::getSequentialConditionsCompletePercent(
             Table::list({Table::of({{"a", condition(4)}}), Table::of({{"b", condition(4)}})}),
             Table::list({Table::of({{"a", done}}), Table::of({{"b", part(2)}})})),
         75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got, c.expected);
    }
}

// The plain conditions and the stages weigh half each, however many conditions either holds.
TEST(GVAchievementsManager, AnAchievementAveragesItsPartsAndThePersistingShareCountsOnlyKeptOnes) {
    auto stages = Table::list({Table::of(
        {{"a", condition(4, {.cumulative = true})}, {"b", condition(4, {.persists = true})}})});
    Engine engine(listOf({
        achievement("nothing", nullptr),
        achievement("mixed",
                    Table::of({{"p", condition(10, {.cumulative = true, .persists = true})},
                               {"q", condition(10, {.cumulative = true})}}),
                    stages),
    }));
    const auto manager = engine.manager();
    const auto& list = manager->achievements();
    // An achievement without any conditions counts as fully done, unlike an empty map of
    // conditions, which gives 0.
    EXPECT_DOUBLE_EQ(manager->getAchievementCompletePercent(list[0]), 100);

    // 5 of 10 gives "p" 50 percent, and 10 of 10 completes "q". In the stage, 2 of 4 gives "a" 50
    // percent, and 4 meets the plain "b".
    engine.post("p", 5);
    engine.post("q", 10);
    engine.post("a", 2);
    engine.post("b", 4);
    // Plain part (50 + 100) / 2, stage part (50 + 100) / 2.
    EXPECT_DOUBLE_EQ(manager->getAchievementCompletePercent(list[1]), 75);
    // Only p and b persist: plain part 50, stage part 100.
    EXPECT_DOUBLE_EQ(manager->getPersistAchievementCompletePercent(list[1]), 75);
    // Zeroes "q" and "a" and keeps "p" and "b". The plain part falls to (50 + 0) / 2 = 25 and the
    // stage part to (0 + 100) / 2 = 50, while the persisting share does not move.
    engine.manager()->clean();
    EXPECT_DOUBLE_EQ(manager->getAchievementCompletePercent(list[1]), (25.0 + 50) / 2);
    EXPECT_DOUBLE_EQ(manager->getPersistAchievementCompletePercent(list[1]), 75);
}

TEST(GVAchievementsManager, BothFormsOfTheConfigurationReadTheSame) {
    // Makes new tables on each call, because an engine writes its state into the ones it is given
    // and the two forms must not share them.
    const auto achievements = [] {
        return std::vector<Value>{achievement("a", Table::of({{"go", condition(1)}})),
                                  achievement("b", Table::of({{"go", condition(1)}}))};
    };
    auto asList = Table::make();
    for (const auto& a : achievements()) asList->append(a);
    asList->set("achievementsBufferSize", 1);
    auto withField = Table::of({{"achievementsBufferSize", 1}});
    auto inner = Table::make();
    for (const auto& a : achievements()) inner->append(a);
    withField->set("achievements", inner);

    for (const auto& config : {asList, withField}) {
        Engine engine(config);
        EXPECT_EQ(idsOf(engine.manager()->achievements()), (std::vector<std::string>{"a", "b"}));
        // Both achievements listen to "go", but the buffer holds one. That only "a" completes
        // shows that the size was read in either form.
        engine.post("go", 1);
        EXPECT_THAT(engine.completions(), ElementsAre("a"));
    }
}

// A missing configuration is a warning and not an error, so a caller need not check before using
// the manager.
TEST(GVAchievementsManager, WithoutAConfigurationEveryOperationWorksOnNothing) {
    Engine engine(nullptr);
    // This call loads the engine and prints the warning checked next.
    const auto manager = engine.manager();
    EXPECT_TRUE(engine.app.printedLine(
        "WARNING : GVAchievementsManager : init - configGVAchievementsManager not found!"));
    manager->postEvent("go", 1);
    manager->updateLevel();
    manager->reset();
    manager->clean();
    EXPECT_TRUE(manager->achievements().empty());
    EXPECT_TRUE(manager->getCurrentAchievements(true).buffer.empty());
    EXPECT_TRUE(engine.events.empty());
    EXPECT_TRUE(manager->showBanner());
}

// Mistakes in the configuration are found while loading, and the message names the achievement,
// the stage and the condition to look for.
TEST(GVAchievementsManager, AConfigurationThatCannotBeEvaluatedStopsTheStart) {
    struct Case {
        const char* what;
        TablePtr config;
        const char* message;
    };
    // In the first case the nil id becomes 1 from its position and collides with the text "1", as
    // both lead to the same record. The messages quote text ids and print numeric ones bare. The
    // stage case puts an empty stage first, so the reported number has to be 2.
    const Case cases[] = {
        {"an id given twice", listOf({achievement(Value(), nullptr), achievement("1", nullptr)}),
         "ERROR : GVAchievementsManager : init - achievement 2 (id \"1\") has the id of "
         "achievement 1"},
        {"an unknown evaluator",
         listOf({achievement("boss", Table::of({{"hits", condition(3, {"evalBigger"})}}))}),
         "ERROR : GVAchievementsManager : init - achievement 1 (id \"boss\") condition hits "
         "names no evaluator (evalBigger)"},
        {"an unknown evaluator in a stage",
         listOf({achievement(
             7, nullptr,
             Table::list({Table::make(), Table::of({{"hits", condition(3, {"evalLess"})}})}))}),
         "ERROR : GVAchievementsManager : init - achievement 1 (id 7) stage 2 condition hits "
         "names no evaluator (evalLess)"},
        {"a target that is no number",
         listOf({achievement("x", Table::of({{"hits", Table::of({{"value", "ten"}})}}))}),
         "ERROR : GVAchievementsManager : init - achievement 1 (id \"x\") condition hits has no "
         "number value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own application and calls load() directly, so the error comes
        // straight from reading that configuration.
        testing_support::TestApp app;
        gv::setGlobal("configGVAchievementsManager", c.config);
        EXPECT_THAT([] { Manager::load(); }, ThrowsMessage<gv::AssertionError>(StrEq(c.message)));
    }
}

TEST(GVAchievementsManager, AnEventValueThatIsNoFiniteNumberIsRefusedAndChangesNothing) {
    Engine engine(
        listOf({achievement("gold", Table::of({{"coins", condition(10, {.cumulative = true})}}))}));
    const auto manager = engine.manager();
    // Gives the condition a sum to protect: every refused value below must leave this 4 unchanged.
    manager->postEvent("coins", 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf}) {
        EXPECT_THROW(manager->postEvent("coins", bad), gv::AssertionError);
    }
    EXPECT_THAT(
        [&] {
            // An event may also be a table with a `value`, but text is refused even when it reads
            // as a number, so "3" is never added as 3.
            manager->postEvent("coins", Table::of({{"value", "3"}}));
        },
        ThrowsMessage<gv::AssertionError>(
            StrEq("ERROR : GVAchievementsManager : postEvent - the value of event "
                  "\"coins\" is not a number (got 3)")));
    // A null table is refused like a bad value.
    EXPECT_THROW(manager->postEvent("coins", TablePtr()), gv::AssertionError);
    EXPECT_EQ(engine.entry("gold", "coins")->get("accumulatedValue"), Value(4));
    // The table form with a real number is accepted, and 4 + 6 completes the condition. It also
    // shows that the refused events left the engine working.
    manager->postEvent("coins", Table::of({{"value", 6}}));
    EXPECT_THAT(engine.completions(), ElementsAre("gold"));
}

// The second call finds the achievement completed and announces nothing.
TEST(GVAchievementsManager, ForcingACompletionAnnouncesItOnceAndOnlyForConfiguredAchievements) {
    Engine engine(listOf({achievement("a", Table::of({{"go", condition(1)}}))}));
    const auto manager = engine.manager();
    const auto a = manager->achievements()[0];
    manager->forceCompleteAchievement(a);
    manager->forceCompleteAchievement(a);
    EXPECT_THAT(engine.completions(), ElementsAre("a"));
    // No frame has been stepped, so the forced completion was saved during the call.
    EXPECT_TRUE(engine.file()->table("a")->truthy("completed"));
    // A different table with the id "a" is refused: the achievement must be the configured one
    // itself, as achievements() returns it.
    EXPECT_THAT([&] { manager->forceCompleteAchievement(achievement("a", nullptr)); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVAchievementsManager : forceCompleteAchievement - the "
                          "achievement is not one of configGVAchievementsManager")));
}

// A listener may call back into the engine while it is announcing, so neither a changed buffer nor
// cleared records may upset the announcement under way.
TEST(GVAchievementsManager, ListenersMayPostResetAndRefreshInsideTheAnnouncement) {
    Engine engine(listOf({
        achievement("a", Table::of({{"go", condition(1)}})),
        achievement("b", Table::of({{"go", condition(1)}})),
        achievement("c", Table::of({{"chain", condition(1)}})),
    }));
    const auto manager = engine.manager();
    int heard = 0;
    const auto busy = gv::makeProcedure([&](const gv::Args& args) {
        // Posting "chain" below completes "c" and calls this listener again; the guard lets that
        // nested call, and later ones, return at once.
        if (++heard > 1) return;
        manager->postEvent("chain", 1);
        // Clears the records of the very achievements being announced.
        manager->reset();
        manager->updateCurrentAchievements();
        // 0 misses the target of 1, so this only checks that the rebuilt buffer takes an event
        // here without completing anything.
        manager->postEvent("go", 0);
        // The running announcement still lists what it completed.
        EXPECT_EQ(gv::arg(args, 0).asTable()->table("achievements")->length(), 2u);
    });
    engine.app.runtime().events().addEventListener(Manager::kEventName, busy);
    manager->postEvent("go", 1);
    // The recorder was added before this listener, so it notes "a b" before the nested
    // announcement of "c".
    EXPECT_THAT(engine.completions(), ElementsAre("a b", "c"));
    // After the reset nothing is completed, and the buffer works on the new records.
    EXPECT_FALSE(engine.progressOf("a")->truthy("completed"));
    // "a" and "b" complete a second time, which they can only do if the buffer refers to the
    // records made by the reset.
    manager->postEvent("go", 1);
    EXPECT_THAT(engine.completions(), ElementsAre("a b", "c", "a b"));
}

TEST(GVAchievementsManager, CompletionsAndOpeningsAreSavedAtOncePersistingProgressByTheFrameEnd) {
    Engine engine(listOf({
        achievement("a", Table::of({{"kept", condition(5, {.cumulative = true, .persists = true})},
                                    {"lost", condition(5, {.cumulative = true})},
                                    {"win", condition(1)}})),
    }));
    // Loading writes a document with the new records at once, which is why the file can be read in
    // the next check.
    const auto manager = engine.manager();
    EXPECT_FALSE(engine.file()->table("a")->truthy("open"));
    // Building the buffer opens the achievement, and that is on disk before any frame is stepped.
    manager->getCurrentAchievements();
    EXPECT_TRUE(engine.file()->table("a")->truthy("open"));

    const auto savedAccumulated = [&](const char* name) {
        return engine.file()->table("a")->table("conditions")->table(name)->get("accumulatedValue");
    };
    // Progress that does not persist waits for the next save.
    manager->postEvent("lost", 2);
    // Even a whole frame writes nothing for "lost", as a change that does not persist asks for no
    // save.
    engine.app.stepFrame();
    EXPECT_EQ(savedAccumulated("lost"), Value(0));
    manager->postEvent("kept", 2);
    // The post only marks the progress for saving; the file keeps its 0 until the frame is
    // stepped.
    EXPECT_EQ(savedAccumulated("kept"), Value(0));
    engine.app.stepFrame();
    EXPECT_EQ(savedAccumulated("kept"), Value(2));

    // The file holds a completion when its announcement is heard.
    bool savedWhenHeard = false;
    engine.app.runtime().events().addEventListener(
        Manager::kEventName, gv::makeProcedure([&](const gv::Args&) {
            // Reads the file from inside the announcement. Saving after the listeners had run
            // would leave the flag false.
            savedWhenHeard = engine.file()->table("a")->truthy("completed");
        }));
    // Brings both sums from 2 to 5, so "win" is the last condition missing. No frame is stepped
    // from here on, and the completion has to save itself.
    manager->postEvent("kept", 3);
    manager->postEvent("lost", 3);
    manager->postEvent("win", 1);
    EXPECT_TRUE(savedWhenHeard);
}

TEST(GVAchievementsManager, AStoredRecordIsMendedToTheConfigurationWithAWarning) {
    // "a" lacks the condition "added" and the stage condition "s", and has a condition and a
    // second stage that are no longer configured. "b" is no record at all, "c" has text where a
    // flag belongs, and "other" belongs to no configured achievement.
    const std::string stored = R"({
        "a": {"completed": false, "open": true,
              "conditions": {"kept": {"accumulatedValue": 3, "completed": false},
                             "gone": {"accumulatedValue": 1, "completed": true}},
              "sequentialConditions": [{}, {"x": {"accumulatedValue": 1, "completed": false}}]},
        "b": 17,
        "c": {"completed": "yes", "open": false, "conditions": [], "sequentialConditions": []},
        "other": {"completed": true}
    })";
    auto kept = condition(5, {.cumulative = true, .persists = true});
    Engine engine(listOf({achievement("a", Table::of({{"kept", kept}, {"added", condition(1)}}),
                                      Table::list({Table::of({{"s", condition(1)}})})),
                          achievement("b", Table::of({{"go", condition(1)}})),
                          achievement("c", Table::of({{"go", condition(1)}}))}),
                  stored);
    // Needed although the variable is otherwise unused: this call loads the engine, which mends
    // the stored records and prints the warnings.
    const auto manager = engine.manager();
    const auto a = engine.progressOf("a");
    // Mending adds what is missing and leaves fitting values alone, so the stored 3 survives.
    EXPECT_EQ(a->table("conditions")->table("kept")->get("accumulatedValue"), Value(3));
    EXPECT_EQ(a->table("conditions")->table("added")->get("completed"), Value(false));
    // Progress without a configured counterpart is reported but not deleted, and the same holds
    // for the second stage and for "other".
    EXPECT_NE(a->table("conditions")->table("gone"), nullptr);
    EXPECT_NE(a->table("sequentialConditions")->table(1)->table("s"), nullptr);
    EXPECT_NE(a->table("sequentialConditions")->table(2), nullptr);
    EXPECT_NE(engine.progressOf("other"), nullptr);
    EXPECT_EQ(engine.progressOf("b")->get("completed"), Value(false));
    // The text "yes" isn't taken as true; the flag goes back to false.
    EXPECT_EQ(engine.progressOf("c")->get("completed"), Value(false));

    const auto& printed = engine.app.printed();
    const auto warningFor = [&](const std::string& id) {
        for (const auto& line : printed) {
            // The blank after the id keeps a short id from matching a longer one that begins with
            // it, and comparing with 0 demands that the line starts this way.
            if (line.find("WARNING : GVAchievementsManager : init - the progress of achievement " +
                          id + " ") == 0) {
                return line;
            }
        }
        // Without a matching line the result is empty, and the substring checks below fail.
        return std::string();
    };
    EXPECT_THAT(warningFor("a"),
                AllOf(HasSubstr("condition added is new"), HasSubstr("condition gone is gone"),
                      HasSubstr("stage 1 condition s is new"), HasSubstr("stage 2 is gone")));
    EXPECT_THAT(warningFor("b"), HasSubstr("is not a record; it starts again."));
    EXPECT_THAT(warningFor("c"), HasSubstr("completed is not a flag"));
    // Achievements that fitted are not mentioned.
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                            [](const std::string& line) {
                                // Counts every line about an achievement's progress; 3 means one
                                // each for "a", "b" and "c", and none for "other".
                                return line.find("the progress of achievement") !=
                                       std::string::npos;
                            }),
              3);
    // What was mended is what is stored.
    EXPECT_EQ(engine.file()->table("c")->get("completed"), Value(false));
    (void)manager;
}
