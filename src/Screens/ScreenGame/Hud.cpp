/*
 * Draws the round's score, lives, clock and buttons from one sprite sheet and keeps them in step
 * with the numbers announced on the notification bus. create() puts the display on the stage and
 * build() loads the sheet before any part that takes its frames from it. Listeners are registered
 * last, and from then on each notification runs the update method paired with its name. The last
 * announced time is kept between calls, so a rise can be told from the normal countdown. Button
 * presses go the other way, as notifications sent to the rest of the game.
 */
#include "Screens/ScreenGame/Hud.hpp"

#include <cmath>
#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/Style.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "Hud";
// The dial has twelve steps above zero, so there are thirteen sequences, named "00" to "12".
constexpr double kDialSteps = 12;
constexpr double kDialInset = 10;
constexpr double kLabelRise = 40;
constexpr double kPauseButtonSize = 30;

// A platform tween, tracked by the library's wrapper.
platform::EngineTweenPtr tween(const std::shared_ptr<platform::Animatable>& target,
                               platform::TweenParams params) {
    return game::transitions().to(target, std::move(params));
}

// Times and delays are in milliseconds. The delay postpones the start, which lets several tweens
// on one target be queued in a single go.
platform::TweenParams tweenTo(const char* property, double value, double time, double delay) {
    platform::TweenParams params;
    params.properties = {{property, value}};
    params.time = time;
    params.delay = delay;
    return params;
}

// A white text in the shared look's font.
platform::TextPtr whiteText(const std::string& text, double size) {
    platform::TextOptions options;
    options.text = text;
    options.font = Style::defaultFont;
    options.fontSize = size;
    auto made = platform::Text::create(options);
    made->setFillColour(255, 255, 255, 255);
    return made;
}

// Pads to two digits, 7 to "07" and 12 to "12". buildClock() names the dial's sequences with it
// and updateTimeText() selects them with it, so both must keep the same format.
std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

gv::Value Hud::load() {
    platform::require(std::string(screensPath) + "Style");
    return gv::Value(gv::Table::of({{"new", gv::makeFunction([](const gv::Args& args) {
                                         return gv::Value(create(gv::arg(args, 0).toTable()));
                                     })}}));
}

std::shared_ptr<Hud> Hud::create(const gv::TablePtr& configuration) {
    // The constructor is private, so make_shared cannot reach it. The shared pointer has to own
    // the object before build() runs, because build() calls sharedFromThis().
    auto hud = std::shared_ptr<Hud>(new Hud());
    platform::display::stageGroup()->insert(hud);
    // Without a configuration an empty table stands in, and the defaults apply: 3 lives and 60
    // seconds.
    hud->build(configuration ? configuration : gv::Table::make());
    return hud;
}

void Hud::build(const gv::TablePtr& configuration) {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    gv::check(util != nullptr, kModule, "new", "GVUtil is not available");
    // Every sprite and button below takes its frames from this pair, so it must be filled first.
    std::tie(sheet_, info_) =
        util->newImageSheet(gv::Value(std::string(gameResourcesFolder) + "Hud-sheet.png"),
                            gv::Value(std::string(gameResourcesPath) + "Hud-sheet"));
    const auto screen = game::screen();
    // The lookup gives a list of frame indexes, counted from 1; a single name needs just the first
    // entry.
    const auto frameOf = [this](const char* name) {
        return gv::GVUtil::frameIndexesFromImageSheetByName(info_, gv::Value(name))->at(1);
    };

    // Pause button, drawn 30 x 30.
    timeLeft_ = kStartingTimeLeft;
    pauseButton_ = platform::WidgetLibrary::newButton(gv::Table::of({
        {"id", "pauseButton"},
        {"sheet", sheet_},
        {"defaultIndex", frameOf("bt_pause_notpressed")},
        {"overIndex", frameOf("bt_pause_pressed")},
        {"width", kPauseButtonSize},
        {"height", kPauseButtonSize},
        {"onRelease", sceneProcedure(*this, &Hud::pauseGame)},
    }));
    pauseButton_->setPosition(screen.right - 23, screen.top + 24);
    insert(pauseButton_);

    // The catches icon with its top-left corner 10 in, the score to its right.
    const double iconWidth = 61;
    const double iconHeight = 40;
    auto icon = platform::display::newImageRect(
        std::static_pointer_cast<platform::Group>(sharedFromThis()), sheet_,
        static_cast<std::size_t>(frameOf("catches").asNumber()), iconWidth, iconHeight);
    // Positions refer to the icon's centre, hence the added half sizes: the centre lies at left +
    // 40.5 and top + 30.
    icon->setPosition(screen.left + 10 + iconWidth / 2, screen.top + 10 + iconHeight / 2);
    scoreText_ = whiteText("0", 40);
    // Anchored at its left edge, the score grows to the right as digits are added and never runs
    // into the icon. The text starts 35 from the icon's centre, 4.5 past its right edge.
    scoreText_->setReferencePoint(platform::ReferencePoint::CenterLeft);
    scoreText_->setPosition(icon->x() + 35, icon->y() + 2);
    insert(scoreText_);

    // The error marks, centred left of the pause button.
    lives_ =
        HudLives::create(sheet_, info_, static_cast<int>(configuration->numberOr("livesCount", 3)));
    lives_->setReferencePoint(platform::ReferencePoint::TopCenter);
    lives_->setPosition(screen.right - 50 - kPauseButtonSize, screen.top + 7);
    insert(lives_);

    if (!game::isEndlessMode()) buildClock(configuration);
    // Decided once, while the display is built; markers gained later in the round do not bring the
    // button up.
    if (game::credit(kCreditMarker) > 0) buildMarkerButton();
    // Kept last: updateScoreText() and updateLives() use their objects without a null check, so
    // these must exist before the first notification arrives.
    addEventListeners();
}

// Sets initialTime_, the full time that updateTimeText() divides into dial steps. In endless mode
// this is not called, and both the time and the dial stay empty.
void Hud::buildClock(const gv::TablePtr& configuration) {
    initialTime_ = configuration->numberOr("initialTime", 60);
    auto sequences = gv::Table::make();
    // Both ends are included: step 0 is the run-out dial and step 12 the full one, with frames
    // "timer00" to "timer12".
    for (int step = 0; step <= static_cast<int>(kDialSteps); ++step) {
        sequences->append(gv::Table::of({
            {"name", twoDigits(step)},
            {"frames", gv::GVUtil::frameIndexesFromImageSheetByName(
                           info_, gv::Value("timer" + twoDigits(step)))},
            {"time", 10},
            {"loopCount", 1},
        }));
    }
    timeText_ = platform::display::newSprite(
        std::static_pointer_cast<platform::Group>(sharedFromThis()), sheet_, sequences);
    const auto screen = game::screen();
    // Half the sprite's size is taken off as well, so its edges, not its centre, end up 10 from
    // the corner.
    timeText_->setPosition(screen.right - kDialInset - timeText_->width() / 2,
                           screen.bottom - kDialInset - timeText_->height() / 2);

    timeLabel_ = whiteText("s", 20);
    timeLabel_->setPosition(timeText_->x(), timeText_->y());
    // Hidden until showTimeGained() gives it a text and makes it visible.
    timeLabel_->setAlpha(0);
    insert(timeLabel_);
}

// The label shows the markers held at this moment; markerPress() refreshes it after each one
// spent.
void Hud::buildMarkerButton() {
    const auto screen = game::screen();
    const auto style = platform::requireAs<Style>(std::string(screensPath) + "Style");
    gv::check(style != nullptr, kModule, "new", "Style is not available");
    markerButton_ = style->addButton(
        std::static_pointer_cast<platform::Group>(sharedFromThis()),
        gv::Table::of({
            {"imageSheet", sheet_},
            {"sheetInfo", info_},
            {"defaultImage", "button_marker"},
            {"overImage", "button_marker_down"},
            {"label", game::credit(kCreditMarker)},
            {"labelColor", gv::Table::of({{"default", gv::Table::list({255, 255, 255, 255})},
                                          {"over", gv::Table::list({150, 150, 150, 255})}})},
            {"xOffset", 10},
            {"yOffset", 8},
            {"x", screen.right - 100},
            {"y", screen.bottom - 31},
            {"onRelease", sceneProcedure(*this, &Hud::markerPress)},
        }));
}

// Reached from the pause button and also from ScreenGame when the application is suspended or
// exits, so it must not depend on a touch.
void Hud::pauseGame() {
    game::playSound(kButtonSound1);
    platform::SceneOptions overlay;
    overlay.effect = "crossFade";
    overlay.time = kPauseCrossFade;
    overlay.isModal = true;
    platform::Runtime::current().service<platform::SceneManager>().showOverlay(
        std::string(pauseScreenScriptFile), overlay);
    game::notify(pauseNotification);
}

void Hud::markerPress() {
    game::playSound(kButtonSound1);
    // The button stays on screen after the last marker is used; from then on a press only makes
    // the sound.
    if (game::credit(kCreditMarker) <= 0) return;
    game::notify(markerNotification);
    game::spendCredit(kCreditMarker);
    // Read back after the spending, so the label shows what is left.
    if (markerButton_) markerButton_->setLabel(gv::formatNumber(game::credit(kCreditMarker)));
}

void Hud::updateScoreText(double score) {
    // "%d": the whole part.
    scoreText_->setText(std::to_string(static_cast<long long>(score)));
}

// The raw number is passed on; HudLives rounds it down and limits it to the marks it has.
void Hud::updateLives(double lives) {
    lives_->setLives(lives);
}

void Hud::updateTimeText(double seconds) {
    if (!game::isEndlessMode() && timeText_ && initialTime_) {
        // The first step whose share of the round's time has been reached; above 0 and below
        // the first step the dial keeps what it shows.
        const double total = *initialTime_;
        std::optional<int> step;
        // Searches from the full dial down. With 60 seconds in total a step is worth 5: 60 or more
        // gives step 12, 59 gives 11, 5 gives 1, and 4 matches none.
        for (int k = static_cast<int>(kDialSteps); k >= 1 && !step; --k) {
            if (seconds >= total * k / kDialSteps) step = k;
        }
        // Step 0 is kept for time that has really run out, so the dial does not look empty while
        // seconds remain.
        if (!step && seconds <= 0) step = 0;
        if (step) timeText_->setSequence(twoDigits(*step));
        timeText_->play();

        // Needs the previous time, so timeLeft_ may be overwritten only at the end. A step from 20
        // to 25 shows a gain of 5, while the starting value of 999 keeps the round's first, lower
        // announcement from counting as one.
        if (seconds > timeLeft_) showTimeGained(seconds - timeLeft_);
        // Each update below 15 starts another blink and plays the sound again. At exactly 15 or
        // above the sound is stopped, which also ends the warning when time is gained.
        if (seconds < kLowTime) {
            blinkLowTime();
            game::playSound(kLowTimeSound);
        } else {
            game::stopSound(kLowTimeSound);
        }
    }
    // Stored in endless mode too, so timeLeft() follows the announcements there as well.
    timeLeft_ = seconds;
}

void Hud::showTimeGained(double gain) {
    // A gain that follows closely on another takes the label over from the start.
    for (const auto& running : labelTweens_) game::transitions().cancel(running);
    timeLabel_->setText("+" + gv::formatNumber(gain) + "s");
    // The previous run may have left the label up to 40 higher and faded, so height and opacity
    // are both reset before the new tweens start.
    timeLabel_->setY(timeText_->y());
    timeLabel_->setAlpha(1);
    // The label rises for 500 ms and fades from 300 to 500 ms, so both tweens end together. They
    // are kept so that the next gain can cancel them.
    labelTweens_ = {
        tween(timeLabel_, tweenTo("y", timeLabel_->y() - kLabelRise, 500, 0)),
        tween(timeLabel_, tweenTo("alpha", 0, 200, 300)),
    };
}

void Hud::blinkLowTime() {
    // Two blinks within the second.
    tween(timeText_, tweenTo("alpha", 0.5, 250, 0));
    // Each delay equals the end of the tween before it, so the four run one after another: 0.5 at
    // 250 ms, 1 at 500, 0.5 at 750 and full opacity again at 1000.
    tween(timeText_, tweenTo("alpha", 1, 250, 250));
    tween(timeText_, tweenTo("alpha", 0.5, 250, 500));
    tween(timeText_, tweenTo("alpha", 1, 250, 750));
}

// Wraps one update method as a bus listener; the member pointer lets the three notifications share
// this code. The closure holds the display weakly, so it does not keep it alive by itself.
gv::FunctionPtr Hud::busListener(void (Hud::*update)(double)) {
    // Registered with the display as target: called with (target, bus, payload).
    return gv::makeProcedure(
        [weak = std::weak_ptr<Hud>(std::static_pointer_cast<Hud>(sharedFromThis())),
         update](const gv::Args& args) {
            const auto value = gv::arg(args, 2).toNumber();
            // A payload that is not a number is ignored, as is a call that comes after the display
            // is gone.
            if (const auto self = weak.lock(); self && value) ((*self).*update)(*value);
        });
}

void Hud::addEventListeners() {
    const auto bus = gv::global<gv::GVNotification>("GVNotification");
    if (!bus) return;
    // Must come before the list is replaced, since the old listeners are needed to deregister
    // them. This way a second call does not leave two sets registered.
    removeEventListeners();
    // The function objects are kept because deregistering passes the same name, target and
    // listener again.
    busListeners_ = {
        {scoreChangedNotification, busListener(&Hud::updateScoreText)},
        {livesChangedNotification, busListener(&Hud::updateLives)},
        {timeChangedNotification, busListener(&Hud::updateTimeText)},
    };
    const gv::Value self(sharedFromThis());
    for (const auto& [name, listener] : busListeners_) {
        bus->registerListener(gv::Value(name), self, listener);
    }
}

void Hud::removeEventListeners() {
    const auto bus = gv::global<gv::GVNotification>("GVNotification");
    if (bus) {
        const gv::Value self(sharedFromThis());
        for (const auto& [name, listener] : busListeners_) {
            bus->deregister(gv::Value(name), self, listener);
        }
    }
    // Emptied even when there is no bus; a repeated call then finds nothing to deregister.
    busListeners_.clear();
}

}  // namespace zorvane
