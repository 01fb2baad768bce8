/*
 * Runs a round: it keeps the clock, lives and score, releases characters wave by wave, and turns
 * taps into rewards and penalties. `create` puts the round on the stage and builds it, after which
 * a one-second timer advances the time and a frame listener moves the spotlight, opens waves and
 * passes due spawns to the item stage. Taps arrive through the touch listener and change the same
 * counters, which announce their values by notification. When lives or time run out, `finish`
 * stops the timers and frame work, stores the score and schedules the announcement. Bus listeners
 * stay registered past that point, so a restart can reuse the same object.
 */
#include "Screens/ScreenGame/Game.hpp"

#include <algorithm>
#include <cmath>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "HighscoreManager.hpp"
#include "Screens/ScreenGame/EnemyCatalogue.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

namespace {

// Applied before the double-coins bonus, so a capped round can still pay 400.
constexpr double kCoinCap = 200;

std::shared_ptr<HighscoreManager> highscores() {
    return platform::requireAs<HighscoreManager>("HighscoreManager");
}

// The fallback covers both a missing table and a missing key. A fraction is cut off, not rounded.
int integerOf(const gv::TablePtr& table, const char* key, double fallback) {
    return static_cast<int>(table ? table->numberOr(key, fallback) : fallback);
}

}  // namespace

// Prepares the high-score store and loads the character catalogue up front, then returns a table
// whose "new" creates a round from a configuration table.
gv::Value Game::load() {
    if (const auto store = highscores()) store->init();
    platform::require(std::string(gameScreenPath) + "Enemy");
    return gv::Value(gv::Table::of({{"new", gv::makeFunction([](const gv::Args& args) {
                                         return gv::Value(create(gv::arg(args, 0).toTable()));
                                     })}}));
}

// Needs a shared pointer that already owns the object, so it cannot be used in the constructor.
// This is why `create` and `build` are separate steps.
std::weak_ptr<Game> Game::weakSelf() {
    return std::static_pointer_cast<Game>(shared_from_this());
}

// Timers and listeners hold the round weakly through this wrapper. They do not keep it alive, and
// a callback that fires after its destruction does nothing.
gv::FunctionPtr Game::procedure(std::function<void(Game&, const gv::Args&)> body) {
    return gv::makeProcedure([weak = weakSelf(), body = std::move(body)](const gv::Args& args) {
        if (const auto self = weak.lock()) body(*self, args);
    });
}

std::shared_ptr<Game> Game::create(const gv::TablePtr& configuration) {
    auto game = std::shared_ptr<Game>(new Game());
    platform::display::stageGroup()->insert(game);
    game->build(configuration);
    return game;
}

// The order matters: the timer controls and touch listener exist before the item stage, and the
// item stage before `init`, whose frame work calls into it. The street is inserted before the
// character group and so lies behind it.
void Game::build(const gv::TablePtr& configuration) {
    const auto timerService = gv::global<gv::GVTimer>("GVTimer");
    gv::check(timerService != nullptr, "Game", "new", "GVTimer is not published");
    timers_ = std::make_shared<gv::TimerControls>(timerService);
    configuration_ = configuration;
    touchListener_ = gv::makeFunction([weak = weakSelf()](const gv::Args& args) {
        const auto self = weak.lock();
        // Once the round is gone the touch is reported as not handled.
        return gv::Value(self ? self->touch(gv::arg(args, 0).toTable()) : false);
    });

    // The street, and above it the group the characters walk in.
    maskGroup_ = platform::Group::create();
    if (auto street =
            gv::GVUtil::bgImageFromImageName(std::string(gameResourcesFolder) + "bg.jpg")) {
        maskGroup_->insert(street);
    }
    if (game::isDarkMode()) {
        maskGroup_->setMask(
            platform::display::newMask(std::string(gameResourcesFolder) + "circlemask.png"));
        maskGroup_->setMaskX(x());
        maskGroup_->setMaskY(y());
        // Setting the radius also switches the lit-circle test on; outside dark mode it stays
        // empty and `isLit` answers false.
        maskRadius_ = kMaskRadius;
    }
    spotlight_ = Spotlight::forPlayField(maskGroup_);
    insert(maskGroup_);
    stageGroup_ = platform::Group::create();
    maskGroup_->insert(stageGroup_);

    const auto itemParams = configuration ? configuration->table("itemParams") : nullptr;
    itemStage_ =
        ItemStage::create(itemParams ? itemParams : gv::Table::make(), stageGroup_, weakSelf());
    init(configuration);
    addEventListeners();
}

Game::~Game() {
    // When the runtime itself has already gone there is no timer or event service left to call.
    if (!platform::Runtime::currentOrNull()) return;
    cancelRoundTimers();
    if (frameListener_) {
        platform::Runtime::current().events().removeEventListener("enterFrame",
                                                                  gv::Value(frameListener_));
    }
}

void Game::init(const gv::TablePtr& configuration) {
    platform::display::stage().touches().setMultitouch(true);
    // The starting count is also the ceiling for later gains, and it must be set before
    // `resetVariables`, which refills the lives from it.
    initialLivesCount_ = livesCount_ = integerOf(configuration, "livesCount", 3);
    coinConversionRate_ = configuration ? configuration->numberOr("coinConversionRate", 1) : 1;
    resetVariables(configuration);
    startRoundTimers();
    addGameEventListeners();
}

// The final 0 repeats the tick without end. The boss timer instead fires once and is started again
// after each boss, so that every wait is drawn afresh.
void Game::startRoundTimers() {
    secTimer_ = game::timers().performWithDelay(
        1000, gv::Value(procedure([](Game& g, const gv::Args&) { g.increaseTimeCurrent(); })), 0);
    startBossTimer();
}

void Game::startBossTimer() {
    // The wait is in milliseconds, by default between 15 and 30 seconds.
    const double wait = static_cast<double>(game::randomInteger(
        configuration_ ? configuration_->numberOr("minTimeBoss", 15000) : 15000,
        configuration_ ? configuration_->numberOr("maxTimeBoss", 30000) : 30000));
    bossTimer_ = game::timers().performWithDelay(
        wait, gv::Value(procedure([](Game& g, const gv::Args&) { g.addBoss(); })));
}

void Game::cancelRoundTimers() {
    game::cancelTimer(secTimer_);
    game::cancelTimer(bossTimer_);
    game::cancelTimer(markerTimer_);
}

// Clears the round's counters and announces them, so that displays listening for changes show the
// new round. Going back to wave 0 also makes the next frame open the first wave without looking at
// times left in its row.
void Game::resetVariables(const gv::TablePtr& configuration) {
    scoreCurrent_ = 0;
    timeCurrent_ = integerOf(configuration, "initialTime", kMaxTime);
    playingTime_ = 0;
    pending_.clear();
    currentWave_ = 0;
    marking_ = false;
    finished_ = false;
    resetLives();
    game::notify(scoreChangedNotification, {gv::Value(0)});
    game::notify(timeChangedNotification, {gv::Value(timeCurrent_)});
}

void Game::resetLives() {
    livesCount_ = initialLivesCount_;
    game::notify(livesChangedNotification, {gv::Value(livesCount_)});
}

// A count above the starting one is dropped whole, not reduced to fit: with 3 lives at the start,
// a gain from 2 gives 3, while a gain from 3 asks for 4 and changes nothing, so no notification is
// sent.
void Game::setLives(int lives) {
    if (lives > initialLivesCount_) return;
    livesCount_ = lives;
    game::notify(livesChangedNotification, {gv::Value(lives)});
    if (livesCount_ == 0) finish();
}

void Game::decreaseLives(int count) {
    setLives(livesCount_ - count);
}

void Game::increaseLives(int count) {
    setLives(livesCount_ + count);
}

// The stored time is capped at `kMaxTime`, so a bonus near the top is partly lost. In endless mode
// the clock may pass zero without ending the round.
void Game::setTimeCurrent(int seconds) {
    timeCurrent_ = std::min(seconds, kMaxTime);
    game::notify(timeChangedNotification, {gv::Value(seconds)});
    if (timeCurrent_ <= 0 && !game::isEndlessMode()) finish();
}

// Despite its name this takes one second off the clock. The playing time counts up separately and
// takes no bonuses, so waves follow the seconds really played.
void Game::increaseTimeCurrent() {
    const int next = timeCurrent_ - 1;
    ++playingTime_;
    setTimeCurrent(next);
}

void Game::increaseScore(int points) {
    if (points == 0) return;
    scoreCurrent_ += points;
    game::notify(scoreChangedNotification, {gv::Value(scoreCurrent_)});
}

void Game::markEnemies(bool on) {
    itemStage_->markEnemies(on);
    if (on) {
        // A second marker during the first must cancel the old timer, or the marks would vanish
        // early: with 10 seconds each, markers at 0 and 6 seconds last until 16, not 10.
        game::cancelTimer(markerTimer_);
        markerTimer_ = game::timers().performWithDelay(
            configuration_ ? configuration_->numberOr("markerTime", 10000) : 10000,
            gv::Value(procedure([](Game& g, const gv::Args&) { g.markEnemies(false); })));
    }
    marking_ = on;
}

void Game::addBoss() {
    itemStage_->addBoss();
    startBossTimer();
}

void Game::moveMask() {
    spotlight_.move();
}

// Compares against the mask's current centre, with the radius multiplied by the wave's scale, or
// by 1 before a wave has set one.
bool Game::isLit(double x, double y) const {
    if (!maskRadius_) return false;
    return Spotlight::isLit({maskGroup_->maskX(), maskGroup_->maskY()},
                            *maskRadius_ * maskScale_.value_or(1), x, y);
}

// Called on each frame, but goes on only when the current wave's end and its delay have both
// passed. `currentWave_` is the 1-based row of the running wave, with 0 for none yet. A wave
// opened at 0 with a duration of 20 and a delay of 5 gives way at 26, because the comparison is
// strict and the playing time moves in whole seconds.
void Game::populateCurrentWaveArray() {
    const auto waves = configuration_ ? configuration_->table("waveParams") : nullptr;
    if (!waves || waves->length() == 0) return;
    if (currentWave_ > 0) {
        const auto row = waves->table(currentWave_);
        if (!(row->numberOr("endTime", 0) + row->numberOr("delayTime", 0) < playingTime_)) return;
    }
    // The last row repeats: with three waves, the step after the third gives min(4, 3) and opens
    // it again with new times.
    currentWave_ = std::min(currentWave_ + 1, static_cast<int>(waves->length()));
    const auto row = waves->table(currentWave_);
    const double start = playingTime_;
    const double duration = row->numberOr("durationTime", 0);
    // The times are written into the configuration's own row, and the end time is read back above
    // when the wave is due to close.
    row->set("startTime", start);
    row->set("endTime", start + duration);
    const int spawns = integerOf(row, "numberOfBalloons", 0);
    // Each spawn gets a random moment within the wave. From a start of 26 and a duration of 20, a
    // draw of 0.5 gives 36, released at the tick to 37.
    for (int i = 0; i < spawns; ++i) pending_.push_back(start + duration * game::randomReal());
    // Sorting merges new moments with any left from the previous wave; `onFrame` looks at the
    // front alone and relies on the earliest being there.
    std::sort(pending_.begin(), pending_.end());
    itemStage_->setProbabilities(row->table("probabilities"));

    // The lit-circle test takes the new scale at once; the visible disc follows in 500 ms.
    maskScale_ = row->numberOr("maskScale", 1);
    platform::TweenParams scale;
    scale.properties = {{"maskScaleX", *maskScale_}, {"maskScaleY", *maskScale_}};
    scale.time = 500;
    game::transitions().to(maskGroup_, scale);
}

// Waves are filled before the queue is read. At most one spawn leaves per frame, so several that
// fall due on the same second come out over successive frames.
void Game::onFrame() {
    moveMask();
    populateCurrentWaveArray();
    bool spawn = false;
    if (!pending_.empty() && pending_.front() < playingTime_) {
        pending_.erase(pending_.begin());
        spawn = true;
    }
    itemStage_->update(spawn);
}

// The flag keeps a repeated call from subscribing twice, which would run the frame work twice per
// frame. The listener object is kept because removal needs the same one.
void Game::addGameEventListeners() {
    if (frameWorkSubscribed_) return;
    if (!frameListener_) frameListener_ = procedure([](Game& g, const gv::Args&) { g.onFrame(); });
    platform::Runtime::current().events().addEventListener("enterFrame", gv::Value(frameListener_));
    frameWorkSubscribed_ = true;
}

void Game::removeGameEventListeners() {
    if (!frameWorkSubscribed_) return;
    platform::Runtime::current().events().removeEventListener("enterFrame",
                                                              gv::Value(frameListener_));
    frameWorkSubscribed_ = false;
}

// The listener list doubles as the registered flag: when it is not empty, a second call does
// nothing.
void Game::addEventListeners() {
    const auto bus = gv::global<gv::GVNotification>("GVNotification");
    if (!bus || !busListeners_.empty()) return;
    busListeners_ = {
        {pauseNotification, procedure([](Game& g, const gv::Args&) { g.pause(); })},
        {resumeNotification, procedure([](Game& g, const gv::Args&) { g.resume(); })},
        {restartNotification, procedure([](Game& g, const gv::Args&) { g.restart(); })},
        {markerNotification, procedure([](Game& g, const gv::Args&) { g.markEnemies(true); })},
    };
    for (const auto& [name, listener] : busListeners_) {
        bus->registerListener(gv::Value(name), gv::Value(sharedFromThis()), listener);
    }
}

void Game::removeEventListeners() {
    const auto bus = gv::global<gv::GVNotification>("GVNotification");
    if (bus) {
        for (const auto& [name, listener] : busListeners_) {
            // Deregistration passes the same name, owner and listener as registration, so the list
            // may be cleared only after this loop.
            bus->deregister(gv::Value(name), gv::Value(sharedFromThis()), listener);
        }
    }
    busListeners_.clear();
}

// Applies the rules of a touch and then lets the character react. A bomb is judged by holding, the
// others by counting taps down. The event counts as handled even when its target is missing or
// destroyed.
bool Game::touch(const gv::TablePtr& event) {
    const auto target = event ? event->get("target").toObject<Enemy>() : nullptr;
    if (!target || target->destroyed()) return true;
    const std::string phase = event->stringOr("phase", "");
    if (phase == "began") {
        if (target->isBomb() && !target->removing() && !target->paused()) {
            // Pressing a bomb notes the time and freezes it, so its remaining life does not run
            // down under the finger. Returning here keeps the press from counting as a tap.
            target->setBombHoldTime(game::now());
            target->pause();
            return true;
        }
        target->setTapsToDefeat(target->tapsToDefeat() - 1);
        // The test is for exactly 0, so the rules run on the tap that completes the count: the
        // moth's tenth, but not an eleventh, which makes it -1.
        if (target->tapsToDefeat() == 0 && !target->isBomb()) {
            // A copy, so the rules below all see the template as it was at the tap, whatever the
            // calls between them do to the character.
            const EnemyInfo info = target->info();
            // Statics stay on the street after a capture and carry on with another animation.
            if (!info.isStatic) itemStage_->removeItemOnUpdate(target);
            if (info.enemyType == kNPCType) decreaseLives(1);
            if (info.increaseTime) setTimeCurrent(timeCurrent_ + *info.increaseTime);
            if (info.increaseLife) increaseLives(*info.increaseLife);
            if (info.markEnemies) markEnemies(true);
            increaseScore(info.points.value_or(0));
        }
        target->touch();
    } else if (phase == "ended" && target->isBomb() && !target->removing()) {
        // Lifting the finger clears the hold, so a later press starts counting from zero, and the
        // bomb carries on from where it was frozen.
        target->setBombHoldTime(std::nullopt);
        if (target->paused()) target->resume();
    }
    return true;
}

// Stops a timer of the same name first, so a name stands for one running timer and a new start
// replaces the old.
void Game::startTimer(const std::string& name, double delay, const gv::Value& listener) {
    timers_->stopTimer(gv::Value(name));
    timers_->startTimer(name, delay, listener);
}

void Game::pauseAllTimers() {
    timers_->pauseAllTimers();
}

void Game::resumeAllTimers() {
    timers_->resumeAllTimers();
}

void Game::stopAllTimers() {
    timers_->stopAllTimers();
}

void Game::pause() {
    // A second pause would count the first one's time as play.
    if (paused_) return;
    paused_ = true;
    itemStage_->pause();
    for (const auto& timer : {secTimer_, bossTimer_, markerTimer_}) {
        if (timer) timer->pause();
    }
    pauseAllTimers();
    // Without the frame event the spotlight, waves and spawns stand still; the playing time stops
    // with the second timer above.
    removeGameEventListeners();
}

void Game::resume() {
    if (!paused_) return;
    paused_ = false;
    itemStage_->resume();
    for (const auto& timer : {secTimer_, bossTimer_, markerTimer_}) {
        if (timer) timer->resume();
    }
    resumeAllTimers();
    // A finished round stays finished: its spotlight, waves and spawns do not start again.
    if (!finished_) addGameEventListeners();
}

// Starts over on the same object. The old frame work and timers go first, so that nothing of the
// ended round acts on the new one, and the item stage is emptied before it is set up again.
// `paused_` is cleared directly because the timers are made anew, not resumed.
void Game::restart() {
    removeGameEventListeners();
    cancelRoundTimers();
    stopAllTimers();
    paused_ = false;
    // The picture of the round that ended does not stay over the new one.
    if (const auto image = endImage_.lock()) image->removeSelf();
    endImage_.reset();
    itemStage_->finish();
    itemStage_->init();
    resetVariables(configuration_);
    startRoundTimers();
    addGameEventListeners();
}

// Coins grow faster than the score. At a rate of 1, a score of 100 gives 100 to the power 1.3,
// about 398.1, halved to 199.05 and paid as 199. Doubling comes before the final rounding down, so
// the doubled amount is 398.
int Game::coinsFor(int score, double conversionRate, int mode, bool doubleCoins) {
    const double base = std::floor(score * conversionRate);
    double amount = std::pow(base, 1.3) / 2;
    // Only daytime and endless rounds are capped; a stored mode outside 1..3 is not.
    if (mode == kDaytimeMode || mode == kEndlessmode) amount = std::min(amount, kCoinCap);
    if (doubleCoins) amount *= 2;
    return static_cast<int>(std::floor(amount));
}

// A mode that is neither normal nor daytime falls into the endless category.
std::string_view Game::categoryFor(int mode) {
    if (mode == kNormalMode) return kHighscoreCategory;
    if (mode == kDaytimeMode) return kHighscoreDaymodeCategory;
    return kHighscoreEndlessCategory;
}

void Game::finish() {
    // Lives and clock can both run out on one tap, and the guard keeps the score from being stored
    // and announced twice.
    if (finished_) return;
    finished_ = true;
    cancelRoundTimers();
    stopAllTimers();
    removeGameEventListeners();

    const int mode = game::selectedGame();
    const auto category = categoryFor(mode);
    int best = scoreCurrent_;
    if (const auto store = highscores()) {
        // Stored before it is read back, so the best score already takes this round into account.
        // Without a store, this round's score stands as the best.
        store->setHighscoreForCategory(category, scoreCurrent_);
        best = store->getHighscoreForCategory(category);
    }
    const int coins =
        coinsFor(scoreCurrent_, coinConversionRate_, mode, game::credit(kCreditDoubleCoins) > 0);
    // The announcement carries what is known now; it never reads the controller again.
    const int score = scoreCurrent_;
    // Must come after `stopAllTimers`, which would cancel it. A restart during the delay stops it
    // too, so the ended round is then not announced over the new one.
    startTimer(kGameOverTimer, kGameOverDelay,
               gv::Value(gv::makeProcedure([score, best, coins](const gv::Args&) {
                   game::notify(gameOverNotification,
                                {gv::Value(score), gv::Value(best), gv::Value(coins)});
               })));
    game::stopSoundGroup(kGameSoundGroup);
    showEndImage();
}

void Game::showEndImage() {
    // Lost lives take precedence when both counters stand at 0. When neither does, there is no
    // picture and no sound.
    const char* frame = livesCount_ == 0    ? "toomanymistakes"
                        : timeCurrent_ == 0 ? "timesup"
                                            : nullptr;
    if (!frame) return;
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    const auto [sheet, descriptor] =
        util->newImageSheet(gv::Value(std::string(gameResourcesFolder) + "Game-sheet.png"),
                            gv::Value(std::string(gameResourcesPath) + "Game-sheet"));
    const auto index = descriptor->table("frameIndex")->number(frame);
    if (!index) return;
    const auto s = game::screen();
    auto image =
        platform::display::newImageRect(std::static_pointer_cast<platform::Group>(sharedFromThis()),
                                        sheet, static_cast<std::size_t>(*index), 142, 176);
    image->setPosition(s.centerX, s.centerY);
    platform::TweenParams from;
    // These are starting values: the picture drops in from five times its size and full
    // transparency to its normal state in 300 ms.
    from.properties = {{"alpha", 0}, {"xScale", 5}, {"yScale", 5}};
    from.time = 300;
    game::transitions().from(image, from);
    // Held weakly, since the display group owns the picture; `restart` uses this to find and
    // remove it.
    endImage_ = image;
    game::playSound(livesCount_ == 0 ? kLoseLifeSound : kLoseTimeSound);
}

// Ends the item stage alone: the round's timers, score and finished state stay as they are.
void Game::finishItemStage() {
    itemStage_->finish();
}

}  // namespace zorvane
