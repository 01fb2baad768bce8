#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "RoundFixture.hpp"
#include "Screens/ScreenGame/GameServices.hpp"

namespace round_testing {

// A player who taps every prisoner it can reach and holds every bomb down until it is disarmed,
// for 75 seconds of play; then it lets the clock run out, and in endless mode, which has no
// clock, taps the passers-by too. It plays whatever round `game` gives at each frame, through
// the touch layer of the application.
class RoundPlayer {
public:
    RoundPlayer(testing_support::TestApp& app, std::function<GamePtr()> game)
        : app_(app), game_(std::move(game)) {}

    // Plays frame by frame until `over` holds; false when it still does not after `maxMs`.
    bool playUntil(const std::function<bool()>& over, double maxMs) {
        const double end = app_.runtime().getTimer() + maxMs;
        while (!over()) {
            if (app_.runtime().getTimer() >= end) return false;
            app_.stepFrame();
            const auto game = game_();
            if (!game || game->finished()) continue;
            releaseBombs();
            tapWhatCanBeReached(*game);
        }
        return true;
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
        const double now = app_.runtime().getTimer();
        std::erase_if(holds_, [&](const Hold& h) {
            if (now - h.since < 1100) return false;
            const auto at = Round::contentPosition(h.bomb);
            app_.touch(h.id, "ended", at.x, at.y);
            if (h.bomb->removing()) ++disarmed_;
            return true;
        });
    }

    bool held(const EnemyPtr& bomb) const {
        return std::any_of(holds_.begin(), holds_.end(),
                           [&](const Hold& h) { return h.bomb == bomb; });
    }

    void tapWhatCanBeReached(Game& game) {
        const bool late = game.playingTime() >= 75;
        const bool endless = zorvane::game::isEndlessMode();
        const auto items = game.itemStage()->items();
        for (const auto& e : items) {
            const int type = e->info().enemyType.value_or(zorvane::kRegularType);
            if (e->removing() || e->destroyed()) continue;
            const auto at = Round::contentPosition(e);
            if (enemyUnder(app_, at) != e) continue;  // in the dark, or behind someone else
            if (type == zorvane::kBombType) {
                if (held(e)) continue;
                holds_.push_back({nextId_++, e, app_.runtime().getTimer()});
                app_.touch(holds_.back().id, "began", at.x, at.y);
                continue;
            }
            const bool wanted = (type == zorvane::kEnemyType && (!late || endless)) ||
                                (late && endless && type == zorvane::kNPCType);
            if (!wanted) continue;
            app_.tap(at.x, at.y);
            ++taps_;
            if (game.finished()) return;
        }
    }

    testing_support::TestApp& app_;
    std::function<GamePtr()> game_;
    std::vector<Hold> holds_;
    int nextId_ = 2;
    int taps_ = 0;
    int disarmed_ = 0;
};

}  // namespace round_testing
