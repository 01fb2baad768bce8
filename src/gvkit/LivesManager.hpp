#pragma once

#include <memory>
#include <optional>

#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// A lives counter held within [minLives, maxLives], in memory only. Every change is announced
// as the engine-wide event "lives" with phase "changed" ({name, phase, target, lives,
// initialLives, increased}); reaching the minimum, or being asked to go below it, with phase
// "ended" ({name, phase, target, lives, initialLives}).
class LivesManager : public Object {
    struct Private {};

public:
    static constexpr const char* kEventName = "lives";
    static constexpr const char* kPhaseChanged = "changed";
    static constexpr const char* kPhaseEnded = "ended";

    // `options` is the completed option table. A starting count outside the bounds is clamped,
    // and one at the minimum ends, with their events before this returns.
    static std::shared_ptr<LivesManager> create(const TablePtr& options);
    LivesManager(Private, const TablePtr& options);

    double initialLives() const { return initialLives_; }
    double lives() const { return lives_; }
    std::optional<double> maxLives() const { return maxLives_; }
    double minLives() const { return minLives_; }

    // Clamps the count; announces a change, then "ended" when the count still stands at the
    // minimum once the change's listeners have run.
    void setLives(double count);
    void increaseLives(double amount = 1) { setLives(lives_ + amount); }
    void decreaseLives(double amount = 1) { increaseLives(-amount); }
    // Back to the starting count, clamped.
    void resetLives() { setLives(initialLives_); }

private:
    void announce(const char* phase, std::optional<bool> increased);

    double initialLives_;
    double lives_;
    std::optional<double> maxLives_;
    double minLives_;
};

using LivesManagerPtr = std::shared_ptr<LivesManager>;

}  // namespace gv
