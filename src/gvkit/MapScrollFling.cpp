/*
 * Moves a view through the caller's move step on the runtime's enterFrame events, slowing it until
 * the step refuses, the speed runs out or stop is called. Each start makes a fresh Run, and its
 * identity decides whether a frame still counts. The caller's steps may themselves start or stop a
 * fling, so frame checks run_ again after the move.
 */
#include "gvkit/MapScrollFling.hpp"

#include <cmath>

#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

void MapScrollFling::start(std::weak_ptr<const void> owner, double vx, double vy, Steps steps) {
    stop();
    auto run = std::make_shared<Run>();
    run->owner = std::move(owner);
    run->vx = vx;
    run->vy = vy;
    run->steps = std::move(steps);
    // The listener belongs to the Run, so it holds the Run weakly; a strong handle would form a
    // cycle.
    run->listener = makeProcedure(
        [weakSelf = weak_from_this(), weakRun = std::weak_ptr<Run>(run)](const Args& args) {
            const auto self = weakSelf.lock();
            const auto current = weakRun.lock();
            const auto event = arg(args, 0).toTable();
            if (self && current && event) self->frame(current, event->numberOr("time", 0));
        });
    run_ = run;
    platform::Runtime::current().events().addEventListener("enterFrame", run->listener);
}

void MapScrollFling::stop() {
    if (!run_) return;
    const auto run = std::move(run_);
    run_.reset();
    // The module may outlive its runtime's listeners at the end of a run.
    if (auto* runtime = platform::Runtime::currentOrNull()) {
        runtime->events().removeEventListener("enterFrame", run->listener);
    }
}

bool MapScrollFling::runsFor(const std::weak_ptr<const void>& owner) const {
    return run_ && !run_->owner.owner_before(owner) && !owner.owner_before(run_->owner);
}

void MapScrollFling::frame(const std::shared_ptr<Run>& run, double time) {
    if (run != run_) return;
    if (!run->lastTime) {
        run->lastTime = time;
        return;
    }
    // With vx 0.5 and 16 ms since the last frame the view moves 8 units; the next frame uses 0.45,
    // however long this one took.
    const double elapsed = time - *run->lastTime;
    const bool moved = run->steps.move && run->steps.move(run->vx * elapsed, run->vy * elapsed);
    run->vx *= kDecay;
    run->vy *= kDecay;
    run->lastTime = time;
    if (run != run_) return;  // the move started or stopped a fling
    if (!moved) {
        stop();
    } else if (std::abs(run->vx) < kStopSpeed && std::abs(run->vy) < kStopSpeed) {
        if (run->steps.slowed) {
            run->steps.slowed();
        } else {
            stop();
        }
    }
}

}  // namespace gv
