#include "RoundFixture.hpp"

#include "Screens/ScreenGame/GameServices.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"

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
        EXPECT_TRUE(round.app.touch(2, "began", bombAt.x, bombAt.y));
        EXPECT_TRUE(bomb->bombHoldTime());

        round.unpinAll();
        round.pin(prisoner, [&] { return round.spot(); });
        round.app.stepFrame();
        const auto lit = Round::contentPosition(prisoner);
        EXPECT_TRUE(round.app.tap(lit.x, lit.y)) << mode;
        EXPECT_TRUE(prisoner->removing());
        EXPECT_EQ(game->scoreCurrent(), 1);
    }
}

// A player who taps every prisoner it can reach and holds every bomb down until it is disarmed,
// for 75 seconds of play; then it lets the clock run out, and in endless mode, which has no
// clock, taps the passers-by too.
class Player {
public:
    explicit Player(Round& round) : round_(round) {}

    void playUntilTheEnd(double maxMs) {
        const double end = round_.app.runtime().getTimer() + maxMs;
        while (!round_.last("gameOverNotification") && round_.app.runtime().getTimer() < end) {
            round_.app.stepFrame();
            if (round_.game->finished()) continue;
            releaseBombs();
            tapWhatCanBeReached();
        }
    }
    int taps() const { return taps_; }
    int disarmed() const { return disarmed_; }

private:
    struct Hold {
        int id;
        EnemyPtr bomb;
        double since;
    };

    void releaseBombs() {
        const double now = round_.app.runtime().getTimer();
        std::erase_if(holds_, [&](const Hold& h) {
            if (now - h.since < 1100) return false;
            const auto at = Round::contentPosition(h.bomb);
            round_.app.touch(h.id, "ended", at.x, at.y);
            if (h.bomb->removing()) ++disarmed_;
            return true;
        });
    }

    bool held(const EnemyPtr& bomb) const {
        return std::any_of(holds_.begin(), holds_.end(),
                           [&](const Hold& h) { return h.bomb == bomb; });
    }

    void tapWhatCanBeReached() {
        const bool late = round_.game->playingTime() >= 75;
        const bool endless = zorvane::game::isEndlessMode();
        const auto items = round_.game->itemStage()->items();
        for (const auto& e : items) {
            const int type = e->info().enemyType.value_or(zorvane::kRegularType);
            if (e->removing() || e->destroyed()) continue;
            const auto at = Round::contentPosition(e);
            if (round_.enemyUnder(at) != e) continue;  // in the dark, or behind someone else
            if (type == zorvane::kBombType) {
                if (held(e)) continue;
                holds_.push_back({nextId_++, e, round_.app.runtime().getTimer()});
                round_.app.touch(holds_.back().id, "began", at.x, at.y);
                continue;
            }
            const bool wanted = (type == zorvane::kEnemyType && (!late || endless)) ||
                                (late && endless && type == zorvane::kNPCType);
            if (!wanted) continue;
            round_.app.tap(at.x, at.y);
            ++taps_;
            if (round_.game->finished()) return;
        }
    }

    Round& round_;
    std::vector<Hold> holds_;
    int nextId_ = 2;
    int taps_ = 0;
    int disarmed_ = 0;
};

struct ModeCase {
    int mode;
    const char* category;
};

class RoundPlayPerMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RoundPlayPerMode, ARoundPlayedThroughTheTouchLayerStoresItsBestScore) {
    Round round(GetParam().mode, 17);
    auto game = round.start();
    Player player(round);
    player.playUntilTheEnd(400000);

    ASSERT_TRUE(round.last("gameOverNotification"));
    ASSERT_TRUE(game->finished());
    const int score = game->scoreCurrent();
    EXPECT_GT(score, 5);
    EXPECT_GT(player.taps(), 5);
    EXPECT_GT(player.disarmed(), 0);
    const auto over = round.last("gameOverNotification")->payload;
    EXPECT_EQ(over[0], Value(score));
    EXPECT_EQ(over[1], Value(score));
    EXPECT_EQ(over[2], Value(Game::coinsFor(score, 1, GetParam().mode, false)));
    if (GetParam().mode == kEndlessmode) {
        EXPECT_EQ(game->livesCount(), 0);
    } else {
        EXPECT_EQ(game->timeCurrent(), 0);
        EXPECT_GT(game->playingTime(), 75);
    }

    const auto text =
        platform::Files::readText(round.app.documentsDirectory() / "GVSettingsFile.json");
    ASSERT_TRUE(text);
    const auto bests = gv::json::decode(*text)->toTable()->table("kHighscoresSettingsKey");
    ASSERT_TRUE(bests);
    EXPECT_EQ(bests->get(GetParam().category), Value(score));
    EXPECT_EQ(bests->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundPlayPerMode,
                         ::testing::Values(ModeCase{kNormalMode, "kHighscoreCategory"},
                                           ModeCase{kDaytimeMode, "kHighscoreDaymodeCategory"},
                                           ModeCase{kEndlessmode, "kHighscoreEndlessCategory"}));

}  // namespace
