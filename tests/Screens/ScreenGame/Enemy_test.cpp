/*
 * Puts characters into a started round and checks how they are removed, paused, marked, tapped and
 * torn down. Apart from the depth scale, which needs only a height, each test builds its own
 * Round, starts it, and then spawns a character or takes one of the static items already on the
 * stage. Time moves only when the test advances the app, so states between two steps can be
 * checked exactly. Results are read from the character and its sprite, from the game's counters,
 * or from the notifications the round has heard.
 */
#include "Screens/ScreenGame/Enemy.hpp"

#include "RoundFixture.hpp"

using namespace round_testing;
using gv::Value;
using zorvane::kDaytimeMode;
using zorvane::kNormalMode;

namespace {

TEST(Enemy, TheDepthScaleGrowsDownTheScreen) {
    EXPECT_DOUBLE_EQ(Enemy::depthScale(0), 0.8);
    EXPECT_DOUBLE_EQ(Enemy::depthScale(140), 0.9);
    EXPECT_DOUBLE_EQ(Enemy::depthScale(280), 1.0);
}

TEST(Enemy, ASecondRemovalChangesNothing) {
    Round round;
    round.start();
    const auto bystander = round.spawn("special", 200, 200);
    round.app.audio().clearCalls();
    bystander->removeAnimation(true);
    // Counts are taken after the first removal, so its own sound and tweens are the baseline. The
    // repeats use both flag values, as neither may start a second exit.
    const auto calls = round.app.audio().calls().size();
    const auto tweens = bystander->transitions().size();
    bystander->removeAnimation(false);
    bystander->removeAnimation(true);
    EXPECT_EQ(round.app.audio().calls().size(), calls);
    EXPECT_EQ(bystander->transitions().size(), tweens);
    EXPECT_EQ(bystander->sprite()->sequence(), "captured");
}

TEST(Enemy, ADisarmedBombVanishesAtOnceAndTakesNoLife) {
    Round round;
    auto game = round.start();
    const auto bomb = round.spawn("bomb", 200, 200);
    bomb->removeAnimation(true);
    // No time is advanced before this check: the bomb must be removable as soon as the call
    // returns, with no exit tween to wait for.
    EXPECT_TRUE(bomb->canRemove());
    EXPECT_TRUE(bomb->transitions().empty());
    EXPECT_EQ(game->livesCount(), 3);
}

// Each exit animation of the moth and the power-up men takes 0 lives: the count is announced
// once per exit animation.
TEST(Enemy, ExitsAnnounceTheLivesOncePerExitAnimation) {
    // The index picks a template within the id's list, so "powerup" with index 2 is the marker
    // man, who has three exit animations to announce.
    struct Case {
        const char* id;
        std::size_t index;
        std::size_t announcements;
    };
    for (const Case c : {Case{"powerup", 0, 2}, Case{"powerup", 1, 2}, Case{"powerup", 2, 3},
                         Case{"boss", 0, 1}}) {
        Round round;
        auto game = round.start();
        const auto enemy = round.spawn(c.id, 240, 200, c.index);
        // Forgets what the start and the spawn announced, so the count below covers the exit
        // alone.
        round.heard.clear();
        game->itemStage()->removeItemOnUpdate(enemy);
        ASSERT_TRUE(round.advanceUntil([&] { return enemy->destroyed(); }, 5000));
        // Compares number and value together: the marker man must give exactly 3, 3, 3, which also
        // shows that no life was lost.
        EXPECT_EQ(round.values("livesChanged"), std::vector<Value>(c.announcements, Value(3)))
            << c.id << " " << c.index;
    }
}

TEST(Enemy, APauseMovesTheAgeClockForwardByItsLength) {
    Round round;
    round.start();
    const auto prisoner = round.spawn("normal", 200, 200);
    const double created = prisoner->createdTime();
    round.app.advance(500);
    prisoner->pause();
    round.app.advance(2000);
    prisoner->resume();
    // Created at T, paused at T + 500 and resumed at T + 2500, the prisoner ends with a creation
    // time of T + 2000. Its age is still 500 ms, so time spent paused doesn't count towards it.
    EXPECT_NEAR(prisoner->createdTime() - created, 2000, 1e-6);
    EXPECT_FALSE(prisoner->paused());
}

TEST(Enemy, APauseFreezesTheWalkAndTheWait) {
    Round round;
    round.start();
    const auto prisoner = round.spawn("normal", 200, 200);
    round.app.advance(300);
    prisoner->pause();
    const double x = prisoner->sprite()->x(), y = prisoner->sprite()->y();
    const auto sequence = prisoner->sprite()->sequence();
    round.app.advance(5000);
    EXPECT_EQ(prisoner->sprite()->x(), x);
    EXPECT_EQ(prisoner->sprite()->y(), y);
    // An unchanged sequence shows that the wait is held too; a timer still running could have
    // switched the animation within the 5 seconds.
    EXPECT_EQ(prisoner->sprite()->sequence(), sequence);
    EXPECT_FALSE(prisoner->sprite()->isPlaying());
}

TEST(Enemy, MarkingTwiceThenOffLeavesNoFollower) {
    Round round;
    round.start();
    const auto prisoner = round.spawn("normal", 200, 200);
    // The baseline count lets the test see one listener added by two markings and none left after
    // unmarking, whatever else listens to the frame event.
    const auto listeners = round.app.runtime().events().listeners("enterFrame").size();
    prisoner->markSelf(true);
    prisoner->markSelf(true);
    EXPECT_EQ(round.app.runtime().events().listeners("enterFrame").size(), listeners + 1);
    round.app.advance(500);
    EXPECT_DOUBLE_EQ(prisoner->mark()->x(), prisoner->sprite()->x());
    EXPECT_DOUBLE_EQ(prisoner->mark()->y(), prisoner->sprite()->y());
    prisoner->markSelf(false);
    EXPECT_FALSE(prisoner->mark()->isVisible());
    EXPECT_EQ(round.app.runtime().events().listeners("enterFrame").size(), listeners);
    // Only walking prisoners carry a mark.
    const auto bystander = round.spawn("special", 200, 200);
    bystander->markSelf(true);
    EXPECT_FALSE(bystander->mark());
}

TEST(Enemy, ACapturedMarkedPrisonerKeepsItsMarkUntilItHasFlown) {
    Round round;
    auto game = round.start();
    const auto prisoner = round.spawn("normal", 200, 200);
    prisoner->markSelf(true);
    Round::tapEnemy(prisoner);
    EXPECT_EQ(prisoner->parent(), platform::GroupPtr(game));  // above the darkness
    round.app.advance(700);
    EXPECT_EQ(prisoner->sprite()->sequence(), "prisonerfly");
    EXPECT_TRUE(prisoner->mark()->isVisible());
    EXPECT_EQ(prisoner->mark()->rotation(), prisoner->sprite()->rotation());
    ASSERT_TRUE(round.advanceUntil([&] { return prisoner->destroyed(); }, 2000));
    // The origin is the destination the catalogue gives for "prisonerfly". The test's own pointer
    // keeps the character readable after it is destroyed.
    EXPECT_NEAR(prisoner->sprite()->x(), 0, 1e-6);
    EXPECT_NEAR(prisoner->sprite()->y(), 0, 1e-6);
    EXPECT_TRUE(prisoner->mark()->isRemoved());
    EXPECT_FALSE(prisoner->markFollowing());
}

TEST(Enemy, AWalkerFacesWhereItGoes) {
    Round round;
    round.start();
    const auto prisoner = round.spawn("normal", 200, 200);
    // Samples 20 seconds of walking in half-second steps. Moments without a tween, or with one
    // that leaves x unchanged, have no direction to compare and are skipped.
    for (int i = 0; i < 40; ++i) {
        const auto tweens = prisoner->transitions();
        if (!tweens.empty()) {
            const auto range = tweens[0]->range(gv::TweenProperty::x);
            ASSERT_TRUE(range);
            if (range->change != 0) {
                // The artwork faces left: going right mirrors it.
                EXPECT_EQ(prisoner->sprite()->xScale() < 0, range->change > 0);
                EXPECT_EQ(prisoner->mark()->xScale() < 0, range->change > 0);
            }
        }
        round.app.advance(500);
    }
}

TEST(Enemy, ATapOnAStaticAtRestRestartsItsWaitAtItsOwnHeight) {
    Round round;
    auto game = round.start();
    // On a freshly started stage item 0 is the trash can and item 1 the manhole, which the later
    // tests rely on as well.
    const auto can = game->itemStage()->items()[0];
    can->enemyAnimation(std::string("idle"));
    round.app.advance(100);
    // Moves the sprite 7 units off its resting height, so that the check below can tell a real
    // reset from a sprite that never moved.
    can->sprite()->setY(can->initialY() + 7);
    Round::tapEnemy(can);
    EXPECT_EQ(can->sprite()->sequence(), "idle");
    EXPECT_EQ(can->sprite()->y(), can->initialY());
    EXPECT_EQ(game->livesCount(), 3);
    EXPECT_EQ(game->scoreCurrent(), 0);
    // A tap at rest must not use up the one tap a peeking figure takes.
    EXPECT_EQ(can->tapsToDefeat(), 1);
}

TEST(Enemy, APeekingPrisonerTappedScoresAndLeavesACaughtFigureThatFliesOff) {
    Round round;
    auto game = round.start();
    const auto can = game->itemStage()->items()[0];
    can->enemyAnimation(std::string("prisonerCan"));
    const auto children = game->numChildren();
    Round::tapEnemy(can);
    EXPECT_EQ(game->scoreCurrent(), 1);
    EXPECT_EQ(round.values("timeChanged").back(), Value(62));
    EXPECT_EQ(can->info().enemyType, zorvane::kRegularType);  // back to rest
    ASSERT_EQ(game->numChildren(), children + 1);
    // Children are numbered from 1, so the child at numChildren() is the last one added, here the
    // caught figure. It belongs to the game and not to the can, which is already back at rest.
    const auto caught = game->child(game->numChildren());
    EXPECT_DOUBLE_EQ(caught->y(), can->sprite()->y() - 30);
    round.app.advance(900);
    EXPECT_TRUE(caught->isRemoved());
    EXPECT_NEAR(caught->x(), 0, 1e-6);
}

TEST(Enemy, TheCatInTheTrashCanCostsALifeAndItsFigureGoesAfter400Ms) {
    Round round;
    auto game = round.start();
    const auto can = game->itemStage()->items()[0];
    can->enemyAnimation(std::string("catCan"));
    const auto children = game->numChildren();
    Round::tapEnemy(can);
    EXPECT_EQ(game->livesCount(), 2);
    ASSERT_EQ(game->numChildren(), children + 1);
    const auto cat = game->child(game->numChildren());
    // The checks at 350 and 450 ms stand on either side of the 400 ms at which the figure goes.
    round.app.advance(350);
    EXPECT_FALSE(cat->isRemoved());
    round.app.advance(100);
    EXPECT_TRUE(cat->isRemoved());
}

TEST(Enemy, TheManholeWorkerTappedIsLiftedThenTheManholeReturnsToItsHeight) {
    Round round;
    auto game = round.start();
    const auto manhole = game->itemStage()->items()[1];
    // The height is read after the worker appears and before the tap, so the 10 unit lift and the
    // return are both measured from it.
    manhole->enemyAnimation(std::string("workerManhole"));
    const double y = manhole->sprite()->y();
    Round::tapEnemy(manhole);
    EXPECT_EQ(game->livesCount(), 2);
    EXPECT_EQ(manhole->sprite()->sequence(), "workerCaptured");
    EXPECT_EQ(manhole->sprite()->y(), y - 10);
    ASSERT_TRUE(round.advanceUntil(
        [&] { return manhole->sprite()->sequence() != "workerCaptured"; }, 2000));
    EXPECT_EQ(manhole->sprite()->y(), y);
}

// The fast disarm is read at creation and again at every resume.
TEST(Enemy, TheHoldDisplayFollowsTheFastDisarmStock) {
    Round round;
    round.start();
    // The stock has to be set before the spawn, because the bomb picks its hold display and its
    // sound as it is created.
    Round::credits()->setCredits("kCreditFastBombRemove", 1);
    const auto bomb = round.spawn("bomb", 100, 100);
    EXPECT_EQ(bomb->holdSprite()->sequence(), "fast");
    EXPECT_EQ(bomb->info().capturedSound, "KBombFastDesarmSound");
    bomb->pause();
    Round::credits()->setCredits("kCreditFastBombRemove", 0);
    bomb->resume();
    EXPECT_EQ(bomb->holdSprite()->sequence(), "slow");
    EXPECT_EQ(bomb->info().capturedSound, "KBombSlowDesarmSound");
}

TEST(Enemy, InDaytimeAPrisonerSpawnedAtASideWalksIn) {
    Round round(kDaytimeMode, 3);
    auto game = round.start();
    round.app.advance(5000);
    const auto prisoners = round.itemsOfType(zorvane::kEnemyType);
    ASSERT_FALSE(prisoners.empty());
    for (const auto& p : prisoners) {
        // The bounds leave 50 units beyond each side of a 480 unit wide screen, so a prisoner may
        // still be partly outside but must be on its way in.
        EXPECT_GT(p->sprite()->x(), -50);
        EXPECT_LT(p->sprite()->x(), 530);
    }
}

// Callbacks of characters, tap effects and the zapper hold what they move weakly: a round torn
// down in the middle of all of them leaves nothing to call into.
TEST(Enemy, NothingCallsIntoACharacterAfterTheRoundHasGone) {
    Round round;
    Round::credits()->setCredits("kCreditBugRemover", 1);
    auto game = round.start();
    round.app.stepFrame();  // start-up's install ping to the unset host fails on this frame
    round.app.clearPrinted();
    round.app.advance(4000);
    game->addBoss();  // the zapper is on its way
    const auto can = game->itemStage()->items()[0];
    can->enemyAnimation(std::string("prisonerCan"));
    Round::tapEnemy(can);  // a caught figure flies off
    const auto manhole = game->itemStage()->items()[1];
    manhole->enemyAnimation(std::string("catCan"));
    round.app.advance(300);
    // Restarts while the figure, the manhole and the zapper are still moving, then sets off a
    // second batch, so the teardown meets leftovers of both rounds.
    game->restart();
    round.app.advance(200);
    game->addBoss();
    game->itemStage()->items()[0]->enemyAnimation(std::string("catCan"));
    Round::tapEnemy(game->itemStage()->items()[0]);
    std::weak_ptr<Game> weak = game;
    game->finish();
    game->removeEventListeners();
    game->removeSelf();
    game->finishItemStage();
    // The fixture and the test each hold the game, so both pointers must be dropped before the
    // weak one can show whether anything else still keeps it alive.
    round.game.reset();
    game.reset();
    EXPECT_TRUE(weak.expired());
    // Gives pending timers and tweens 5 seconds to come due; a callback that fails on a vanished
    // object would show as a printed error.
    round.app.advance(5000);
    EXPECT_FALSE(round.app.printedContaining("ERROR"));
}

}  // namespace
