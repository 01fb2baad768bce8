#include "Screens/ScreenGame/GameStage.hpp"

#include "RoundFixture.hpp"

using namespace round_testing;
using gv::Value;
using zorvane::kDaytimeMode;
using zorvane::kNormalMode;

namespace {

bool gone(const Round& round, const EnemyPtr& enemy) {
    const auto& items = round.game->itemStage()->items();
    return enemy->destroyed() && std::find(items.begin(), items.end(), enemy) == items.end();
}

// A prisoner kept in the light does not escape after its 20 seconds; once it stands in the dark
// it goes at the next check, at most five frames later, and costs nothing.
TEST(GameStage, APrisonerEscapesOnlyOutOfTheLight) {
    Round round(kNormalMode);
    round.start();
    const auto prisoner = round.spawn("normal", 100, 200);
    round.pin(prisoner, [&] { return round.spot(); });
    round.app.advance(25000);
    EXPECT_FALSE(prisoner->removing());
    round.unpinAll();
    round.pin(prisoner, [&] { return round.darkestCorner(); });
    round.app.stepFrame();  // now in the dark
    int frames = 0;
    while (!prisoner->removing() && frames < 20) {
        round.app.stepFrame();
        ++frames;
    }
    EXPECT_LE(frames, 5);
    round.app.stepFrame();
    EXPECT_TRUE(gone(round, prisoner));
    EXPECT_EQ(round.game->livesCount(), 3);
}

TEST(GameStage, APrisonerIsNotOldEnoughToEscapeBeforeTwentySeconds) {
    Round round(kNormalMode);
    round.start();
    const auto prisoner = round.spawn("normal", 100, 200);
    round.pin(prisoner, [&] { return round.darkestCorner(); });
    round.app.advance(19900);
    EXPECT_FALSE(prisoner->removing());
    round.app.advance(300);
    EXPECT_TRUE(prisoner->removing());
}

// In daytime the escape needs no darkness: the walker leaves by a side edge at its own speed
// and only then is removed.
TEST(GameStage, InDaytimeAnEscapingWalkerWalksOffBeforeItIsRemoved) {
    Round round(kDaytimeMode);
    round.start();
    const auto prisoner = round.spawn("normal", 240, 200);
    round.app.advance(20200);
    ASSERT_TRUE(prisoner->removing());
    EXPECT_FALSE(prisoner->canRemove());
    EXPECT_EQ(prisoner->sprite()->sequence(), "walking");
    ASSERT_TRUE(round.advanceUntil([&] { return gone(round, prisoner); }, 10000));
    const double x = prisoner->sprite()->x();
    EXPECT_TRUE(x == 480 + 50 || x == -50) << x;
    EXPECT_EQ(round.game->livesCount(), 3);
}

TEST(GameStage, ABombExplodesAtTheFirstCheckAfterThreeSecondsAndTakesOneLife) {
    Round round(kNormalMode);
    round.start();
    const auto bomb = round.spawn("bomb", 100, 200);
    round.pin(bomb, [&] { return round.spot(); });  // lit or not
    round.app.advance(2950);
    EXPECT_FALSE(bomb->removing());
    round.app.clearPrinted();
    round.app.audio().clearCalls();
    ASSERT_TRUE(round.advanceUntil([&] { return bomb->removing(); }, 200));
    EXPECT_EQ(round.game->livesCount(), 2);
    EXPECT_TRUE(round.played("KBombExplosionSound"));
    EXPECT_EQ(bomb->sprite()->sequence(), "notCaptured");
    round.unpinAll();
    round.app.advance(900);
    EXPECT_TRUE(gone(round, bomb));
    EXPECT_EQ(round.game->livesCount(), 2);
}

// A held bomb's fuse stands still; the hold disarms it after 1000 ms, or at the first check with a
// fast disarm in stock, which is spent. A disarmed bomb gives and costs nothing.
TEST(GameStage, AHeldBombIsDisarmedAfterItsHoldTime) {
    struct Case {
        int fastDisarms;
        double holdBefore;  // held this long, the bomb is still there
        double disarmedBy;  // and this long, it has gone
        const char* sound;
    };
    for (const Case c :
         {Case{0, 1000, 1100, "KBombSlowDesarmSound"}, Case{2, 0, 100, "KBombFastDesarmSound"}}) {
        Round round(kNormalMode);
        Round::credits()->setCredits("kCreditFastBombRemove", c.fastDisarms);
        round.start();
        const auto bomb = round.spawn("bomb", 100, 200);
        EXPECT_EQ(bomb->holdSprite()->sequence(), c.fastDisarms ? "fast" : "slow");
        round.app.advance(2500);
        round.app.audio().clearCalls();
        Round::touchEnemy(bomb, "began");
        const double heldAt = round.app.runtime().getTimer();
        EXPECT_TRUE(bomb->holdSprite()->isPlaying());
        round.app.advance(c.holdBefore);
        if (c.holdBefore > 0) {
            EXPECT_FALSE(bomb->removing());
        }
        ASSERT_TRUE(round.advanceUntil([&] { return bomb->removing(); }, c.disarmedBy));
        EXPECT_GT(round.app.runtime().getTimer() - heldAt, c.fastDisarms ? 1000.0 / 70 : 1000.0);
        EXPECT_TRUE(round.played(c.sound));
        EXPECT_FALSE(bomb->holdSprite()->isVisible());
        EXPECT_EQ(Round::credits()->getCredits("kCreditFastBombRemove"),
                  Value(std::max(0, c.fastDisarms - 1)));
        round.app.stepFrame();
        EXPECT_TRUE(gone(round, bomb));
        EXPECT_EQ(round.game->livesCount(), 3);
        EXPECT_EQ(round.game->scoreCurrent(), 0);
    }
}

TEST(GameStage, ASpawnInTheLightIsMovedOutInTheDarkModesOnly) {
    for (const int mode : {kNormalMode, kDaytimeMode}) {
        Round round(mode);
        round.start();
        round.app.advance(500);
        const auto spot = round.spot();
        const auto enemy = round.spawn("special", spot.x, spot.y);
        const double x = enemy->sprite()->x(), y = enemy->sprite()->y();
        if (mode == kDaytimeMode) {
            EXPECT_EQ(x, spot.x);
            EXPECT_EQ(y, spot.y);
        } else {
            EXPECT_FALSE(round.game->isLit(x, y));
            EXPECT_GE(x, 60);
            EXPECT_LE(x, 420);
            EXPECT_GE(y, 100);
            EXPECT_LE(y, 280);
        }
    }
}

TEST(GameStage, TheTrashCanAndTheManholeStayForTheWholeRound) {
    Round round(kDaytimeMode);
    auto game = round.start();
    const auto statics = game->itemStage()->items();
    ASSERT_EQ(statics.size(), 2u);
    round.app.advance(59000);
    for (const auto& s : statics) {
        EXPECT_FALSE(s->removing());
        EXPECT_FALSE(s->destroyed());
    }
    game->finishItemStage();
    for (const auto& s : statics) EXPECT_TRUE(s->destroyed());
}

// Taps on a character that is already leaving never queue it twice, and it is destroyed once.
TEST(GameStage, ACharacterBeingRemovedIsDestroyedOnceHoweverOftenItIsTapped) {
    Round round(kDaytimeMode);
    auto game = round.start();
    const auto caught = round.spawn("normal", 200, 200);
    const auto walker = round.spawn("normal", 300, 200);
    Round::tapEnemy(caught);
    round.app.advance(20200);  // the walker times out and walks off
    ASSERT_TRUE(walker->removing());
    for (int i = 0; i < 5; ++i) {
        Round::tapEnemy(caught);
        Round::tapEnemy(walker);
    }
    const auto& leaving = game->itemStage()->itemsToRemove();
    EXPECT_EQ(std::count(leaving.begin(), leaving.end(), caught), caught->destroyed() ? 0 : 1);
    EXPECT_EQ(std::count(leaving.begin(), leaving.end(), walker), 1);
    // The walker caught on its way out counts once.
    EXPECT_EQ(game->scoreCurrent(), 2);
    ASSERT_TRUE(
        round.advanceUntil([&] { return gone(round, walker) && gone(round, caught); }, 10000));
    EXPECT_TRUE(game->itemStage()->itemsToRemove().empty());
    EXPECT_TRUE(caught->mark()->isRemoved());
}

TEST(GameStage, FinishDestroysEveryCharacterOnceAndEmptiesTheLists) {
    Round round(kNormalMode);
    auto game = round.start();
    const auto prisoner = round.spawn("normal", 200, 200);
    game->itemStage()->removeItemOnUpdate(prisoner);  // in both lists
    game->finishItemStage();
    EXPECT_TRUE(prisoner->destroyed());
    EXPECT_TRUE(prisoner->isRemoved());
    EXPECT_TRUE(game->itemStage()->items().empty());
    EXPECT_TRUE(game->itemStage()->itemsToRemove().empty());
    EXPECT_EQ(game->stageGroup()->numChildren(), 0u);
}

}  // namespace
