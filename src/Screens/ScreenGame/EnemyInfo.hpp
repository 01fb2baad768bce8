#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvane {

// One animation of a character: its artwork run and timing, and for exits where it moves to and
// how it turns, scales and fades. Fields that may be absent are optional where absent and 0 (or
// false) mean different things.
struct EnemyAnimationInfo {
    std::string name;
    std::string imageName;  // first frame of the run
    int framesNumber = 1;
    double time = 0;    // ms for one pass over the frames
    int loopCount = 0;  // 0: endless
    double delay = 0;   // ms after the walk, the wait or the exit tween
    bool move = false;
    bool canPlay = true;  // false: reached only by name
    std::optional<std::string> nextAnimation;
    // Exits: destination (an absent coordinate keeps the current one), turn, tween and scales.
    std::optional<double> x, y;
    bool rotateToDestination = false;
    bool rotate = false;
    double rotation = 0;
    std::optional<double> moveRotateTime;
    std::optional<double> initialYDelta, finalYDelta;
    std::optional<double> initialXScale, initialYScale;
    std::optional<double> xScale, yScale, alpha;
    std::optional<std::string> ease;
    // Statics: copied onto the character when the animation starts; an absent one clears it.
    std::optional<int> enemyType, points, increaseTime, increaseLife;
    std::optional<std::string> onEnterSound, capturedSound, notCapturedSound, hitSound;
    std::optional<std::string> capturedAnimation;
};

// A character template of the catalogue. Copies are plain values: a spawn record and the
// character made from it can change theirs freely.
struct EnemyInfo {
    std::optional<int> enemyType;  // absent for the statics, whose type comes with each animation
    std::optional<int> points;
    int tapsToDefeat = 1;
    int removeTime = 20;              // seconds of unpaused life before an escape; -1 never
    std::optional<double> velocity;   // content units per 100 ms
    std::optional<int> increaseTime;  // seconds added on capture; 0 is still applied
    std::optional<int> increaseLife;
    bool markEnemies = false;
    std::optional<int> removeLifeIfNotTouched;  // lives taken as each exit animation starts
    std::optional<double> holdToDefeat;         // ms a bomb must be held
    bool alwaysInFront = false;
    bool alwaysBehind = false;
    bool isStatic = false;
    std::optional<std::string> onEnterSound, capturedSound, notCapturedSound, hitSound;
    std::vector<EnemyAnimationInfo> animations;

    const EnemyAnimationInfo* animation(const std::string& name) const {
        for (const auto& a : animations) {
            if (a.name == name) return &a;
        }
        return nullptr;
    }
};

}  // namespace zorvane
