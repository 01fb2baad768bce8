#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "gvkit/TransitionControls.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVTransitionImproved;

// A power meter: a marker sweeps back and forth along a bar image and can be made to settle on
// a value after a number of sweeps. The marker's value runs from 0 at the start end to 100 at the
// far end. Start, pause, resume and stop are announced on the runtime's global dispatcher as
// {name = "powerBar", target, phase = "start" | "pause" | "resume" | "stop", value}. The marker
// moves on pausable tweens of the bar's own transition controls.
class PowerBar : public platform::Group {
    struct Private {};

public:
    static constexpr const char* kEventName = "powerBar";

    struct Track {
        double initialX = 0, initialY = 0;  // value 0
        double finalX = 0, finalY = 0;      // value 100
    };
    struct Parts {
        platform::DisplayObjectPtr background;
        platform::DisplayObjectPtr marker;
        Track track;
        double speed = 0.25;  // content units per ms, above 0
        double animationTimes = 10;
        std::shared_ptr<GVTransitionImproved> tweens;
    };

    // Assembles the bar with its marker at the start end.
    static std::shared_ptr<PowerBar> create(Parts parts);
    PowerBar(Private, Parts parts);

    // The marker's place for a value, not clamped.
    platform::Point getMarkerPositionForValue(double value) const;
    // Places the marker at once; announces nothing and leaves running tweens alone.
    void setValue(double value);
    // 100 x the share of the track the marker has covered, at most 100; 0 for a track of no
    // length.
    double getValue() const;
    // Moves the marker to the point at the bar's speed (linear), then calls the listener.
    void animateMarker(double x, double y, std::function<void()> onComplete = nullptr);
    // Starts the sweeps, animationTimes of them, after cancelling any still running: with a stop
    // count the bar stops once the sweeps left reach it, on its way to the value's position when
    // a value is given. Then announces "start".
    void start(std::optional<double> stopCount = std::nullopt,
               std::optional<double> value = std::nullopt);
    // That many sweeps (0 by default), then to the value's position, then stop.
    void startWithValue(double value, double sweeps = 0);
    // Cancels the tweens, then announces "stop".
    void stop();
    void pause();
    void resume();
    // Places the marker at the start end; announces nothing.
    void reset();

    const platform::DisplayObjectPtr& background() const { return background_; }
    const platform::DisplayObjectPtr& marker() const { return marker_; }
    const Track& track() const { return track_; }
    double speed() const { return speed_; }
    double animationTimes() const { return animationTimes_; }
    void setAnimationTimes(double times) { animationTimes_ = times; }
    TransitionControls& transitionControls() { return *transitions_; }

    // "speed", "animationTimes" and the four track fields.
    Value get(std::string_view name) const override;

private:
    struct Sweeps;
    void sweep(const std::shared_ptr<Sweeps>& sweeps, bool towardsFarEnd);
    void announce(const char* phase);

    platform::DisplayObjectPtr background_;
    platform::DisplayObjectPtr marker_;
    Track track_;
    double speed_;
    double animationTimes_;
    std::shared_ptr<GVTransitionImproved> tweens_;
    std::shared_ptr<TransitionControls> transitions_ = std::make_shared<TransitionControls>();
};

}  // namespace gv
