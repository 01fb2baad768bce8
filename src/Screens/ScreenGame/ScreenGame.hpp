#pragma once

#include <memory>
#include <string>

#include "Screens/EventSubscription.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/Hud.hpp"
#include "gvkit/PausableTimer.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/scene/Scene.hpp"

namespace zorvane {

// The play scene. It owns no rule of the round: it builds the round's tuning table, head-up
// display and round controller when it is created, starts the round's music and the banner when
// it has been entered, turns an application suspend or exit into a pause, and routes the two
// notifications that end a visit: game over (the coins are credited, then the game-over scene)
// and the pause overlay's exit (the home scene). Leaving the scene stops every tracked timer and
// ends the round; the characters go once it has left.
class ScreenGame : public platform::Scene {
public:
    static constexpr double kMusicDelay = 4750;
    static constexpr double kBannerHeight = 48;
    static constexpr double kGameOverFade = 500;
    static constexpr double kExitCrossFade = 250;

    // Loading the module loads the sound group "general".
    ScreenGame();
    ~ScreenGame() override;

    // Of the current visit.
    const GamePtr& game() const { return game_; }
    const std::shared_ptr<Hud>& hud() const { return hud_; }
    const gv::PausableTimerPtr& musicTimer() const { return musicTimer_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();
    void entered();
    void leaving();
    void left();
    void overlayBegan(const std::string& overlay);
    void overlayEnded(const std::string& overlay);
    void startMusic();
    void listenToBus(bool on);
    void gameOver(const gv::Args& payload);
    void exitGame();

    GamePtr game_;
    std::shared_ptr<Hud> hud_;
    gv::PausableTimerPtr musicTimer_;
    EventSubscription application_;
    gv::FunctionPtr gameOverListener_;
    gv::FunctionPtr exitListener_;
};

}  // namespace zorvane
