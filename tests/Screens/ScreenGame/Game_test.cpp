/*
 * Plays rounds through the Round fixture, with time moved by hand, and checks the rules of a
 * round: what it announces and in which order, the coins it earns, how it ends, and what taps,
 * pauses and restarts change. A test builds a Round, starts it to get the game, then acts by taps,
 * bus messages or direct calls and advances the app. Results are read from the game itself or from
 * round.heard, the running log of announcements. Several tests clear that log just before the step
 * they examine, so that indexes and counts refer to that step alone.
 */
#include "Screens/ScreenGame/Game.hpp"

#include "RoundFixture.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/GameNetwork.hpp"

using namespace round_testing;
using gv::Value;
using zorvane::kDaytimeMode;
using zorvane::kEndlessmode;
using zorvane::kNormalMode;

namespace {

// The name of the end picture shown, empty when none.
std::string endPicture(const Game& game) {
    // Works backwards from the frame shown to its name in the sheet's frameIndex table, so tests
    // can compare names instead of frame numbers. A frame without a name gives "?", which keeps it
    // apart from the empty result for no picture.
    const auto image = std::dynamic_pointer_cast<platform::SheetImage>(game.endImage());
    if (!image) return "";
    const auto index =
        platform::require("assets.ScreenGame.Game-sheet").toTable()->table("frameIndex");
    for (const auto& [name, i] : index->entries()) {
        if (i == Value(image->frameIndex())) return name.asString();
    }
    return "?";
}

// The size check makes an extra or repeated announcement fail as well as a missing one. Later
// tests lean on these starting values of 3 lives, score 0 and 60 seconds.
TEST(Game, AStartAnnouncesLivesScoreAndTimeInThisOrder) {
    Round round;
    round.start();
    ASSERT_EQ(round.heard.size(), 3u);
    EXPECT_EQ(round.heard[0].name, "livesChanged");
    EXPECT_EQ(round.heard[0].payload[0], Value(3));
    EXPECT_EQ(round.heard[1].name, "scoreChanged");
    EXPECT_EQ(round.heard[1].payload[0], Value(0));
    EXPECT_EQ(round.heard[2].name, "timeChanged");
    EXPECT_EQ(round.heard[2].payload[0], Value(60));
}

// The coins a round's score earns in a mode, with or without the doubling credit.
struct CoinsCase {
    // May also hold a value that is none of the three modes, as the test of the cap does.
    int mode;
    bool doubled;
    int score;
    // The final amount, after any cap, doubling and rounding down.
    int coins;
};

// The rows fix the order of the arithmetic. In normal mode 101 earns 201 but 403 when doubled, so
// the fraction is dropped after the doubling, not before. In the capped modes the same score earns
// 200 and 400, so the limit is 200 for a plain round and twice that for a doubled one.
TEST(Game, TheCoinsOfAScore) {
    const CoinsCase cases[] = {
        {kNormalMode, false, 0, 0},      {kNormalMode, false, 1, 0},
        {kNormalMode, false, 2, 1},      {kNormalMode, false, 10, 9},
        {kNormalMode, false, 20, 24},    {kNormalMode, false, 50, 80},
        {kNormalMode, false, 100, 199},  {kNormalMode, false, 101, 201},
        {kNormalMode, true, 1, 1},       {kNormalMode, true, 10, 19},
        {kNormalMode, true, 101, 403},   {kDaytimeMode, false, 100, 199},
        {kDaytimeMode, false, 101, 200}, {kDaytimeMode, true, 10, 19},
        {kDaytimeMode, true, 101, 400},  {kEndlessmode, false, 0, 0},
        {kEndlessmode, false, 101, 200}, {kEndlessmode, true, 1, 1},
        {kEndlessmode, true, 500, 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Game::coinsFor(c.score, 1, c.mode, c.doubled), c.coins)
            << "mode " << c.mode << " doubled " << c.doubled << " score " << c.score;
    }
}

// Score 101 is used because the cap shows there: 201 against 200, or 403 against 400 when doubled.
// A score of 100 earns 199 and could not tell the modes apart.
TEST(Game, OnlyDaytimeAndEndlessCapTheCoins) {
    // A stored mode that is none of the three is capped by neither.
    const CoinsCase cases[] = {{0, false, 101, 201}, {4, false, 101, 201}, {-1, true, 101, 403}};
    for (const auto& c : cases) {
        EXPECT_EQ(Game::coinsFor(c.score, 1, c.mode, c.doubled), c.coins) << "mode " << c.mode;
    }
}

// The round itself reads the mode from the settings and the doubling credit at its end.
TEST(Game, TheGameOverAnnouncementCarriesScoreBestAndCoinsHalfASecondLater) {
    const CoinsCase cases[] = {
        {kNormalMode, false, 101, 201},  {kNormalMode, true, 101, 403},
        {kDaytimeMode, false, 101, 200}, {kDaytimeMode, true, 101, 400},
        {kEndlessmode, false, 10, 9},    {kEndlessmode, true, 10, 19},
    };
    for (const auto& c : cases) {
        // A new Round for each case keeps the credit, the best score and the log of one case out
        // of the next.
        Round round(c.mode);
        if (c.doubled) Round::credits()->setCredits("kCreditDoubleCoins", 1);
        auto game = round.start();
        game->increaseScore(c.score);
        game->finish();
        const double finishedAt = round.app.runtime().getTimer();
        ASSERT_TRUE(round.advanceUntil(
            [&] { return round.last("gameOverNotification").has_value(); }, 2000));
        const auto over = *round.last("gameOverNotification");
        // The margin of 17 ms lets the announcement fall on a frame near the half second instead
        // of exactly on it.
        EXPECT_NEAR(over.time - finishedAt, 500, 17);
        // Score and best are equal here because no higher best is stored; the next test stores
        // one.
        EXPECT_EQ(over.payload, (std::vector<Value>{c.score, c.score, c.coins}))
            << "mode " << c.mode << " doubled " << c.doubled;
        // Doubling does not use the credit up: a stock of 1 is still 1 after the announcement.
        EXPECT_EQ(Round::credits()->getCredits("kCreditDoubleCoins"), Value(c.doubled ? 1 : 0));
    }
}

TEST(Game, TheBestAlreadyIncludesTheRoundJustFinishedAndIsPostedOnce) {
    Round round(kDaytimeMode);
    // A device whose game network records the scores, with a board for the daytime mode.
    auto network = std::make_shared<platform::RecordingGameNetwork>();
    // The service, the platform flag and the leaderboard table are all set before the network
    // module is loaded anew below, so that a module reading them while it loads finds them.
    round.app.runtime().setService<platform::GameNetwork>(network);
    gv::setGlobal("platform", gv::Table::of({{"ios", true}}));
    gv::setGlobal(
        "configGVGameNetwork",
        gv::Table::of(
            {{"leaderboards",
              gv::Table::of({{"highScoreDaytime", gv::Table::of({{"gamecenterID", "day"}})}})}}));
    round.app.runtime().modules().unload("gvkit.GVGameNetwork");
    gv::setGlobal("GVGameNetwork", round.app.runtime().modules().load("gvkit.GVGameNetwork"));
    const gv::Value key("kHighscoresSettingsKey");
    // A stored best of 7 against a score of 5 tells the two numbers apart: the board has to
    // receive the round's own 5, while the announcement carries the 7.
    Round::settings()->read(key).asTable()->set("kHighscoreDaymodeCategory", 7);
    auto game = round.start();
    game->increaseScore(5);
    game->finish();
    game->finish();  // the scene being left after the clock ran out
    // Long enough to pass the half-second delay, so the announcement is out before it is read
    // below.
    round.app.advance(600);
    ASSERT_EQ(network->scores().size(), 1u);
    EXPECT_EQ(network->scores()[0].category, "day");
    EXPECT_EQ(network->scores()[0].value, 5);
    EXPECT_EQ(round.last("gameOverNotification")->payload[1], Value(7));
}

TEST(Game, TheClockEndsNormalAndDaytimeRoundsAtZeroButRunsOnInEndless) {
    for (const int mode : {kNormalMode, kDaytimeMode, kEndlessmode}) {
        Round round(mode);
        auto game = round.start();
        // Shortens the round to two ticks; the 2050 ms that follow leave 50 ms to spare after the
        // second one. In endless mode another 3000 ms bring three more ticks, 2 - 5 = -3.
        game->setTimeCurrent(2);
        round.app.advance(2050);
        if (mode == kEndlessmode) {
            EXPECT_FALSE(game->finished());
            round.app.advance(3000);
            EXPECT_EQ(round.values("timeChanged").back(), Value(-3));
            EXPECT_EQ(game->timeCurrent(), -3);
        } else {
            EXPECT_TRUE(game->finished()) << mode;
            EXPECT_EQ(round.values("timeChanged").back(), Value(0));
            EXPECT_EQ(endPicture(*game), "timesup");
            EXPECT_EQ(game->endImage()->width(), 142);
            EXPECT_EQ(game->endImage()->height(), 176);
        }
    }
}

// Endless mode lets the clock stand at zero without ending the round. The loss of the lives is
// therefore what finishes it, and the picture is chosen while both counts are zero.
TEST(Game, LivesAndClockBothAtZeroShowTooManyMistakes) {
    Round round(kEndlessmode);
    auto game = round.start();
    game->setTimeCurrent(0);
    game->decreaseLives(3);
    EXPECT_TRUE(game->finished());
    EXPECT_EQ(endPicture(*game), "toomanymistakes");
}

// The bonus is 10 seconds. From 55 the announcement says 65 while the clock keeps 60; from 20 both
// are 30. The announced figure is not cut, so listeners can still work out the whole gain.
TEST(Game, TheClockKeepsAtMostSixtySecondsButAnnouncesTheBonus) {
    struct Case {
        int before;
        int announced;
        int after;
    };
    for (const Case c : {Case{55, 65, 60}, Case{60, 70, 60}, Case{20, 30, 30}}) {
        Round round;
        auto game = round.start();
        // The last argument of spawn selects the power-up: 0 is the clock man here, and the tests
        // below use 1 for the badge man and 2 for the one that marks.
        auto clockMan = round.spawn("powerup", 240, 200, 0);
        game->setTimeCurrent(c.before);
        Round::tapEnemy(clockMan);
        EXPECT_EQ(round.values("timeChanged").back(), Value(c.announced));
        EXPECT_EQ(game->timeCurrent(), c.after);
        EXPECT_TRUE(clockMan->removing());
    }
}

TEST(Game, TheBadgeManGivesBackALifeUpToTheStartingCount) {
    // 3 is the starting count and leaves no room for another life; 2 leaves room for exactly one.
    for (const int lives : {3, 2}) {
        Round round;
        auto game = round.start();
        game->setLives(lives);
        const auto badgeMan = round.spawn("powerup", 240, 200, 1);
        // Cleared after setLives and the spawn, so the list compared below holds what the tap
        // alone announced.
        round.heard.clear();
        Round::tapEnemy(badgeMan);
        // The capture's exit takes 0 lives and announces the count; the life given back is
        // announced only when there was room for it.
        if (lives == 3) {
            EXPECT_EQ(round.values("livesChanged"), std::vector<Value>{3});
        } else {
            EXPECT_EQ(round.values("livesChanged"), (std::vector<Value>{2, 3}));
        }
        EXPECT_EQ(game->livesCount(), 3);
    }
}

// The order matters to listeners: the loss of the last life comes first, and the time still
// follows although the round is already finished. The score is not announced, and the time is
// still 60 because no tick has passed.
TEST(Game, ABystanderTappedWithTheLastLifeEndsTheRoundThenTheTimeIsAnnounced) {
    Round round;
    auto game = round.start();
    game->setLives(1);
    const auto bystander = round.spawn("special", 240, 200);
    round.heard.clear();
    Round::tapEnemy(bystander);
    ASSERT_EQ(round.heard.size(), 2u);
    EXPECT_EQ(round.heard[0].name, "livesChanged");
    EXPECT_EQ(round.heard[0].payload[0], Value(0));
    EXPECT_EQ(round.heard[1].name, "timeChanged");
    EXPECT_EQ(round.heard[1].payload[0], Value(60));
    EXPECT_TRUE(game->finished());
    EXPECT_EQ(endPicture(*game), "toomanymistakes");
}

TEST(Game, TheMothNeedsTenTapsAndGivesNothing) {
    Round round;
    auto game = round.start();
    game->addBoss();
    const auto moth = round.itemsOfType(zorvane::kEnemyTypeBoss).at(0);
    // Nine taps each show the captured sequence without starting the removal; the tenth, after the
    // loop, starts it.
    for (int tap = 1; tap <= 9; ++tap) {
        Round::tapEnemy(moth);
        EXPECT_FALSE(moth->removing()) << tap;
        EXPECT_EQ(moth->sprite()->sequence(), "captured");
    }
    // From here the log holds the final capture only. The unchanged time of 60 is announced once,
    // although the moth brings no bonus.
    round.heard.clear();
    Round::tapEnemy(moth);
    EXPECT_TRUE(moth->removing());
    EXPECT_EQ(game->scoreCurrent(), 0);
    EXPECT_EQ(round.values("timeChanged"), std::vector<Value>{60});
    // Its fall takes no life: it announces the lives it leaves.
    EXPECT_EQ(round.values("livesChanged"), std::vector<Value>{3});
}

TEST(Game, AMothTappedFliesOnAfterThreeHundredMillisecondsOfPlay) {
    Round round;
    auto game = round.start();
    game->addBoss();
    const auto moth = round.itemsOfType(zorvane::kEnemyTypeBoss).at(0);
    round.app.advance(100);
    Round::tapEnemy(moth);
    // Uses up 200 of the 300 ms. The 5000 ms of pause must not count, so after the resume 83 ms
    // make 283 and the moth is still captured, and 50 more make 333 and it flies.
    round.app.advance(200);
    game->pause();
    round.app.advance(5000);
    EXPECT_EQ(moth->sprite()->sequence(), "captured");
    game->resume();
    round.app.advance(83);
    EXPECT_EQ(moth->sprite()->sequence(), "captured");
    round.app.advance(50);
    EXPECT_EQ(moth->sprite()->sequence(), "flying");
}

// An unheld bomb has paused false and bombHoldTime empty. Both are checked after an end without a
// beginning and again after the real end. The last argument of touchEnemy tells the fingers apart.
TEST(Game, ATouchOnAHeldBombFromASecondFingerOrEndingOverItChangesNothing) {
    Round round;
    auto game = round.start();
    const auto bomb = round.spawn("bomb", 100, 100);
    round.heard.clear();
    // A touch that began elsewhere ends over a bomb that is not held.
    Round::touchEnemy(bomb, "ended", 2);
    EXPECT_FALSE(bomb->paused());
    EXPECT_FALSE(bomb->bombHoldTime());
    Round::touchEnemy(bomb, "began", 1);
    EXPECT_TRUE(bomb->paused());
    Round::touchEnemy(bomb, "began", 2);
    // The log is still empty after the stray end and both beginnings: holding a bomb announces
    // nothing by itself.
    EXPECT_TRUE(round.heard.empty());
    EXPECT_FALSE(bomb->removing());
    // Moving off the bomb leaves it held; only the end of a touch over it lets it go.
    Round::touchEnemy(bomb, "moved", 1);
    EXPECT_TRUE(bomb->paused());
    Round::touchEnemy(bomb, "ended", 1);
    EXPECT_FALSE(bomb->paused());
    EXPECT_FALSE(bomb->bombHoldTime());
}

TEST(Game, MarkingLastsTenSecondsFromEachUseAndMarksNewSpawnsAtOnce) {
    Round round;
    auto game = round.start();
    const auto prisoner = round.spawn("normal", 100, 200);
    Round::tapEnemy(round.spawn("powerup", 300, 200, 2));
    EXPECT_TRUE(game->marking());
    EXPECT_TRUE(prisoner->mark()->isVisible());
    round.app.advance(6000);
    // The marker button's request restarts the ten seconds.
    Round::bus()->notify(Value("markerNotification"));
    const auto late = round.spawn("normal", 150, 220);
    EXPECT_TRUE(late->mark()->isVisible());
    // This is 15 seconds after the power-up but 9 after the second request, so marking is still on
    // only if the request restarted the period. The next 1100 ms reach 10.1 seconds and end it.
    round.app.advance(9000);
    EXPECT_TRUE(game->marking());
    EXPECT_TRUE(prisoner->mark()->isVisible());
    round.app.advance(1100);
    EXPECT_FALSE(game->marking());
    EXPECT_FALSE(prisoner->mark()->isVisible());
    EXPECT_FALSE(late->mark()->isVisible());
    EXPECT_FALSE(prisoner->markFollowing());
}

TEST(Game, ARestartAnnouncesAFreshRoundAndNothingOfTheOldOneGoesOn) {
    Round round;
    auto game = round.start();
    round.app.advance(20000);
    game->addBoss();
    game->markEnemies(true);
    // Finishes the round, which leaves its delayed game-over announcement pending. The restart
    // follows with no time in between and so has to cancel it.
    game->setLives(0);
    ASSERT_TRUE(game->finished());
    ASSERT_TRUE(game->endImage());
    // A copy of the list, which keeps the old characters at hand for checking after the restart
    // has replaced the contents.
    const auto before = game->itemStage()->items();
    round.heard.clear();

    game->restart();
    ASSERT_EQ(round.heard.size(), 3u);
    EXPECT_EQ(round.heard[0].payload[0], Value(3));
    EXPECT_EQ(round.heard[1].payload[0], Value(0));
    EXPECT_EQ(round.heard[2].payload[0], Value(60));
    for (const auto& old : before) EXPECT_TRUE(old->destroyed());
    const auto& items = game->itemStage()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->info().animations[0].imageName, "trashcan");
    EXPECT_EQ(items[1]->info().animations[0].imageName, "manhole");
    // The picture of the ended round goes with it.
    EXPECT_FALSE(game->endImage());
    EXPECT_FALSE(game->finished());
    EXPECT_FALSE(game->marking());

    round.heard.clear();
    // A clock left over from the old round would add ticks of its own and push the count above
    // ten.
    round.app.advance(10000);
    // One clock, the new one: ten ticks in ten seconds; no game over from the old round.
    EXPECT_EQ(round.values("timeChanged").size(), 10u);
    EXPECT_EQ(game->timeCurrent(), 50);
    EXPECT_FALSE(round.last("gameOverNotification"));
    EXPECT_EQ(game->currentWave(), 2);
}

TEST(Game, APauseBeforeTheGameOverAnnouncementHoldsItUntilTheResume) {
    Round round;
    auto game = round.start();
    game->increaseScore(3);
    game->finish();
    // Leaves 300 of the 500 ms, which is what the announcement still has to wait once play
    // resumes.
    round.app.advance(200);
    game->pause();
    round.app.advance(60000);
    EXPECT_FALSE(round.last("gameOverNotification"));
    game->resume();
    const double resumedAt = round.app.runtime().getTimer();
    ASSERT_TRUE(
        round.advanceUntil([&] { return round.last("gameOverNotification").has_value(); }, 1000));
    EXPECT_NEAR(round.last("gameOverNotification")->time - resumedAt, 300, 34);
    EXPECT_EQ(round.last("gameOverNotification")->payload[0], Value(3));
    // The finished round stays still after the resume.
    const auto spot = game->maskGroup()->maskX();
    round.app.advance(1000);
    EXPECT_EQ(game->maskGroup()->maskX(), spot);
}

TEST(Game, APauseFreezesTheRoundAndAResumeContinuesIt) {
    Round round;
    auto game = round.start();
    round.app.advance(3000);
    const double spotX = game->maskGroup()->maskX();
    const int time = game->timeCurrent();
    game->pause();
    Round::bus()->notify(Value("pauseEvent"));  // a second pause changes nothing
    round.app.advance(60000);
    EXPECT_EQ(game->maskGroup()->maskX(), spotX);
    EXPECT_EQ(game->timeCurrent(), time);
    Round::bus()->notify(Value("resumeEvent"));
    // One second of play has to move the spot and take exactly one tick off the time.
    round.app.advance(1000);
    EXPECT_NE(game->maskGroup()->maskX(), spotX);
    EXPECT_EQ(game->timeCurrent(), time - 1);
    // Nobody escaped for the minute of pause: ages leave paused time out.
    for (const auto& e : game->itemStage()->items()) {
        // Play lasted 3000 + 1000 ms, so an age of 5000 or more would have to include paused time.
        // Age is the timer minus createdTime, which is why the resume moves createdTime forward.
        EXPECT_LT(round.app.runtime().getTimer() - e->createdTime(), 5000);
    }
}

TEST(Game, AResumeWithoutAPauseLeavesTheCharactersAgesAlone) {
    Round round;
    auto game = round.start();
    const auto prisoner = round.spawn("normal", 100, 200);
    const double created = prisoner->createdTime();
    // With no pause before it there is no paused span to add, so createdTime has to stay exactly
    // as it was.
    game->resume();
    EXPECT_EQ(prisoner->createdTime(), created);
}

TEST(Game, TheFirstFrameStartsWaveOneAndNoSpawnComesBeforeTheFirstSecond) {
    Round round;
    auto game = round.start();
    round.app.stepFrame();
    EXPECT_EQ(game->currentWave(), 1);
    // Wave one holds two spawn times, in seconds from 0 up to but not including 5.
    ASSERT_EQ(game->enemiesToInsertFromWave().size(), 2u);
    for (const double t : game->enemiesToInsertFromWave()) {
        EXPECT_GE(t, 0);
        EXPECT_LT(t, 5);
    }
    // With the frame above this stays just short of one second, so even a spawn time of 0 has
    // added nobody yet. About six seconds in, both prisoners are there.
    round.app.advance(970);
    EXPECT_EQ(game->itemStage()->items().size(), 2u);  // the trash can and the manhole
    round.app.advance(5000);
    EXPECT_EQ(round.itemsOfType(zorvane::kEnemyType).size(), 2u);
}

TEST(Game, TheLitTestTakesANewWavesScaleAtOnce) {
    Round round;
    auto game = round.start();
    round.app.stepFrame();
    // The game's own scale jumps to 1.8 while the mask on screen is still growing towards it. The
    // lit test follows the first: at 1.8 the light reaches 180 units from its centre, so 179.9 is
    // lit and 180.1 is not.
    EXPECT_EQ(game->maskScale(), 1.8);
    EXPECT_LT(game->maskGroup()->maskScaleX(), 1.8);
    const double x = game->maskGroup()->maskX(), y = game->maskGroup()->maskY();
    EXPECT_TRUE(game->isLit(x + 179.9, y));
    EXPECT_FALSE(game->isLit(x + 180.1, y));
    round.app.advance(600);
    EXPECT_DOUBLE_EQ(game->maskGroup()->maskScaleX(), 1.8);
}

}  // namespace
