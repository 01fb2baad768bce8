#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventDispatcher.hpp"
#include "platform/runtime/ModuleLoader.hpp"
#include "platform/runtime/Random.hpp"
#include "platform/runtime/TimerService.hpp"

namespace platform {

// The steps of one frame, in the order they run.
enum class FramePhase { Input, Timers, EnterFrame, Tweens, Network, Draw };

// The single event loop. Each frame: input events are delivered, due timers fire, "enterFrame"
// goes to its listeners (a listener added during a frame first hears the next frame), engine
// tweens advance, network transfers are polled, then the stage is drawn. 60 frames per second.
//
// Application events reach the global dispatcher as {name = "system", type = T} with T one of
// "applicationStart", "applicationSuspend", "applicationResume" and "applicationExit".
//
// Constructing a runtime makes it the current one until it is destroyed.
class Runtime {
public:
    static constexpr double kFramesPerSecond = 60.0;
    static constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

    explicit Runtime(std::shared_ptr<Clock> clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    // The millisecond clock: the current frame's time during a frame, the clock's time outside.
    double getTimer() const;
    // Whole seconds since the epoch.
    std::int64_t epochSeconds() const { return clock_->epochSeconds(); }
    Clock& clock() { return *clock_; }

    Random& random() { return random_; }
    EventDispatcher& events() { return events_; }
    TimerService& timers() { return timers_; }
    ModuleLoader& modules() { return modules_; }

    // The runtime's service of type T (display stage, scene manager, audio, files, stand-ins ...),
    // made on first use: by T::createDefault(Runtime&) when T declares it, else T(Runtime&), else
    // T(). Tests install their own (recording stand-ins) with setService before first use.
    template <class T>
    T& service();
    template <class T>
    std::shared_ptr<T> findService() const;
    template <class T>
    void setService(std::shared_ptr<T> service);

    // Adds a step to a phase of every frame; steps of one phase run in the order added.
    // Returns an id for removeFrameStep.
    int addFrameStep(FramePhase phase, std::function<void()> step);
    void removeFrameStep(int id);

    // Runs one frame at the clock's present time.
    void runFrame();
    // Virtual clock only: runs every frame whose time falls in the next `ms` milliseconds, at
    // 1000/60 ms intervals, leaving the clock at the end of the span.
    void advance(double ms);
    // Virtual clock only: moves to the next frame time and runs that frame.
    void stepFrame();
    // Runs frames in real time until quit() is called.
    void runLoop();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    std::uint64_t frameNumber() const { return frame_; }
    bool inFrame() const { return inFrame_; }

    // Dispatches {name = "system", type = type} on the global dispatcher.
    void raiseSystemEvent(const std::string& type);

    // Called with the printed line of every error that leaves a callback (see CallbackGuard):
    // the test application fails the test with it. Returns the hook it replaces.
    using ErrorHook = std::function<void(const std::string& line)>;
    ErrorHook setErrorHook(ErrorHook hook);
    // Prints the line of an error that left a callback and hands it to the hook.
    void reportError(const std::string& line);

private:
    void runPhase(FramePhase phase);
    double nextFrameTime() const;

    std::shared_ptr<Clock> clock_;
    // Services in the order they were made; they go in reverse order.
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;
    Random random_;
    EventDispatcher events_;
    TimerService timers_;
    ModuleLoader modules_;

    struct Step {
        int id;
        FramePhase phase;
        std::function<void()> run;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Step>> steps_;
    int nextStepId_ = 1;

    std::uint64_t frame_ = 0;
    double frameTime_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    ErrorHook errorHook_;
    Runtime* previous_ = nullptr;
};

template <class T>
T& Runtime::service() {
    if (auto existing = findService<T>()) return *existing;
    std::shared_ptr<T> made;
    if constexpr (requires { T::createDefault(*this); }) {
        made = T::createDefault(*this);
    } else if constexpr (std::is_constructible_v<T, Runtime&>) {
        made = std::make_shared<T>(*this);
    } else {
        made = std::make_shared<T>();
    }
    T& ref = *made;
    setService<T>(std::move(made));
    return ref;
}

template <class T>
std::shared_ptr<T> Runtime::findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
}

template <class T>
void Runtime::setService(std::shared_ptr<T> service) {
    const std::type_index key(typeid(T));
    if (!services_.count(key)) serviceOrder_.push_back(key);
    services_[key] = std::move(service);
}

}  // namespace platform
