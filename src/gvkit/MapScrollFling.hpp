#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Function.hpp"

namespace gv {

// The one fling of a scroll-view module: a per-frame listener that moves a view by a velocity
// decaying by kDecay a frame. Its first frame only notes the time; each later frame moves by
// velocity x elapsed time. Starting a fling ends the one that runs, on whichever view it runs.
class MapScrollFling : public std::enable_shared_from_this<MapScrollFling> {
public:
    static constexpr double kDecay = 0.9;
    static constexpr double kStopSpeed = 0.01;  // content units per millisecond

    // What a fling asks of the view it moves.
    struct Steps {
        // Moves the view; false ends the fling.
        std::function<bool(double dx, double dy)> move;
        // Called on every frame that ends with both speeds below kStopSpeed; by default the fling
        // then ends.
        std::function<void()> slowed;
    };

    // `owner` tells which view the fling runs on. Speeds in content units per millisecond.
    void start(std::weak_ptr<const void> owner, double vx, double vy, Steps steps);
    void stop();
    bool isRunning() const { return static_cast<bool>(run_); }
    // Whether it runs on that owner (compared by identity, also once the owner has gone).
    bool runsFor(const std::weak_ptr<const void>& owner) const;

private:
    struct Run {
        std::weak_ptr<const void> owner;
        double vx = 0;
        double vy = 0;
        std::optional<double> lastTime;
        Steps steps;
        FunctionPtr listener;
    };

    void frame(const std::shared_ptr<Run>& run, double time);

    std::shared_ptr<Run> run_;
};

}  // namespace gv
