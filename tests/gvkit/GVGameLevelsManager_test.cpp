/*
 * Tests the level list manager: moves between levels, locks, lookups by position and name, and the
 * record it keeps in the settings file. Each test builds a LevelList, whose constructor starts a
 * run, and hands a fresh list to make(), which gets the module and asks it for a manager. Results
 * are checked in the manager's entries, in its savedInfos() table and in the record on disk. The
 * restart test stops one run, starts another and makes a second manager from a new list, so
 * whatever differs from that list came from the saved record.
 */
#include "gvkit/GVGameLevelsManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/DeviceRuns.hpp"

using gv::LevelsManagerPtr;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;
using testing_support::DeviceRuns;

namespace {

// The key of the record in the settings file, used both to read it back and to plant a damaged one
// in the last test.
constexpr const char* kKey = "GVGameLevelsManager";

// The game's own list of levels, made afresh at every start as a game would.
TablePtr gameLevels(std::initializer_list<TablePtr> entries) {
    auto list = Table::make();
    for (const auto& entry : entries) list->append(entry);
    return list;
}

// New tables on each call, so nothing a manager changes in one list reaches another. The first
// level has no locked field at all, which the tests expect to count as unlocked.
TablePtr threeLevels() {
    return gameLevels({Table::of({{"name", "street"}}),
                       Table::of({{"name", "park"}, {"locked", true}}),
                       Table::of({{"name", "harbour"}, {"locked", true}})});
}

// Runs of a game with a level list.
struct LevelList {
    // Members are initialised before this body runs, so runs is ready although it is declared
    // further down.
    LevelList() { runs.start(); }

    LevelsManagerPtr make(TablePtr levels, TablePtr options = nullptr) {
        // The levels travel inside the options, so a table is needed even when the caller gives
        // none. A table that is given is changed in place: its levels field is overwritten.
        if (!options) options = Table::make();
        options->set("levels", levels);
        return platform::requireAs<gv::GVGameLevelsManager>("gvkit.GVGameLevelsManager")
            ->newManager(options);
    }
    gv::GVSettingsFile& settings() {
        // The reference owns nothing, so something else must keep the module alive while it is
        // used. Fetch it again after a restart.
        return *platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    }
    // The saved record as the settings file holds it.
    TablePtr onDisk() { return runs.recordOnDisk(gv::GVSettingsFile::kFileName)->table(kKey); }

    DeviceRuns runs{
        [](testing_support::TestApp&) { gv::setGlobal("configGVSettingsFile", Table::make()); }};
};

std::vector<bool> savedLocks(const TablePtr& record) {
    std::vector<bool> locks;
    const auto list = record->table("levels");
    // List positions count from 1 while the vector counts from 0, so the lock of level 2 ends up
    // at index 1.
    for (std::size_t i = 1; i <= list->length(); ++i) {
        locks.push_back(list->at(i).asTable()->truthy("locked"));
    }
    return locks;
}

}  // namespace

TEST(GVGameLevelsManager, MovesStopAtTheEndsAndAtLocksUnlessAskedToUnlock) {
    LevelList list;
    const auto levels = list.make(threeLevels());
    EXPECT_EQ(levels->getLevel()->get("name"), Value("street"));
    // The two refusals differ in cause: nothing stands before position 1, and position 2 is
    // locked. Neither may move currentLevel.
    EXPECT_FALSE(levels->goToPreviousLevel());
    EXPECT_FALSE(levels->goToNextLevel());
    EXPECT_EQ(levels->savedInfos()->get("currentLevel"), Value(1));

    // With true the move opens the lock for good, so the entry itself changes to false.
    EXPECT_TRUE(levels->goToNextLevel(true));
    EXPECT_EQ(levels->getLevel()->get("name"), Value("park"));
    EXPECT_EQ(levels->levels()->at(2).asTable()->get("locked"), Value(false));
    // Back to 1 and forward to 2 without the argument shows that park stayed open. The next call
    // opens harbour at 3, and the last is refused because unlocking cannot lead past the end.
    EXPECT_TRUE(levels->goToPreviousLevel());
    EXPECT_TRUE(levels->goToNextLevel());
    EXPECT_TRUE(levels->goToNextLevel(true));
    EXPECT_FALSE(levels->goToNextLevel(true));

    // The run has not been stopped, so the moves must have been saved as they were made.
    const auto stored = list.onDisk();
    EXPECT_EQ(stored->get("currentLevel"), Value(3));
    EXPECT_EQ(savedLocks(stored), (std::vector<bool>{false, false, false}));
}

TEST(GVGameLevelsManager, SavedLocksAndTheCurrentLevelOutlastTheRun) {
    LevelList list;
    const auto first = list.make(threeLevels());
    first->setLevelLockedByName("park", false);
    first->setLevel("park");
    list.runs.stop();

    // The game's list says the park is locked, and a fourth level has been added.
    list.runs.start();
    // This list locks park again, so an open park can only come from the record.
    auto levels = threeLevels();
    levels->append(Table::of({{"name", "docks"}}));
    const auto later = list.make(levels);
    EXPECT_EQ(later->getLevel()->get("name"), Value("park"));
    EXPECT_EQ(later->levels()->at(2).asTable()->get("locked"), Value(false));
    EXPECT_EQ(later->levels()->at(3).asTable()->get("locked"), Value(true));
    // The new level has no locked field and no saved entry. It gets an explicit false, and the
    // saved list grows from three locks to four.
    EXPECT_EQ(later->levels()->at(4).asTable()->get("locked"), Value(false));
    EXPECT_EQ(savedLocks(later->savedInfos()), (std::vector<bool>{false, false, true, false}));
}

TEST(GVGameLevelsManager, LookupsAnnotateTheEntry) {
    struct Case {
        double position;
        bool found;
        Value previous;
        Value next;
    };
    // A missing neighbour is nil, as before position 1 and after position 3. Positions 0 and 4 are
    // the nearest ones outside the list.
    const Case cases[] = {
        {1, true, Value(), 2}, {2, true, 1, 3},    {3, true, 2, Value()},
        {0, false, {}, {}},    {4, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        LevelList list;
        const auto levels = list.make(threeLevels());
        const auto entry = levels->getLevelForIndex(c.position);
        // A mismatch leaves the whole test here, so the line below skips only cases that expect no
        // entry.
        ASSERT_EQ(entry != nullptr, c.found);
        if (!entry) continue;
        EXPECT_EQ(entry->get("index"), Value(c.position));
        EXPECT_EQ(entry->get("previousIndex"), c.previous);
        EXPECT_EQ(entry->get("nextIndex"), c.next);
        const auto saved = levels->savedInfos()->table("levels")->table(c.position);
        EXPECT_EQ(entry->get("savedInfos"), Value(saved));
    }
}

TEST(GVGameLevelsManager, NamesFindLevelsAndTheLaterOfTwoWins) {
    LevelList list;
    auto entries = threeLevels();
    // Park now stands at 2, locked, and at 4, open. Its name leads to 4.
    entries->append(Table::of({{"name", "park"}}));
    const auto levels = list.make(entries);
    EXPECT_EQ(levels->levelIndexByName("park"), 4);
    EXPECT_EQ(levels->levelIndexByName("moon"), std::nullopt);
    EXPECT_EQ(levels->getLevelForName("harbour")->get("index"), Value(3));
    EXPECT_EQ(levels->getLevelForName("moon"), nullptr);
    EXPECT_TRUE(levels->setLevel("harbour"));
    EXPECT_EQ(levels->getLevel()->get("name"), Value("harbour"));

    // Only street changes. The unknown name passes without error or effect, whereas setLevel
    // throws for one.
    levels->setLevelLockedByName("street", true);
    levels->setLevelLockedByName("moon", true);
    EXPECT_EQ(levels->getLevelForIndex(1)->get("locked"), Value(true));
    EXPECT_EQ(savedLocks(list.onDisk()), (std::vector<bool>{true, true, true, false}));
}

TEST(GVGameLevelsManager, SetLevelStoresAnyPositionButRefusesWhatIsNone) {
    LevelList list;
    const auto levels = list.make(threeLevels());
    // Position 7 is stored although there are three levels, so a caller must expect a null level
    // after a successful setLevel.
    EXPECT_TRUE(levels->setLevel(7));
    EXPECT_EQ(levels->getLevel(), nullptr);
    EXPECT_FALSE(levels->goToNextLevel(true));
    EXPECT_EQ(list.onDisk()->get("currentLevel"), Value(7));

    struct Case {
        Value level;
        const char* message;
    };
    // A name that finds no level is reported as nil, not as a string. Infinity is a number, so it
    // gets a message of its own.
    const Case cases[] = {
        {"moon", "ERROR : GVGameLevelsManager : setLevel - number expected got nil instead."},
        {true, "ERROR : GVGameLevelsManager : setLevel - number expected got boolean instead."},
        {std::numeric_limits<double>::infinity(),
         "ERROR : GVGameLevelsManager : setLevel - a finite number expected got inf instead."},
    };
    // Made in the same run, this manager takes over the stored 7, and the last check shows that
    // the refused calls left it alone.
    const auto again = list.make(threeLevels());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THAT([&] { again->setLevel(c.level); },
                    ThrowsMessage<gv::AssertionError>(StrEq(c.message)));
    }
    EXPECT_EQ(again->savedInfos()->get("currentLevel"), Value(7));
}

TEST(GVGameLevelsManager, ARecordOfTheWrongShapeIsMendedWithAWarning) {
    struct Case {
        const char* what;
        Value stored;
        const char* warning;
        double current;
        std::vector<bool> locks;
    };
    // Fields are mended one by one. In the second case currentLevel falls back to 1, the locks at
    // 1 and 2 come from the game's list (false, true), and the good false at 3 outweighs harbour's
    // own true. In the third, currentLevel 3 survives the loss of the list.
    const Case cases[] = {
        {"a text",
         "level two",
         "WARNING : GVGameLevelsManager : initWithParams - the record under "
         "'GVGameLevelsManager' is not a table; a new one starts.",
         1,
         {false, true, true}},
        {"bad fields beside good ones",
         Table::of({{"currentLevel", "two"},
                    {"levels", Table::list({Table::of({{"locked", "yes"}}), 5,
                                            Table::of({{"locked", false}})})}}),
         "WARNING : GVGameLevelsManager : initWithParams - the record under "
         "'GVGameLevelsManager' held bad fields (currentLevel, levels[1].locked, levels[2]); "
         "they start afresh.",
         1,
         {false, true, false}},
        {"a list that is no table",
         Table::of({{"currentLevel", 3}, {"levels", "all open"}}),
         "WARNING : GVGameLevelsManager : initWithParams - the record under "
         "'GVGameLevelsManager' held bad fields (levels); they start afresh.",
         3,
         {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelList list;
        list.settings().write(kKey, c.stored);
        // Clearing the output just before make() means that the warning must be the only thing it
        // prints.
        list.runs.app().clearPrinted();
        const auto levels = list.make(threeLevels());
        EXPECT_EQ(list.runs.app().printed(), std::vector<std::string>{c.warning});
        const auto stored = list.onDisk();
        EXPECT_EQ(stored->get("currentLevel"), Value(c.current));
        EXPECT_EQ(savedLocks(stored), c.locks);
    }
}
