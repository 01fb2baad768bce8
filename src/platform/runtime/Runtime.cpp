/*
 * Drives the application frame by frame and owns what the frames use: clock, steps, timers,
 * listeners, modules and services. A frame fixes its time and number first, then runs the phases
 * in order, with due timers and the enterFrame event placed between the registered steps. The real
 * loop and the two virtual-clock methods differ only in how they choose the moment of the next
 * frame. Errors from callbacks come back through the reporting function, which finds the current
 * runtime by itself.
 */
#include "platform/runtime/Runtime.hpp"

#include <cmath>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/core/Console.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/runtime/CallbackGuard.hpp"

namespace platform {

namespace {
Runtime*& currentRuntime() {
    static Runtime* runtime = nullptr;
    return runtime;
}
}  // namespace

Runtime::Runtime(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), timers_(*this) {
    // Checked before the current pointer is touched, so a failed construction leaves the earlier
    // runtime current.
    if (!clock_) throw std::invalid_argument("Runtime needs a clock");
    previous_ = currentRuntime();
    currentRuntime() = this;
}

Runtime::~Runtime() {
    // Everything goes while this runtime is still current, so destructors may reach it: modules
    // first (they use services), then listeners, then the services in reverse order.
    steps_.clear();
    timers_.clear();
    modules_ = ModuleLoader();
    events_ = EventDispatcher();
    // A service enters the order after its constructor has finished, so one that it requested
    // while being constructed stands before it and outlives it here.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    if (currentRuntime() == this) currentRuntime() = previous_;
}

Runtime& Runtime::current() {
    Runtime* runtime = currentRuntime();
    if (!runtime) throw std::logic_error("no platform runtime is running");
    return *runtime;
}

Runtime* Runtime::currentOrNull() {
    return currentRuntime();
}

double Runtime::getTimer() const {
    // Callbacks of one frame all see the same time, however long the earlier ones took.
    return inFrame_ ? frameTime_ : clock_->nowMs();
}

int Runtime::addFrameStep(FramePhase phase, std::function<void()> step) {
    const int id = nextStepId_++;
    steps_.push_back(std::make_shared<Step>(Step{id, phase, std::move(step)}));
    return id;
}

void Runtime::removeFrameStep(int id) {
    for (auto& s : steps_) {
        // The mark reaches a phase that is running on its own copy of the list, so a step removed
        // by an earlier step does not run any more.
        if (s->id == id) s->removed = true;
    }
    std::erase_if(steps_, [](const auto& s) { return s->removed; });
}

void Runtime::runPhase(FramePhase phase) {
    // Indexed by the value of FramePhase, so the names must stay in the order of the enum.
    static constexpr std::string_view kPhaseNames[] = {"Input",  "Timers",  "EnterFrame",
                                                       "Tweens", "Network", "Draw"};
    // Copied anew for each phase: a step added by an Input step runs in this frame when it belongs
    // to Draw, but waits for the next frame when it belongs to Input.
    const auto snapshot = steps_;
    for (const auto& s : snapshot) {
        if (s->removed || s->phase != phase) continue;
        runCallback("a frame step", kPhaseNames[static_cast<int>(phase)], s->run);
    }
}

void Runtime::runFrame() {
    // Raised before anything runs, so timers started during this frame carry its number and the
    // timer service can hold them back until the next.
    ++frame_;
    frameTime_ = clock_->nowMs();
    inFrame_ = true;
    // Clears the flag even if an exception leaves the frame; otherwise getTimer would stay at this
    // frame's time.
    struct FrameEnd {
        bool& flag;
        ~FrameEnd() { flag = false; }
    } end{inFrame_};

    // Taken before the Input phase, so listeners added by input steps or timers also wait for the
    // next frame.
    const std::uint64_t listenersBeforeFrame = events_.nextSerial();
    runPhase(FramePhase::Input);
    timers_.fireDue(frameTime_, frame_);
    runPhase(FramePhase::Timers);

    auto event = gv::makeEvent("enterFrame");
    event->set("time", frameTime_);
    event->set("frame", static_cast<double>(frame_));
    events_.dispatchEventRegisteredBefore(event, listenersBeforeFrame);
    runPhase(FramePhase::EnterFrame);

    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Network);
    runPhase(FramePhase::Draw);
}

// Gives the first frame time after the present one. At 50 ms the quotient is 3, so the result is
// frame 4, about 66.67 ms. Without the small addend a quotient just under 3 would give 50 again,
// and the same frame would run twice.
double Runtime::nextFrameTime() const {
    // Frame k runs at k * 1000 / 60 ms, computed from k so that no error accumulates.
    const double k = std::floor(clock_->nowMs() / kFrameMs + 1e-9) + 1;
    return k * 1000.0 / kFramesPerSecond;
}

void Runtime::advance(double ms) {
    auto* clock = dynamic_cast<VirtualClock*>(clock_.get());
    if (!clock) throw std::logic_error("advance needs the virtual clock");
    const double end = clock->nowMs() + ms;
    while (!quitRequested_) {
        const double next = nextFrameTime();
        // The tolerance keeps a frame that falls on the end of the span: from 0, advancing 100 ms
        // runs six frames, the last at 100. Advancing 10 ms runs none and only moves the clock.
        if (next > end + 1e-9) break;
        clock->setNow(next);
        runFrame();
    }
    // The last frame may lie a hair past the end, and the clock must not go back. After a quit the
    // rest of the span is skipped in one move.
    clock->setNow(std::max(clock->nowMs(), end));
}

void Runtime::stepFrame() {
    auto* clock = dynamic_cast<VirtualClock*>(clock_.get());
    if (!clock) throw std::logic_error("stepFrame needs the virtual clock");
    clock->setNow(nextFrameTime());
    runFrame();
}

void Runtime::runLoop() {
    using namespace std::chrono;
    auto nextFrame = steady_clock::now();
    const auto interval =
        duration_cast<steady_clock::duration>(duration<double, std::milli>(kFrameMs));
    while (!quitRequested_) {
        if (clock_->isVirtual()) {
            stepFrame();
        } else {
            runFrame();
        }
        // Deadlines are spaced from each other and not from the end of the work, so sleeping
        // errors do not add up. A lag of up to four intervals, about 67 ms, is made up by frames
        // without a wait.
        nextFrame += interval;
        const auto now = steady_clock::now();
        if (nextFrame > now) {
            std::this_thread::sleep_until(nextFrame);
        } else if (now - nextFrame > interval * 4) {
            nextFrame = now;  // fell far behind: do not try to catch up in a burst
        }
    }
}

Runtime::ErrorHook Runtime::setErrorHook(ErrorHook hook) {
    return std::exchange(errorHook_, std::move(hook));
}

void Runtime::reportError(const std::string& line) {
    print(line);
    if (errorHook_) errorHook_(line);
}

// A listener of enterFrame that throws "boom" gives "ERROR in a listener (enterFrame): boom".
// Without a current runtime there is no hook to call, so the line is only printed.
void reportCallbackError(std::string_view what, std::string_view detail, std::string_view message) {
    std::string line = "ERROR in ";
    line.append(what);
    if (!detail.empty()) line.append(" (").append(detail).append(")");
    line.append(": ").append(message);
    if (auto* runtime = Runtime::currentOrNull()) {
        runtime->reportError(line);
    } else {
        print(line);
    }
}

void Runtime::raiseSystemEvent(const std::string& type) {
    auto event = gv::makeEvent("system");
    event->set("type", type);
    events_.dispatchEvent(event);
}

}  // namespace platform
