#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/ExperienceCurve.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVSettingsFile;
class RecordRepair;

// A player's cumulative experience and level. Each level begins at a threshold of experience;
// the thresholds follow a curve one level after the other and are cached with the player's state
// in one settings record under `key` ({currentLevel, currentExperience, currentExperienceDelta,
// experienceDeltaToLevelUp, experienceForLevel = level text -> threshold, and copies of the
// options}). Every gain is announced as the engine-wide event "playerLevel":
//   {name, phase = "levelIncrease" | "experienceIncrease", target, currentLevel,
//    currentExperience, currentExperienceDelta, experienceDeltaToLevelUp, experienceToLevelUp}
// The record is saved before each event goes out. Absent and non-finite arguments are ignored.
class PlayerLevelManager : public Object {
    struct Private {};

public:
    static constexpr const char* kEventName = "playerLevel";

    // `options` is the completed option table. Reads the stored record (mending a malformed one
    // with a warning) or stores a new one.
    static std::shared_ptr<PlayerLevelManager> create(const TablePtr& options);
    PlayerLevelManager(Private, const TablePtr& options);

    const Value& key() const { return key_; }
    // The live record; a manager without one stops every operation with an assertion.
    const TablePtr& savedInfo() const { return savedInfo_; }
    void setSavedInfo(TablePtr record) { savedInfo_ = std::move(record); }

    double getLevel() const;
    // Sets the level alone (no event, experience untouched) and saves; nothing outside
    // [minLevel, maxLevel].
    void setLevel(std::optional<double> level);
    // Advances one level when the range allows it: the experience moves to the new level's
    // threshold, the record is saved and "levelIncrease" announced.
    void increaseLevel();
    // The threshold of a level, unfolded level by level from the highest cached one below it, as
    // play would reach it (each level passed is cached). Levels up to initialLevel begin at
    // initialExperience. A curve that does not rise stops, naming the level, with nothing changed.
    double calculateExperienceForLevel(double level);
    // The cached threshold; one computed is cached and saved.
    std::optional<double> getExperienceForLevel(std::optional<double> level);
    double getExperienceToLevelUp();
    double getExperienceDeltaToLevelUp() const;
    double getCurrentExperience() const;
    // Experience passing thresholds raises the level one at a time ("levelIncrease" for each),
    // then announces "experienceIncrease" at the final level. Where the level cannot rise,
    // experience that reaches the next threshold is reduced by the distance from the present
    // experience to that threshold until it falls below it (kept as given when the present
    // experience already stands at or above it).
    void setCurrentExperience(std::optional<double> experience);
    double getExperienceDelta() const;
    // Nothing for a negative amount.
    void increaseExperience(std::optional<double> amount);
    bool isMaxed() const;

    void dispatchLevelManagerEvent(const std::string& phase);
    void dispatchExperienceChangedEvent();
    void dispatchLevelUpEvent();

private:
    struct Options {
        double initialLevel = 1;
        double minLevel = 0;
        std::optional<double> maxLevel;
        double initialExperience = 0;
        double initialExperienceToLevelUp = 1500;
        ExperienceCurve curve;
    };
    static Options read(const TablePtr& options);

    const TablePtr& info(const char* operation) const;
    TablePtr freshRecord() const;
    void mend(const TablePtr& record, RecordRepair& repair) const;
    void copyOptions(const TablePtr& options);
    void store();

    bool inRange(double level) const;
    double number(const char* field) const { return savedInfo_->numberOr(field, 0); }
    TablePtr cache();
    std::optional<double> known(const TablePtr& cache, double level) const;
    double unfoldingStart(const TablePtr& cache, double level) const;
    // The threshold of a level, cached; saved only when `save`.
    double threshold(double level, bool save);

    Value key_;
    Options options_;
    TablePtr savedInfo_;
    std::shared_ptr<GVSettingsFile> settings_;
};

using PlayerLevelManagerPtr = std::shared_ptr<PlayerLevelManager>;

}  // namespace gv
