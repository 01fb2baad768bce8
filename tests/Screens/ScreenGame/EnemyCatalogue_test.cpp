/*
 * Reads the enemy catalogue through its two lookups, one giving a single template for an id and
 * the other the whole list, and checks the records that come back. It covers unknown ids, list
 * order, independence of copies, atlas frame runs, optional bonuses, even drawing and exit
 * destinations. The tests share a fixture that builds a Round before asking for the catalogue, and
 * none of them starts the round.
 */
#include "Screens/ScreenGame/EnemyCatalogue.hpp"

#include <map>

#include "RoundFixture.hpp"

using namespace round_testing;
using zorvane::EnemyCatalogue;

namespace {

// Members are initialised in the order they are declared, so the Round exists before the catalogue
// is fetched. Keep that order when adding fields.
struct CatalogueFixture : ::testing::Test {
    Round round;
    std::shared_ptr<EnemyCatalogue> catalogue = Round::catalogue();

    // The atlas frames a template's animation covers, by name.
    std::vector<std::string> frameNames(const zorvane::EnemyInfo& info, const std::string& name) {
        // The animation name must exist in the template and its image in the atlas, since both
        // results are dereferenced unchecked.
        const auto& atlas = catalogue->atlasFor(info.enemyType);
        const auto* a = info.animation(name);
        std::vector<std::string> names;
        const auto index = atlas.frameIndex(a->imageName);
        for (const auto& [frame, i] : atlas.descriptor->table("frameIndex")->entries()) {
            const auto n = static_cast<std::size_t>(i.asNumber());
            // A run is half open: a first index of 5 with 3 frames takes in 5, 6 and 7.
            if (n >= *index && n < *index + std::size_t(a->framesNumber)) {
                names.push_back(frame.asString());
            }
        }
        // Sorted by name, so expected lists must be written alphabetically and not in atlas order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CatalogueFixture, AnIdOutsideTheCatalogueGivesNothing) {
    // Ids must match exactly: "Normal" and "statics" fail although "normal" and "static" are
    // known.
    for (const char* id : {"", "Normal", "npc", "statics"}) {
        EXPECT_FALSE(catalogue->sortItemInfo(id)) << id;
        EXPECT_FALSE(catalogue->itemInfo(id)) << id;
    }
}

TEST_F(CatalogueFixture, EachIdListsItsTemplatesInOrder) {
    struct Case {
        const char* id;
        std::size_t count;
        std::vector<int> types;
    };
    const Case cases[] = {
        {"normal", 1, {zorvane::kEnemyType}},
        {"bomb", 1, {zorvane::kBombType}},
        {"special", 7, std::vector<int>(7, zorvane::kNPCType)},
        {"boss", 1, {zorvane::kEnemyTypeBoss}},
        {"powerup", 3, std::vector<int>(3, zorvane::kPowerupType)},
    };
    for (const auto& c : cases) {
        const auto list = catalogue->itemInfo(c.id);
        ASSERT_TRUE(list) << c.id;
        // Has to be an ASSERT, because the loop below indexes up to the expected count.
        ASSERT_EQ(list->size(), c.count) << c.id;
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ((*list)[i].enemyType, c.types[i]);
    }
    const auto statics = *catalogue->itemInfo("static");
    ASSERT_EQ(statics.size(), 2u);
    EXPECT_EQ(statics[0].animations[0].imageName, "trashcan");
    EXPECT_EQ(statics[1].animations[0].imageName, "manhole");
    EXPECT_TRUE(statics[1].alwaysBehind);
    EXPECT_FALSE(statics[0].alwaysBehind);
}

TEST_F(CatalogueFixture, CopiesNeverShareARecordWithTheCatalogue) {
    auto first = *catalogue->sortItemInfo("normal");
    // Changes a nested animation as well as a plain field, so a copy that still shared its
    // animation list would be caught too.
    first.animations[3].x = 999;
    first.points = 50;
    const auto second = *catalogue->sortItemInfo("normal");
    EXPECT_EQ(second.points, 1);
    EXPECT_EQ(second.animations[3].x, 0);
}

TEST_F(CatalogueFixture, RunsReachIntoTheNeighbouringNames) {
    const auto moth = *catalogue->sortItemInfo("boss");
    EXPECT_EQ(frameNames(moth, "flying"),
              (std::vector<std::string>{"moth00", "moth01", "mothdead"}));
    const auto prisoner = *catalogue->sortItemInfo("normal");
    EXPECT_EQ(frameNames(prisoner, "captured").size(), 6u);
    const auto& bombs = catalogue->atlasFor(zorvane::kBombType);
    EXPECT_EQ(*bombs.frameIndex("bomb_tap_down"), *bombs.frameIndex("bomb_tap") + 1);
}

// Absent and 0 are different: the marker man gives no time at all, the others 0 seconds.
TEST_F(CatalogueFixture, TheMarkerManHasNoTimeBonusWhileOthersHaveZero) {
    const auto powerups = *catalogue->itemInfo("powerup");
    EXPECT_EQ(powerups[0].increaseTime, 10);
    EXPECT_EQ(powerups[1].increaseTime, 0);
    EXPECT_EQ(powerups[1].increaseLife, 1);
    EXPECT_FALSE(powerups[2].increaseTime);
    EXPECT_TRUE(powerups[2].markEnemies);
    EXPECT_EQ(catalogue->sortItemInfo("bomb")->increaseTime, 0);
    EXPECT_EQ(catalogue->sortItemInfo("boss")->increaseTime, 0);
    EXPECT_EQ(catalogue->sortItemInfo("special")->increaseTime, 0);
}

TEST_F(CatalogueFixture, TheSevenBystandersAreDrawnAlike) {
    std::map<std::string, int> counts;
    // With seven templates 1000 draws each are expected. The tolerance of 120 is about four
    // standard deviations (roughly 29), so a fair draw seldom falls outside it.
    constexpr int kDraws = 7000;
    for (int i = 0; i < kDraws; ++i) {
        counts[catalogue->sortItemInfo("special")->animations[0].imageName]++;
    }
    ASSERT_EQ(counts.size(), 7u);
    for (const auto& [idle, n] : counts) {
        EXPECT_NEAR(n, kDraws / 7, 120) << idle;
    }
}

TEST_F(CatalogueFixture, DestinationsAreTheScreenEdgesAtLoadTime) {
    const auto prisoner = *catalogue->sortItemInfo("normal");
    const auto* fly = prisoner.animation("prisonerfly");
    EXPECT_EQ(fly->x, 0);
    EXPECT_EQ(fly->y, 0);
    const auto moth = *catalogue->sortItemInfo("boss");
    // The moth's target lies 100 units below a 320 unit high screen, and it has no x target at
    // all, unlike the prisoner, whose 0 is a real destination.
    EXPECT_EQ(moth.animation("captured")->y, 320 + 100);
    EXPECT_FALSE(moth.animation("captured")->x);
}

}  // namespace
