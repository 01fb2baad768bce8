/*
 * Drives a level manager that turns experience into levels, keeps its record in the settings file
 * and announces changes as "playerLevel" events. The Levels fixture starts a run, makes managers
 * and stores each event together with the level found on disk at that moment, so the tests can
 * check values and the order of saving and announcing at once. The tests cover the threshold
 * curves, level-ups, the highest level, restarts, damaged records and refused options. Managers
 * made under one key share a stored record, so tests that compare several managers give each its
 * own key.
 */
#include "gvkit/GVPlayerLevelManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/DeviceRuns.hpp"

using gv::PlayerLevelManager;
using gv::PlayerLevelManagerPtr;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;
using testing_support::DeviceRuns;

namespace {

// The key a manager stores its record under when the options name none.
constexpr const char* kKey = "GVPlayerLevelManager";

// What a "playerLevel" event told.
struct Heard {
    // Either "levelIncrease" or "experienceIncrease" in the events expected here.
    std::string phase;
    double level;
    double experience;
    // Experience gained since the current level began: 7000 at level 4, which begins at 6093.6,
    // gives 906.4.
    double delta;
    // The width of the current level, from its own threshold to the next: at level 2 it is 3480 -
    // 1500 = 1980.
    double deltaToLevelUp;
    // The total experience at which the next level begins, not the amount still missing.
    double toLevelUp;
    // The level the settings file held when the event went out.
    double levelOnDisk;
};

// Compares the events in order. The levelOnDisk of an expected row is ignored, which is why the
// rows below end in 0: the level on disk is held against the level the same event announced.
void expectHeard(const std::vector<Heard>& heard, const std::vector<Heard>& expected) {
    // A different count ends this helper before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        EXPECT_EQ(heard[i].phase, expected[i].phase);
        EXPECT_EQ(heard[i].level, expected[i].level);
        EXPECT_DOUBLE_EQ(heard[i].experience, expected[i].experience);
        // The delta is a difference of larger numbers, such as 7000 - 6093.6, and so carries more
        // rounding error than EXPECT_DOUBLE_EQ allows.
        EXPECT_NEAR(heard[i].delta, expected[i].delta, 1e-9);
        EXPECT_DOUBLE_EQ(heard[i].deltaToLevelUp, expected[i].deltaToLevelUp);
        EXPECT_DOUBLE_EQ(heard[i].toLevelUp, expected[i].toLevelUp);
        EXPECT_EQ(heard[i].levelOnDisk, heard[i].level);
    }
}

// Runs of a game with player levels; every "playerLevel" event is recorded.
class Levels {
public:
    Levels() { runs.start(); }

    // Hands the caller's own table to the manager, so a test can look at it afterwards for
    // defaults filled in. Without options the manager falls back on its defaults, and a record
    // already stored under the key is taken up again.
    PlayerLevelManagerPtr make(TablePtr options = nullptr) {
        return platform::requireAs<gv::GVPlayerLevelManager>("gvkit.GVPlayerLevelManager")
            ->newManager(options);
    }
    // Looked up at each call and not kept, so the fixture carries no reference from one run into
    // the next.
    gv::GVSettingsFile& settings() {
        return *platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    }
    TablePtr onDisk() { return runs.recordOnDisk(gv::GVSettingsFile::kFileName); }
    // Reads the record from the file and not from the manager, which shows what a restart would
    // find. The result is null when there is no file to read.
    TablePtr recordOnDisk(const char* key = kKey) {
        const auto all = onDisk();
        return all ? all->table(key) : nullptr;
    }

    // Declared before runs because the callback below uses it: members are destroyed in reverse
    // order, so the list outlives the runs that may still write to it.
    std::vector<Heard> heard;
    DeviceRuns runs{[this](testing_support::TestApp& app) {
        gv::setGlobal("configGVSettingsFile", Table::make());
        // Events of an earlier run are dropped, so a test that restarts sees those of the new run
        // alone.
        heard.clear();
        app.runtime().events().addEventListener(
            "playerLevel", gv::makeProcedure([this](const gv::Args& args) {
                const auto event = gv::arg(args, 0).asTable();
                // The disk has to be read inside the listener. Read after the call had returned,
                // it would show the new level even if the event had gone out before the save.
                const auto stored = recordOnDisk();
                // A field missing from the event becomes -1 or an empty text, values no test
                // expects, so its absence fails the comparison.
                heard.push_back({event->stringOr("phase", ""), event->numberOr("currentLevel", -1),
                                 event->numberOr("currentExperience", -1),
                                 event->numberOr("currentExperienceDelta", -1),
                                 event->numberOr("experienceDeltaToLevelUp", -1),
                                 event->numberOr("experienceToLevelUp", -1),
                                 stored ? stored->numberOr("currentLevel", -1) : -1});
            }));
    }};
};

// Builds the experienceProgression option. The params may be null, as in the test of an unknown
// type.
TablePtr curve(const char* type, TablePtr params) {
    return Table::of({{"type", type}, {"params", params}});
}

}  // namespace

TEST(GVPlayerLevelManager, ANewPlayerIsStoredAtTheInitialLevel) {
    Levels levels;
    // Kept in a variable because the manager writes its defaults into the table, and the 1500
    // checked below is read back from it.
    const auto options = Table::make();
    const auto manager = levels.make(options);
    EXPECT_EQ(gv::globals()->get("kGeometricProgression"), Value("kGeometricProgression"));
    EXPECT_EQ(gv::globals()->get("kTabledProgression"), Value("kTabledProgression"));
    EXPECT_EQ(options->get("initialExperienceToLevelUp"), Value(1500));
    EXPECT_EQ(manager->key(), Value(kKey));

    const auto stored = levels.recordOnDisk();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get("currentLevel"), Value(1));
    EXPECT_EQ(stored->get("currentExperience"), Value(0));
    EXPECT_EQ(stored->get("currentExperienceDelta"), Value(0));
    EXPECT_EQ(stored->get("experienceDeltaToLevelUp"), Value(1500));
    // The cache maps a level, written as a text key, to the total experience at which it begins. A
    // new record knows the initial level at 0 and the one after it at 1500; higher ones are worked
    // out when asked for.
    const auto cache = stored->table("experienceForLevel");
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->size(), 2u);
    EXPECT_EQ(cache->get("1"), Value(0));
    EXPECT_EQ(cache->get("2"), Value(1500));
    // The unbounded maximum is stored as no maximum at all.
    EXPECT_FALSE(stored->has("maxLevel"));
    EXPECT_EQ(stored->table("experienceProgression")->get("type"), Value("kGeometricProgression"));
    EXPECT_FALSE(manager->isMaxed());
    EXPECT_EQ(manager->savedInfo(), levels.settings().read(kKey).toTable());
    EXPECT_TRUE(levels.heard.empty());
}

TEST(GVPlayerLevelManager, ThresholdsFollowTheCurve) {
    struct Case {
        const char* what;
        TablePtr progression;
        double level3;
        double level4;
    };
    // Each curve starts from thresholds 0 and 1500 and derives the next step from the last.
    // Geometric multiplies by 1.32: 1500 gives 1980, then 2613.6, hence 3480 and 6093.6. Linear
    // adds 100: 1600, then 1700. Constant uses 1000 each time. A table entry replaces the step
    // from its level on, and without a table the step stays 1500. A ceiling caps the step: 1980
    // becomes 1800, and 1600 becomes 1550.
    const Case cases[] = {
        {"geometric by default", nullptr, 3480, 6093.6},
        {"linear", curve("kLinearProgression", Table::of({{"base", 100}})), 3100, 4800},
        {"constant", curve("kConstantProgression", Table::of({{"base", 1000}})), 2500, 3500},
        {"tabled, one entry",
         curve("kTabledProgression", Table::of({{"progressionTable", Table::of({{3, 2000}})}})),
         3500, 5500},
        {"tabled without a table", curve("kTabledProgression", Table::make()), 3000, 4500},
        {"geometric under a ceiling",
         curve("kGeometricProgression", Table::of({{"base", 1.32}, {"ceiling", 1800}})), 3300,
         5100},
        {"linear under a ceiling",
         curve("kLinearProgression", Table::of({{"base", 100}, {"ceiling", 1550}})), 3050, 4600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels levels;
        const auto manager = levels.make(
            c.progression ? Table::of({{"experienceProgression", c.progression}}) : nullptr);
        // Level 3 is asked for first, so level 4 goes on from a threshold that is already cached.
        EXPECT_DOUBLE_EQ(manager->calculateExperienceForLevel(3), c.level3);
        EXPECT_DOUBLE_EQ(*manager->getExperienceForLevel(4), c.level4);
        // Both are cached and stored.
        const auto cache = levels.recordOnDisk()->table("experienceForLevel");
        EXPECT_DOUBLE_EQ(cache->numberOr("3", -1), c.level3);
        EXPECT_DOUBLE_EQ(cache->numberOr("4", -1), c.level4);
    }
    Levels levels;
    // Asked directly for level 5, the manager works through 3 and 4 on the way: 6093.6 + 2613.6 *
    // 1.32 = 9543.552.
    EXPECT_DOUBLE_EQ(*levels.make()->getExperienceForLevel(5), 9543.552);
    // An absent level gives an absent threshold and no error.
    EXPECT_EQ(levels.make()->getExperienceForLevel(std::nullopt), std::nullopt);
}

TEST(GVPlayerLevelManager, ExperienceRaisesTheLevelOneLevelAtATime) {
    struct Case {
        double experience;
        std::vector<Heard> events;
    };
    // Reaching a threshold exactly is enough: 1499 stays at level 1, 1500 is level 2. A jump to
    // 7000 passes 1500, 3480 and 6093.6, and each level-up reports the experience as the threshold
    // just reached, with a delta of 0. The full 7000 appears only in the closing
    // experienceIncrease.
    const Case cases[] = {
        {1499, {{"experienceIncrease", 1, 1499, 1499, 1500, 1500, 0}}},
        {1500,
         {{"levelIncrease", 2, 1500, 0, 1980, 3480, 0},
          {"experienceIncrease", 2, 1500, 0, 1980, 3480, 0}}},
        {7000,
         {{"levelIncrease", 2, 1500, 0, 1980, 3480, 0},
          {"levelIncrease", 3, 3480, 0, 2613.6, 6093.6, 0},
          {"levelIncrease", 4, 6093.6, 0, 3449.952, 9543.552, 0},
          {"experienceIncrease", 4, 7000, 906.4, 3449.952, 9543.552, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.experience);
        Levels levels;
        const auto manager = levels.make();
        manager->setCurrentExperience(c.experience);
        expectHeard(levels.heard, c.events);
        // The last event and the getters must tell the same state once the call has returned.
        const auto& last = c.events.back();
        EXPECT_EQ(manager->getLevel(), last.level);
        EXPECT_EQ(manager->getCurrentExperience(), c.experience);
        EXPECT_NEAR(manager->getExperienceDelta(), last.delta, 1e-9);
        EXPECT_DOUBLE_EQ(manager->getExperienceDeltaToLevelUp(), last.deltaToLevelUp);
        EXPECT_DOUBLE_EQ(manager->getExperienceToLevelUp(), last.toLevelUp);
        EXPECT_EQ(levels.recordOnDisk()->get("currentExperience"), Value(c.experience));
    }
}

TEST(GVPlayerLevelManager, AtTheHighestLevelExperienceWrapsBelowTheNextThreshold) {
    Levels levels;
    const auto manager = levels.make(Table::of({{"maxLevel", 2}}));
    manager->setCurrentExperience(1500);
    EXPECT_TRUE(manager->isMaxed());
    // Clears the level-up just caused, so that the list below holds nothing but the effect of the
    // wrap.
    levels.heard.clear();

    // Level 2 spans 1500 to 3480, a width of 1980. The gain of 2500 from 1500 leaves a remainder
    // of 520 after one full width, so the experience settles at 1500 + 520 = 2020.
    manager->setCurrentExperience(4000);
    expectHeard(levels.heard, {{"experienceIncrease", 2, 2020, 520, 1980, 3480, 0}});
    EXPECT_EQ(levels.recordOnDisk()->get("currentExperience"), Value(2020));
    EXPECT_EQ(levels.recordOnDisk()->get("maxLevel"), Value(2));

    // A gain of a billion that ends one short of the threshold, in one step.
    manager->setCurrentExperience(1500);
    levels.heard.clear();
    // The gain is 505050 full widths of 1980 and 1979 more. The full widths drop out and 1500 +
    // 1979 = 3479 remains.
    manager->increaseExperience(1980.0 * 505050 + 1979);
    expectHeard(levels.heard, {{"experienceIncrease", 2, 3479, 1979, 1980, 3480, 0}});
    // The span is measured from the present experience: one more reaches the threshold and is
    // taken off again.
    manager->increaseExperience(1);
    EXPECT_EQ(manager->getCurrentExperience(), 3479);
}

TEST(GVPlayerLevelManager, AThresholdReachedByAJumpEqualsPlayingThrough) {
    Levels levels;
    // Different keys let the managers keep separate records in one settings file, so none finds
    // thresholds that another has cached.
    const auto played = levels.make(Table::of({{"key", "played"}}));
    played->setCurrentExperience(1e6);
    ASSERT_GE(played->getLevel(), 10);

    const auto jumped = levels.make(Table::of({{"key", "jumped"}}));
    // Only the level moves here. The threshold of level 9 is not known yet and is worked out from
    // level 2 upwards by the next call.
    jumped->setLevel(8);
    EXPECT_DOUBLE_EQ(jumped->getExperienceToLevelUp(), *played->getExperienceForLevel(9));
    // Every level on the way was cached.
    const auto cache = levels.recordOnDisk("jumped")->table("experienceForLevel");
    for (int level = 3; level <= 9; ++level) {
        SCOPED_TRACE(level);
        EXPECT_DOUBLE_EQ(cache->numberOr(std::to_string(level), -1),
                         *played->getExperienceForLevel(level));
    }
    const auto asked = levels.make(Table::of({{"key", "asked"}}));
    EXPECT_DOUBLE_EQ(asked->calculateExperienceForLevel(10), *played->getExperienceForLevel(10));
    // Levels below the initial one begin where it begins.
    const auto later = levels.make(Table::of(
        {{"key", "later"}, {"initialLevel", 5}, {"initialExperience", 100}, {"minLevel", 1}}));
    // The record begins at level 5 with 100 experience, so level 3 answers 100 too. The default
    // 1500 belongs to the level after the initial one, here level 6, and is a total and not an
    // addition to the 100.
    EXPECT_EQ(later->getExperienceForLevel(3), 100);
    EXPECT_EQ(later->getExperienceForLevel(6), 1500);
}

TEST(GVPlayerLevelManager, ACurveThatDoesNotRiseStopsNamingTheLevel) {
    struct Case {
        const char* what;
        TablePtr options;
        const char* message;
    };
    const auto with = [](TablePtr progression) {
        return Table::of({{"experienceProgression", progression}});
    };
    // The faults appear at different levels. A step of 0 times 1.32 stays 0. From 1500, the linear
    // base of -1000 makes a step of 500 to 2000 and then one of -500 back to 1500. The table keeps
    // the step of 1500 for levels 3 and 4, up to 4500, and adds 0 at level 5. The base of 1e308
    // overflows to infinity at once.
    const Case cases[] = {
        {"a flat start", Table::of({{"initialExperienceToLevelUp", 0}}),
         "ERROR : GVPLayerLevelManager : calculateExperienceForLevel - the curve gives level 3 "
         "the threshold 0, which is not a finite number above level 2's 0"},
        {"a constant step of 0", with(curve("kConstantProgression", Table::of({{"base", 0}}))),
         "ERROR : GVPLayerLevelManager : calculateExperienceForLevel - the curve gives level 3 "
         "the threshold 1500, which is not a finite number above level 2's 1500"},
        {"a linear step falling below 0",
         with(curve("kLinearProgression", Table::of({{"base", -1000}}))),
         "ERROR : GVPLayerLevelManager : calculateExperienceForLevel - the curve gives level 4 "
         "the threshold 1500, which is not a finite number above level 3's 2000"},
        {"a table entry of 0",
         with(curve("kTabledProgression", Table::of({{"progressionTable", Table::of({{5, 0}})}}))),
         "ERROR : GVPLayerLevelManager : calculateExperienceForLevel - the curve gives level 5 "
         "the threshold 4500, which is not a finite number above level 4's 4500"},
        {"a step beyond any number",
         with(curve("kGeometricProgression", Table::of({{"base", 1e308}}))),
         "ERROR : GVPLayerLevelManager : calculateExperienceForLevel - the curve gives level 3 "
         "the threshold inf, which is not a finite number above level 2's 1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels levels;
        // Creating the manager succeeds even with such a curve; the fault shows only when a
        // threshold beyond the second is needed.
        const auto manager = levels.make(c.options);
        // Level 6 lies above the faulty level of every case, so the walk up the curve has to cross
        // it.
        EXPECT_THAT([&] { manager->getExperienceForLevel(6); },
                    ThrowsMessage<gv::AssertionError>(StrEq(c.message)));
        // Nothing was cached, and experience that would pass the level stops the same way.
        EXPECT_EQ(manager->savedInfo()->table("experienceForLevel")->size(), 2u);
        // The amount exceeds each threshold these curves reach before they fail, so the level-ups
        // run into the faulty one.
        EXPECT_THROW(manager->setCurrentExperience(1e7), gv::AssertionError);
    }
}

TEST(GVPlayerLevelManager, AThresholdFarBeyondTheKnownOnesIsRefused) {
    Levels levels;
    const auto manager = levels.make(Table::of(
        {{"experienceProgression", curve("kConstantProgression", Table::of({{"base", 1000}}))}}));
    // Setting the level needs no threshold and is accepted. Level 2001 then lies 1999 above level
    // 2, the highest one known, which is over the limit of 1000.
    manager->setLevel(2000);
    EXPECT_THAT([&] { manager->getExperienceToLevelUp(); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVPLayerLevelManager : calculateExperienceForLevel - level "
                          "2001 lies more than 1000 levels beyond the highest threshold known "
                          "below it")));
    // Within reach it unfolds, and what it passed brings the next ones within reach.
    manager->setLevel(900);
    EXPECT_EQ(manager->getExperienceForLevel(901), 1500 + 899 * 1000);
    EXPECT_THROW(manager->getExperienceForLevel(1e15), gv::AssertionError);
    // Asking for level 901 cached the thresholds up to it, so level 1900 is only 999 further on.
    // The refused request in between has not disturbed them.
    EXPECT_EQ(manager->getExperienceForLevel(1900), 1500 + 1898 * 1000);
}

TEST(GVPlayerLevelManager, UnboundedValuesLeaveTheSettingsReadable) {
    Levels levels;
    // Infinity is a valid way to ask for no limit, yet it must not reach the file: both maxLevel
    // and the ceiling are left out of the stored record.
    const auto infinity = std::numeric_limits<double>::infinity();
    const auto manager = levels.make(Table::of(
        {{"maxLevel", infinity},
         {"experienceProgression",
          curve("kGeometricProgression", Table::of({{"base", 1.32}, {"ceiling", infinity}}))}}));
    manager->setCurrentExperience(4000);
    const auto stored = levels.recordOnDisk();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get("currentExperience"), Value(4000));
    EXPECT_FALSE(stored->has("maxLevel"));
    EXPECT_FALSE(stored->table("experienceProgression")->table("params")->has("ceiling"));
    EXPECT_FALSE(manager->isMaxed());
    // The settings go on saving.
    levels.settings().write("after", true);
    EXPECT_EQ(levels.onDisk()->get("after"), Value(true));

    // Numbers that are not finite change nothing.
    manager->setCurrentExperience(infinity);
    manager->increaseExperience(std::numeric_limits<double>::quiet_NaN());
    manager->setLevel(infinity);
    EXPECT_EQ(manager->getCurrentExperience(), 4000);
    EXPECT_EQ(manager->getLevel(), 3);
}

TEST(GVPlayerLevelManager, EachLevelUpIsOnDiskBeforeItIsAnnounced) {
    Levels levels;
    levels.make()->setCurrentExperience(3500);
    expectHeard(levels.heard, {{"levelIncrease", 2, 1500, 0, 1980, 3480, 0},
                               {"levelIncrease", 3, 3480, 0, 2613.6, 6093.6, 0},
                               {"experienceIncrease", 3, 3500, 20, 2613.6, 6093.6, 0}});
    // The run ends with a crash and not with stop(), so the next one can rely only on what had
    // been written by the time of the calls above.
    levels.runs.crash();
    levels.runs.start();
    const auto manager = levels.make();
    EXPECT_EQ(manager->getLevel(), 3);
    EXPECT_EQ(manager->getCurrentExperience(), 3500);
    EXPECT_DOUBLE_EQ(manager->getExperienceToLevelUp(), 6093.6);
}

TEST(GVPlayerLevelManager, SetLevelMovesTheLevelAloneWithinTheRange) {
    struct Case {
        const char* what;
        std::optional<double> level;
        double expected;
    };
    // The starting level is 2, since 1600 lies between 1500 and 3480. A level outside 1 to 5 is
    // ignored and not moved to the nearest bound: 6 leaves 2 and does not give 5.
    const Case cases[] = {
        {"inside the range", 3, 3},  {"the lowest level", 1, 1},  {"below the lowest", 0, 2},
        {"above the highest", 6, 2}, {"absent", std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels levels;
        const auto manager = levels.make(Table::of({{"minLevel", 1}, {"maxLevel", 5}}));
        manager->setCurrentExperience(1600);
        levels.heard.clear();
        // The level may disagree with the experience afterwards: level 1 is kept although 1600 is
        // past the threshold of level 2. No event goes out.
        manager->setLevel(c.level);
        EXPECT_EQ(manager->getLevel(), c.expected);
        EXPECT_EQ(levels.recordOnDisk()->get("currentLevel"), Value(c.expected));
        EXPECT_EQ(manager->getCurrentExperience(), 1600);
        EXPECT_TRUE(levels.heard.empty());
    }
}

TEST(GVPlayerLevelManager, IncreaseLevelMovesTheExperienceToTheNewThreshold) {
    Levels levels;
    const auto manager = levels.make(Table::of({{"maxLevel", 2}}));
    // Only the gain of 700 counts; a negative or absent amount leaves the total as it is.
    manager->increaseExperience(700);
    manager->increaseExperience(-100);
    manager->increaseExperience(std::nullopt);
    EXPECT_EQ(manager->getCurrentExperience(), 700);
    levels.heard.clear();
    // The experience rises from 700 to 1500, where level 2 begins, and a single levelIncrease is
    // heard with no experienceIncrease after it.
    manager->increaseLevel();
    expectHeard(levels.heard, {{"levelIncrease", 2, 1500, 0, 1980, 3480, 0}});
    // Level 2 is the maximum here, so this call changes nothing and announces nothing.
    manager->increaseLevel();
    EXPECT_EQ(levels.heard.size(), 1u);
    EXPECT_EQ(manager->getLevel(), 2);
}

TEST(GVPlayerLevelManager, AStoredRecordWinsOverTheOptions) {
    Levels levels;
    levels.make()->setCurrentExperience(4000);
    levels.runs.stop();

    levels.runs.start();
    // Same key as before the restart, so the stored level, experience and thresholds are taken up,
    // and the options could only matter for what is not yet cached.
    const auto manager = levels.make(Table::of(
        {{"initialExperienceToLevelUp", 100},
         {"experienceProgression", curve("kLinearProgression", Table::of({{"base", 100}}))}}));
    EXPECT_EQ(manager->getLevel(), 3);
    EXPECT_EQ(manager->getCurrentExperience(), 4000);
    // Cached thresholds stay; the new curve goes on from them.
    EXPECT_DOUBLE_EQ(manager->getExperienceToLevelUp(), 6093.6);
    // The step goes on from the last cached one: 6093.6 - 3480 = 2613.6, and the linear curve adds
    // its 100, which puts level 5 at 8807.2.
    EXPECT_DOUBLE_EQ(*manager->getExperienceForLevel(5), 6093.6 + 2613.6 + 100);
    // The copies of the options are the new ones.
    EXPECT_EQ(manager->savedInfo()->get("initialExperienceToLevelUp"), Value(100));
    EXPECT_EQ(manager->savedInfo()->table("experienceProgression")->get("type"),
              Value("kLinearProgression"));
}

TEST(GVPlayerLevelManager, AStoredRecordOfTheWrongShapeIsMendedWithAWarning) {
    struct Case {
        const char* what;
        Value stored;
        const char* warning;
        double level;
        double experience;
        std::size_t cached;
    };
    // Only the bad parts are replaced. A level of the wrong kind returns to 1 while the experience
    // of 1600 and all three thresholds stay. A missing cache starts again with two entries. A bad
    // threshold is dropped alone, leaving one entry. In the last case 1000 falls below the 1500
    // before it and "three" is no level number, so two entries remain.
    const Case cases[] = {
        {"a text", "level 3",
         "WARNING : GVPLayerLevelManager : new - the record under 'GVPlayerLevelManager' is not "
         "a table; a new one starts.",
         1, 0, 2},
        {"a level of the wrong kind",
         Table::of({{"currentLevel", "three"},
                    {"currentExperience", 1600},
                    {"currentExperienceDelta", 100},
                    {"experienceDeltaToLevelUp", 1980},
                    {"experienceForLevel", Table::of({{"1", 0}, {"2", 1500}, {"3", 3480}})}}),
         "WARNING : GVPLayerLevelManager : new - the record under 'GVPlayerLevelManager' held "
         "bad fields (currentLevel); they start afresh.",
         1, 1600, 3},
        {"no cache",
         Table::of({{"currentLevel", 2},
                    {"currentExperience", 1600},
                    {"currentExperienceDelta", 100},
                    {"experienceDeltaToLevelUp", 1980}}),
         "WARNING : GVPLayerLevelManager : new - the record under 'GVPlayerLevelManager' held "
         "bad fields (experienceForLevel); they start afresh.",
         2, 1600, 2},
        {"a delta of the wrong kind and a bad threshold",
         Table::of({{"currentLevel", 2},
                    {"currentExperience", 1600},
                    {"currentExperienceDelta", true},
                    {"experienceDeltaToLevelUp", 1980},
                    {"experienceForLevel", Table::of({{"1", 0}, {"2", "a lot"}})}}),
         "WARNING : GVPLayerLevelManager : new - the record under 'GVPlayerLevelManager' held "
         "bad fields (currentExperienceDelta, experienceForLevel); they start afresh.",
         2, 1600, 1},
        {"thresholds that fall and a key that is no level",
         Table::of({{"currentLevel", 2},
                    {"currentExperience", 1600},
                    {"currentExperienceDelta", 100},
                    {"experienceDeltaToLevelUp", 1980},
                    {"experienceForLevel",
                     Table::of({{"1", 0}, {"2", 1500}, {"3", 1000}, {"three", 3480}})}}),
         "WARNING : GVPLayerLevelManager : new - the record under 'GVPlayerLevelManager' held "
         "bad fields (experienceForLevel); they start afresh.",
         2, 1600, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels levels;
        // The damaged record is stored before the manager is made, since the check takes place
        // when the manager is created.
        levels.settings().write(kKey, c.stored);
        // Discards earlier output, so the comparison below proves that creation prints exactly one
        // warning, even when two fields are bad.
        levels.runs.app().clearPrinted();
        const auto manager = levels.make();
        EXPECT_EQ(levels.runs.app().printed(), std::vector<std::string>{c.warning});
        EXPECT_EQ(manager->getLevel(), c.level);
        EXPECT_EQ(manager->getCurrentExperience(), c.experience);
        const auto stored = levels.recordOnDisk();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->table("experienceForLevel")->size(), c.cached);
        // The mended record serves as any other.
        EXPECT_DOUBLE_EQ(manager->getExperienceToLevelUp(), c.level == 1 ? 1500 : 3480);
    }
}

TEST(GVPlayerLevelManager, WithoutItsRecordEveryOperationStopsNamingItself) {
    Levels levels;
    const auto manager = levels.make();
    // Takes the record away from a manager that was created properly, the state in which each
    // operation below must stop.
    manager->setSavedInfo(nullptr);
    struct Case {
        const char* operation;
        std::function<void(PlayerLevelManager&)> call;
    };
    // The arguments would be acceptable with a record present, so its absence is the one reason to
    // stop. The text is the name the message carries, which for getExperienceDelta is
    // getCurrentExperienceDelta.
    const Case cases[] = {
        {"getLevel", [](PlayerLevelManager& m) { m.getLevel(); }},
        {"setLevel", [](PlayerLevelManager& m) { m.setLevel(2); }},
        {"increaseLevel", [](PlayerLevelManager& m) { m.increaseLevel(); }},
        {"calculateExperienceForLevel",
         [](PlayerLevelManager& m) { m.calculateExperienceForLevel(3); }},
        {"getExperienceForLevel", [](PlayerLevelManager& m) { m.getExperienceForLevel(3); }},
        {"getExperienceToLevelUp", [](PlayerLevelManager& m) { m.getExperienceToLevelUp(); }},
        {"getExperienceDeltaToLevelUp",
         [](PlayerLevelManager& m) { m.getExperienceDeltaToLevelUp(); }},
        {"getCurrentExperience", [](PlayerLevelManager& m) { m.getCurrentExperience(); }},
        {"setCurrentExperience", [](PlayerLevelManager& m) { m.setCurrentExperience(10); }},
        {"getCurrentExperienceDelta", [](PlayerLevelManager& m) { m.getExperienceDelta(); }},
        {"increaseExperience", [](PlayerLevelManager& m) { m.increaseExperience(10); }},
        {"isMaxed", [](PlayerLevelManager& m) { m.isMaxed(); }},
        {"dispatchLevelManagerEvent",
         [](PlayerLevelManager& m) { m.dispatchLevelManagerEvent("levelIncrease"); }},
        {"dispatchExperienceChangedEvent",
         [](PlayerLevelManager& m) { m.dispatchExperienceChangedEvent(); }},
        {"dispatchLevelUpEvent", [](PlayerLevelManager& m) { m.dispatchLevelUpEvent(); }},
    };
    // One manager serves all the cases, as each call throws and leaves it without a record.
    for (const auto& c : cases) {
        EXPECT_THAT([&] { c.call(*manager); },
                    ThrowsMessage<gv::AssertionError>(
                        StrEq(std::string("ERROR : GVPLayerLevelManager : ") + c.operation +
                              " - Player level manager has no info on player")));
    }
}

TEST(GVPlayerLevelManager, OptionsOfTheWrongKindStopNew) {
    struct Case {
        const char* what;
        TablePtr options;
        const char* message;
    };
    // A text is refused even when it reads as a number: "1" and "100" are not converted. Infinity,
    // accepted for maxLevel and a ceiling, is refused for a starting value.
    const Case cases[] = {
        {"a level that is a text", Table::of({{"initialLevel", "1"}}),
         "ERROR : GVPLayerLevelManager : new - number expected on options.initialLevel (got "
         "string)"},
        {"an infinite start",
         Table::of({{"initialExperience", -std::numeric_limits<double>::infinity()}}),
         "ERROR : GVPLayerLevelManager : new - finite number expected on "
         "options.initialExperience (got -inf)"},
        {"an unknown curve", Table::of({{"experienceProgression", curve("kSpiral", nullptr)}}),
         "ERROR : GVPLayerLevelManager : new - experienceProgression.type kSpiral is not a known "
         "progression"},
        {"a base that is a text",
         Table::of({{"experienceProgression",
                     curve("kLinearProgression", Table::of({{"base", "100"}}))}}),
         "ERROR : GVPLayerLevelManager : new - number expected on "
         "experienceProgression.params.base (got string)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels levels;
        EXPECT_THAT([&] { levels.make(c.options); },
                    ThrowsMessage<gv::AssertionError>(StrEq(c.message)));
        // The options are checked before anything is stored, so a refused manager leaves no record
        // for a later one to take up.
        EXPECT_TRUE(levels.settings().read(kKey).isNil());
    }
}
