#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Screens/ScreenGame/ItemStage.hpp"
#include "Screens/ScreenGame/Spotlight.hpp"
#include "gvkit/PausableTimer.hpp"
#include "gvkit/TimerControls.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Image.hpp"

namespace zorvane {

// The round controller: one round of play. It owns the play field (the street, the spotlight
// and the stage group the characters walk in), the state of the round (score, lives, clock,
// seconds of play, waves, pending spawns, marking) and its timers, runs the per-frame work and
// turns taps on characters into score, time, lives and marking. Every change is announced on
// the notification bus; pause, resume, restart and marker requests arrive there.
//
// In the dark modes the street is seen only through the spotlight, and a touch on a part of it
// that the spotlight does not show reaches nothing there: the masked field takes touches only
// where its mask shows it. Bombs, moths, marks and exits live above the field and can always be
// touched.
class Game : public platform::Group {
public:
    static constexpr double kMaskRadius = 100;
    static constexpr int kMaxTime = 60;
    static constexpr double kGameOverDelay = 500;
    static constexpr const char* kGameOverTimer = "dispatchGameOverTimer";

    // Loading the module `Game`: the best-score store is initialised and the character catalogue
    // loaded; the module is a table with the operation `new` (configuration) -> controller.
    static gv::Value load();
    // `new`: a running round on the stage, its starting values already announced.
    static std::shared_ptr<Game> create(const gv::TablePtr& configuration);
    ~Game() override;

    void init(const gv::TablePtr& configuration);
    void resetVariables(const gv::TablePtr& configuration);
    void resetLives();
    // Lives above the starting count are refused; 0 ends the round.
    void setLives(int lives);
    void decreaseLives(int count = 1);
    void increaseLives(int count = 1);
    // Announces the value asked for; the clock keeps at most 60. 0 ends the round unless endless.
    void setTimeCurrent(int seconds);
    void increaseTimeCurrent();
    void increaseScore(int points);
    void markEnemies(bool on);
    void addBoss();
    void moveMask();
    void populateCurrentWaveArray();
    // The touch rules; every touch on a character counts as handled.
    bool touch(const gv::TablePtr& event);
    void pause();
    void resume();
    void restart();
    // Ends the round once: best score, coins and, half a second later, the game-over announcement.
    void finish();
    void finishItemStage();
    void addGameEventListeners();
    void removeGameEventListeners();
    void addEventListeners();
    void removeEventListeners();

    // Named timers: one under each name; the game-over announcement is the one in use.
    void startTimer(const std::string& name, double delay, const gv::Value& listener);
    void pauseAllTimers();
    void resumeAllTimers();
    void stopAllTimers();

    // The lit-circle test of the spotlight, at the current wave's scale.
    bool isLit(double x, double y) const;

    const gv::TablePtr& configuration() const { return configuration_; }
    const platform::GroupPtr& maskGroup() const { return maskGroup_; }
    const platform::GroupPtr& stageGroup() const { return stageGroup_; }
    std::optional<double> maskRadius() const { return maskRadius_; }
    std::optional<double> maskScale() const { return maskScale_; }
    const std::shared_ptr<ItemStage>& itemStage() const { return itemStage_; }
    const Spotlight& spotlight() const { return spotlight_; }
    int initialLivesCount() const { return initialLivesCount_; }
    int livesCount() const { return livesCount_; }
    double coinConversionRate() const { return coinConversionRate_; }
    int scoreCurrent() const { return scoreCurrent_; }
    int timeCurrent() const { return timeCurrent_; }
    int playingTime() const { return playingTime_; }
    int currentWave() const { return currentWave_; }
    const std::vector<double>& enemiesToInsertFromWave() const { return pending_; }
    bool marking() const { return marking_; }
    bool finished() const { return finished_; }
    bool isPaused() const { return paused_; }
    const gv::PausableTimerPtr& secTimer() const { return secTimer_; }
    const gv::PausableTimerPtr& bossTimer() const { return bossTimer_; }
    const gv::PausableTimerPtr& markerTimer() const { return markerTimer_; }
    const gv::TimerControls& timers() const { return *timers_; }
    // The picture shown at the end of a round, while it is shown.
    std::shared_ptr<platform::Image> endImage() const { return endImage_.lock(); }
    // The listener every character sends its touches to.
    const gv::FunctionPtr& touchListener() const { return touchListener_; }

    // The coins a score earns in a mode.
    static int coinsFor(int score, double conversionRate, int mode, bool doubleCoins);
    // The best-score category of a mode.
    static std::string_view categoryFor(int mode);

private:
    Game() = default;
    std::weak_ptr<Game> weakSelf();
    gv::FunctionPtr procedure(std::function<void(Game&, const gv::Args&)> body);
    void build(const gv::TablePtr& configuration);
    void onFrame();
    void startRoundTimers();
    void startBossTimer();
    void cancelRoundTimers();
    void showEndImage();

    gv::TablePtr configuration_;
    platform::GroupPtr maskGroup_;
    platform::GroupPtr stageGroup_;
    std::optional<double> maskRadius_;
    std::optional<double> maskScale_;
    std::shared_ptr<ItemStage> itemStage_;
    Spotlight spotlight_{{}, {}, false};
    std::shared_ptr<gv::TimerControls> timers_;
    gv::PausableTimerPtr secTimer_;
    gv::PausableTimerPtr bossTimer_;
    gv::PausableTimerPtr markerTimer_;
    gv::FunctionPtr frameListener_;
    gv::FunctionPtr touchListener_;
    std::vector<std::pair<std::string_view, gv::FunctionPtr>> busListeners_;
    std::weak_ptr<platform::Image> endImage_;
    std::vector<double> pending_;
    int initialLivesCount_ = 3;
    int livesCount_ = 3;
    double coinConversionRate_ = 1;
    int scoreCurrent_ = 0;
    int timeCurrent_ = 60;
    int playingTime_ = 0;
    int currentWave_ = 0;
    bool marking_ = false;
    bool finished_ = false;
    bool paused_ = false;
    bool frameWorkSubscribed_ = false;
};

using GamePtr = std::shared_ptr<Game>;

}  // namespace zorvane
