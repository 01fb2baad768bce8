/*
 * Checks how a round's item stage chooses and places its characters. The first test calls the
 * weighted choice directly; the others build a Round, whose constructor stores the mode and seeds
 * the generator before start() makes the game, so the draws repeat for a given seed. Most results
 * are read before a frame has run, while the zapper test steps the clock from one tween stage to
 * the next.
 */
#include "Screens/ScreenGame/ItemStage.hpp"

#include <map>

#include "RoundFixture.hpp"

using namespace round_testing;
using gv::Value;
using zorvane::ItemStage;
using zorvane::kDaytimeMode;
using zorvane::kNormalMode;

namespace {

gv::TablePtr weights(int normal, int special, int bomb, int powerup) {
    return gv::Table::of(
        {{"normal", normal}, {"special", special}, {"bomb", bomb}, {"powerup", powerup}});
}

TEST(ItemStage, TheKindOfADrawFollowsTheWeightsInOrder) {
    struct Case {
        long long r;
        gv::TablePtr weights;
        std::optional<std::string> kind;
    };
    const auto wave1 = weights(100, 0, 0, 0);
    const auto wave2 = weights(50, 50, 0, 0);
    const auto wave10 = weights(21, 60, 17, 2);
    // Running sums decide: for wave10 they are 21, 81, 98 and 100, and a draw takes the first kind
    // whose sum reaches it, so 21 is still normal and 22 already special. A weight of 0 is passed
    // over, even by a draw of 1. Four tens add up to 40, so a draw of 60 finds no kind and gives
    // nullopt.
    const Case cases[] = {
        {1, wave1, "normal"},
        {100, wave1, "normal"},
        {50, wave2, "normal"},
        {51, wave2, "special"},
        {21, wave10, "normal"},
        {22, wave10, "special"},
        {81, wave10, "special"},
        {82, wave10, "bomb"},
        {98, wave10, "bomb"},
        {99, wave10, "powerup"},
        {100, wave10, "powerup"},
        {1, weights(0, 0, 100, 0), "bomb"},
        {60, weights(10, 10, 10, 10), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemStage::kindFor(c.r, c.weights), c.kind) << c.r;
    }
}

// Many batches of one spawn under the last wave's weights: the kinds in their shares and every
// record on the street band, bombs among the controller's own children.
TEST(ItemStage, SpawnRecordsComeInTheWavesSharesAndOnTheStreet) {
    for (const int mode : {kNormalMode, kDaytimeMode}) {
        Round round(mode, 5);
        auto game = round.start();
        auto stage = game->itemStage();
        stage->setProbabilities(weights(21, 60, 17, 2));
        constexpr int kBatches = 3000;
        // No frame runs here, so the records stay in the buffer to be counted.
        for (int i = 0; i < kBatches; ++i) stage->addItemParamsToBuffer();
        std::map<std::optional<int>, int> kinds;
        for (const auto& record : stage->itemParamsBuffer()) {
            const auto type = record.info.enemyType;
            kinds[type]++;
            const double x = *record.x, y = *record.y;
            if (type == zorvane::kBombType) {
                EXPECT_EQ(record.group.lock(), platform::GroupPtr(game));
            } else {
                EXPECT_EQ(record.group.lock(), game->stageGroup());
            }
            // Daytime street characters enter from 50 beyond either side of the 480-wide field,
            // hence -50 or 530; bombs appear inside the field in both modes.
            if (mode == kDaytimeMode && type != zorvane::kBombType) {
                EXPECT_TRUE(x == 530 || x == -50) << x;
                EXPECT_GE(y, 50);
                EXPECT_LE(y, 285);
            } else {
                EXPECT_GE(x, 60);
                EXPECT_LE(x, 420);
                EXPECT_GE(y, 70);
                EXPECT_LE(y, 280);
            }
        }
        // The margins exceed three standard deviations: 630 of this type are expected with a
        // deviation of about 22, against a margin of 80.
        EXPECT_NEAR(kinds[zorvane::kEnemyType], 0.21 * kBatches, 80);
        EXPECT_NEAR(kinds[zorvane::kNPCType], 0.60 * kBatches, 90);
        EXPECT_NEAR(kinds[zorvane::kBombType], 0.17 * kBatches, 70);
        EXPECT_NEAR(kinds[zorvane::kPowerupType], 0.02 * kBatches, 30);
    }
}

TEST(ItemStage, TheTrashCanLiesInTheLeftHalfAndTheManholeInTheRight) {
    // Each round yields one pair of places, so the seed is varied to sample the ranges.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Round round(kNormalMode, seed);
        auto game = round.start();
        const auto& items = game->itemStage()->items();
        ASSERT_EQ(items.size(), 2u);
        const auto can = items[0]->sprite(), manhole = items[1]->sprite();
        EXPECT_GE(can->x(), 50);
        EXPECT_LE(can->x(), 190);
        // This range mirrors the can's about x = 240, which keeps the two at least 100 apart
        // wherever each is drawn.
        EXPECT_GE(manhole->x(), 290);
        EXPECT_LE(manhole->x(), 430);
        for (const auto& s : {can, manhole}) {
            EXPECT_GE(s->y(), 70);
            EXPECT_LE(s->y(), 220);
        }
    }
}

TEST(ItemStage, AMothStartsAtTheTopLeftCornerAboveTheFieldAndBuzzes) {
    Round round;
    auto game = round.start();
    // Drops the sounds of the start, so that played() answers only for the moths.
    round.app.audio().clearCalls();
    game->addBoss();
    game->addBoss();
    const auto moths = round.itemsOfType(zorvane::kEnemyTypeBoss);
    ASSERT_EQ(moths.size(), 2u);  // the first need not be gone when the next comes
    const auto& moth = moths[0];
    EXPECT_EQ(moth->parent(), platform::GroupPtr(game));
    EXPECT_EQ(moth->sprite()->x(), 0);
    EXPECT_EQ(moth->sprite()->y(), 0);
    EXPECT_DOUBLE_EQ(moth->sprite()->yScale(), 0.8);
    EXPECT_TRUE(round.played("kInsectFlyingSound"));
    EXPECT_FALSE(moth->transitions().empty());  // flying
}

// With the bug remover the moth cannot be tapped: it is carried up to the zapper, which sparks
// from 0.8 s, the moth falls after 1 s and the zapper is gone after 1.5 s, pause or not.
TEST(ItemStage, TheZapperTakesTheMothWhileTheBugRemoverIsOwned) {
    Round round;
    Round::credits()->setCredits("kCreditBugRemover", 1);
    auto game = round.start();
    const auto before = game->numChildren();
    game->addBoss();
    const auto moth = round.itemsOfType(zorvane::kEnemyTypeBoss).at(0);
    // Children count from 1 and the newest comes last, so this index finds the zapper; the cast
    // gives null for anything but a sprite.
    const auto zapper =
        std::dynamic_pointer_cast<platform::Sprite>(game->child(game->numChildren()));
    ASSERT_TRUE(zapper);
    EXPECT_EQ(game->numChildren(), before + 2);
    EXPECT_EQ(zapper->x(), 240);
    EXPECT_EQ(zapper->y(), -89);
    EXPECT_FALSE(Round::touchEnemy(moth, "began"));
    EXPECT_EQ(moth->tapsToDefeat(), 10);

    game->pause();  // the zapper's tweens run through a pause
    // Stops between the sparks at 0.8 s and the fall at 1 s: the zapper has come down from -89 to
    // 89 and the moth is still held.
    round.app.advance(850);
    EXPECT_EQ(zapper->sequence(), "01");
    EXPECT_TRUE(zapper->isPlaying());
    EXPECT_NEAR(zapper->y(), 89, 1e-6);
    EXPECT_TRUE(round.played("kInsectDyingLightSound"));
    EXPECT_FALSE(moth->removing());
    // Now 1.05 s in, just 50 ms into the fall, so the moth is still above y = 200.
    round.app.advance(200);
    EXPECT_NEAR(moth->sprite()->x(), 240, 1e-6);
    EXPECT_TRUE(moth->removing());
    // Carried to 100 below the top edge, and falling from there.
    EXPECT_GT(moth->sprite()->y(), 100);
    EXPECT_LT(moth->sprite()->y(), 200);
    EXPECT_EQ(moth->sprite()->sequence(), "captured");
    round.app.advance(500);
    EXPECT_TRUE(zapper->isRemoved());
    EXPECT_EQ(zapper->sequence(), "00");
    // The remover is not used up, and the moth costs no life.
    EXPECT_EQ(Round::credits()->getCredits("kCreditBugRemover"), Value(1));
    EXPECT_EQ(game->livesCount(), 3);
}

}  // namespace
