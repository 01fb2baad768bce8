/*
 * Sends touches through the application's touch layer, so that hit testing and the spotlight
 * decide what they reach. One test holds characters in the dark and then in the light by pinning
 * them each frame. The other runs once per mode, lets a RoundPlayer play until the end of the
 * round is announced, and then compares the score with the announcement and the stored settings.
 */
#include <ostream>

#include "RoundFixture.hpp"
#include "RoundPlayer.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "support/CaseNames.hpp"

using namespace round_testing;
using gv::Value;
using zorvane::kDaytimeMode;
using zorvane::kEndlessmode;
using zorvane::kNormalMode;

namespace {

// In the dark modes a touch on a part of the street the spotlight does not show reaches nothing
// there; in daytime the whole street takes touches. Bombs live above the field and are always
// within reach.
TEST(RoundPlay, TheDarkStreetTakesNoTouches) {
    for (const int mode : {kNormalMode, kEndlessmode, kDaytimeMode}) {
        Round round(mode);
        auto game = round.start();
        round.app.advance(1000);
        const auto prisoner = round.spawn("normal", 100, 200);
        // The corner is worked out anew each frame because the spotlight may move: with its centre
        // at (300, 100) it is (10, 310). A pin acts only during a frame, so one must be stepped
        // before the position is read.
        round.pin(prisoner, [&] { return round.darkestCorner(); });
        round.app.stepFrame();
        const auto at = Round::contentPosition(prisoner);
        const bool handled = round.app.tap(at.x, at.y);
        if (mode == kDaytimeMode) {
            EXPECT_TRUE(handled);
            EXPECT_TRUE(prisoner->removing());
            EXPECT_EQ(game->scoreCurrent(), 1);
            continue;
        }
        EXPECT_FALSE(handled) << mode;
        EXPECT_FALSE(prisoner->removing());
        EXPECT_EQ(game->scoreCurrent(), 0);

        const auto bomb = round.spawn("bomb", 100, 200);
        round.pin(bomb, [&] { return round.darkestCorner(); });
        round.app.stepFrame();
        const auto bombAt = Round::contentPosition(bomb);
        // Only the first phase is sent, so the bomb stays held and its hold time is set.
        EXPECT_TRUE(round.app.touch(2, "began", bombAt.x, bombAt.y));
        EXPECT_TRUE(bomb->bombHoldTime());

        // Frees the prisoner from the dark corner; otherwise two pins would set its position in
        // the same frame.
        round.unpinAll();
        round.pin(prisoner, [&] { return round.spot(); });
        round.app.stepFrame();
        const auto lit = Round::contentPosition(prisoner);
        EXPECT_TRUE(round.app.tap(lit.x, lit.y)) << mode;
        EXPECT_TRUE(prisoner->removing());
        EXPECT_EQ(game->scoreCurrent(), 1);
    }
}

struct ModeCase {
    int mode;
    const char* category;
};

// Shown by gtest in place of the raw bytes of the case.
[[maybe_unused]] void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.category;
}

class RoundPlayPerMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RoundPlayPerMode, ARoundPlayedThroughTheTouchLayerStoresItsBestScore) {
    Round round(GetParam().mode, 17);
    auto game = round.start();
    RoundPlayer player(round.app, [&] { return round.game; });
    player.playUntil([&] { return round.last("gameOverNotification").has_value(); }, 400000);

    // Stops here if the time ran out first, since the payload is read from this optional below.
    ASSERT_TRUE(round.last("gameOverNotification"));
    ASSERT_TRUE(game->finished());
    const int score = game->scoreCurrent();
    // Rules out a round in which nothing was hit, where the comparisons below would hold with a
    // score of 0.
    EXPECT_GT(score, 5);
    EXPECT_GT(player.taps(), 5);
    EXPECT_GT(player.disarmed(), 0);
    const auto over = round.last("gameOverNotification")->payload;
    EXPECT_EQ(over[0], Value(score));
    EXPECT_EQ(over[1], Value(score));
    EXPECT_EQ(over[2], Value(Game::coinsFor(score, 1, GetParam().mode, false)));
    // An endless round ends when the lives run out, the other two when the clock reaches 0.
    if (GetParam().mode == kEndlessmode) {
        EXPECT_EQ(game->livesCount(), 0);
    } else {
        EXPECT_EQ(game->timeCurrent(), 0);
        EXPECT_GT(game->playingTime(), 75);
    }

    const auto settings = scene_testing::storedDocument(round.app, "GVSettingsFile.json");
    ASSERT_TRUE(settings);
    const auto bests = settings->table("kHighscoresSettingsKey");
    ASSERT_TRUE(bests);
    EXPECT_EQ(bests->get(GetParam().category), Value(score));
    // One entry shows that the round wrote its own mode's category and left the others alone.
    EXPECT_EQ(bests->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundPlayPerMode,
                         ::testing::Values(ModeCase{kNormalMode, "kHighscoreCategory"},
                                           ModeCase{kDaytimeMode, "kHighscoreDaymodeCategory"},
                                           ModeCase{kEndlessmode, "kHighscoreEndlessCategory"}),
                         [](const auto& c) { return testing_support::caseName(c.param.category); });

}  // namespace
