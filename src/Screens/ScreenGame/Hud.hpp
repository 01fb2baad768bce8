#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Screens/ScreenGame/HudLives.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Text.hpp"
#include "platform/tween/TweenService.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The head-up display of a round: the score beside the catches icon, the error marks, the pause
// button, the clock dial with a label for time gained, the low-time warning and the marker button
// while markers are held. It shows only what the round announces on the bus ("scoreChanged",
// "livesChanged", "timeChanged") and sends two requests back: "pauseEvent" and
// "markerNotification".
class Hud : public platform::Group {
public:
    static constexpr double kStartingTimeLeft = 999;
    // Below this many seconds the dial blinks and the low-time sound plays, whatever the clock.
    static constexpr double kLowTime = 15;
    static constexpr double kPauseCrossFade = 400;

    // Loading the module `Hud`: a table with the operation `new` (tuning table) -> display.
    static gv::Value load();
    // `new`: the display on the stage, listening to the bus.
    static std::shared_ptr<Hud> create(const gv::TablePtr& configuration);

    // What a press of the pause button does: the button sound, the pause overlay, "pauseEvent".
    void pauseGame();
    void updateScoreText(double score);
    void updateLives(double lives);
    void updateTimeText(double seconds);
    void addEventListeners();
    void removeEventListeners();

    double timeLeft() const { return timeLeft_; }
    // Outside endless mode only: the round's starting time, the dial and its label.
    std::optional<double> initialTime() const { return initialTime_; }
    const platform::SpritePtr& timeText() const { return timeText_; }
    const platform::TextPtr& timeLabel() const { return timeLabel_; }
    const platform::TextPtr& scoreText() const { return scoreText_; }
    const std::shared_ptr<HudLives>& lives() const { return lives_; }
    const std::shared_ptr<platform::PushButton>& pauseButton() const { return pauseButton_; }
    // Only when markers were held when the display was made.
    const std::shared_ptr<platform::PushButton>& markerButton() const { return markerButton_; }

private:
    Hud() = default;
    void build(const gv::TablePtr& configuration);
    void buildClock(const gv::TablePtr& configuration);
    void buildMarkerButton();
    void markerPress();
    void showTimeGained(double gain);
    void blinkLowTime();
    gv::FunctionPtr busListener(void (Hud::*update)(double));

    platform::ImageSheetPtr sheet_;
    gv::TablePtr info_;
    double timeLeft_ = kStartingTimeLeft;
    std::optional<double> initialTime_;
    std::shared_ptr<platform::PushButton> pauseButton_;
    platform::TextPtr scoreText_;
    std::shared_ptr<HudLives> lives_;
    platform::SpritePtr timeText_;
    platform::TextPtr timeLabel_;
    std::vector<platform::EngineTweenPtr> labelTweens_;
    std::shared_ptr<platform::PushButton> markerButton_;
    std::vector<std::pair<std::string_view, gv::FunctionPtr>> busListeners_;
};

}  // namespace zorvane
