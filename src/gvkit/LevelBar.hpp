#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVUtilNumberFormat.hpp"
#include "gvkit/TimerControls.hpp"
#include "gvkit/TransitionControls.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVAudio;
class GVTimer;
class GVTransitionImproved;

// A level caption beside a masked bar whose fill slides to a percentage. Requests come one after
// another: while a fill runs (the bar is busy), a new request waits in a first-in first-out queue,
// and each completed fill without a callback of its own runs the oldest waiting one. A level-up
// fills to 100 %, shows the new level and empties the bar.
class LevelBar : public platform::Group {
public:
    using Action = std::function<void()>;
    // A fill: the target percentage, a callback run when the fill completes (in place of the
    // next waiting request), and a sound that plays during the fill.
    struct FillRequest {
        double percent = 0;
        Action callback;
        std::optional<std::string> sound;
        std::optional<double> soundVolume;
    };
    // A level-up: the new level, a callback run once the bar is reset, a sound played when the
    // bar is full and a bar sound that plays while it fills.
    struct LevelUpRequest {
        double level = 0;
        Action callback;
        std::optional<std::string> sound;
        std::optional<double> soundVolume;
        std::optional<std::string> barSound;
        std::optional<double> barSoundVolume;
    };
    struct Parts {
        platform::DisplayObjectPtr caption;
        platform::DisplayObjectPtr background;
        platform::GroupPtr fillGroup;  // masked; holds the fill
        platform::DisplayObjectPtr fill;
        double minX = 0;
        double maxX = 0;
        NumberFormat levelFormat;
    };

    static constexpr const char* kFillTransition = "kFillTransition";
    static constexpr double kMsPerPercent = 12;

    static std::shared_ptr<LevelBar> create(Parts parts,
                                            std::shared_ptr<GVTransitionImproved> engine,
                                            std::shared_ptr<GVTimer> timers);

    const platform::DisplayObjectPtr& levelTextLabel() const { return parts_.caption; }
    const platform::DisplayObjectPtr& fill() const { return parts_.fill; }
    double minX() const { return parts_.minX; }
    double maxX() const { return parts_.maxX; }
    const std::string& levelStringFormat() const { return parts_.levelFormat.format; }
    const std::deque<Action>& actionBuffer() const { return actionBuffer_; }
    // The sound of every fill that played one, repeats included; never emptied.
    const std::vector<std::string>& sounds() const { return sounds_; }
    bool isBusy() const { return isBusy_; }
    // The percentage of the last fill started; absent before the first.
    std::optional<double> currentPercent() const { return currentPercent_; }

    // The caption of a level: the format applied to it ("LEVEL 01").
    std::string levelString(double level) const;
    // Shows the caption of a level, its right edge kept where it is.
    void setLevelString(double level);
    // Slides the fill to minX + percent / 100 (maxX - minX) at 12 ms per percentage point up;
    // a percentage at or below the current one jumps there on the next frame.
    void setPercentComplete(double percent, Action callback = {});
    void setPercentComplete(const FillRequest& request);
    void levelUp(double level, Action callback = {});
    void levelUp(const LevelUpRequest& request);
    void addCallbackToActionBuffer(Action action);
    // The oldest waiting action, taken from the queue; empty when none waits.
    Action getCallbackFromActionBuffer();

    // Holds and continues the running fill and the sounds of `sounds`.
    void pause();
    void resume();
    // Ends the bar's activity: the fill's tween goes without its completion, the queue is
    // dropped, the bar is no longer busy and its sounds stop; later requests run.
    void stop();
    void stopAllSounds();

    TimerControls& timerControls() { return *timers_; }
    TransitionControls& transitions() { return *transitions_; }

private:
    LevelBar() = default;
    void completeFill(const FillRequest& request);
    std::shared_ptr<GVAudio> audio() const;

    Parts parts_;
    std::shared_ptr<GVTransitionImproved> engine_;
    std::shared_ptr<TimerControls> timers_;
    std::shared_ptr<TransitionControls> transitions_ = std::make_shared<TransitionControls>();
    std::deque<Action> actionBuffer_;
    std::vector<std::string> sounds_;
    bool isBusy_ = false;
    std::optional<double> currentPercent_;
};

}  // namespace gv
