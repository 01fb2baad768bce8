#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVSettingsFile;

// The game's ordered list of levels (`LevelEntry` tables of its own, into which the list writes
// `locked`, `index`, `previousIndex`, `nextIndex` and `savedInfos`), with a current level and a
// lock per level kept in the settings under `key` as {currentLevel, levels = {{locked}, ...}}.
// Positions count from 1. Every change is saved at once.
class LevelsManager : public Object {
    struct Private {};

public:
    // `defaults` completes the options of initWithParams.
    static std::shared_ptr<LevelsManager> create(TablePtr defaults, const TablePtr& options);
    LevelsManager(Private, TablePtr defaults);

    // Completes the options and builds the list over the saved record: a saved lock wins over
    // the entry's own `locked`, a level with neither is unlocked; a record of the wrong shape is
    // mended with a warning. Saves the record.
    void initWithParams(const TablePtr& options);

    const Value& key() const { return key_; }
    const TablePtr& savedInfos() const { return savedInfos_; }
    const TablePtr& levels() const { return levels_; }
    const std::unordered_map<std::string, double>& names() const { return names_; }

    // Moves to a position (stored unchecked) or to the position of a level name; a name that is
    // not in the list, or anything but a finite number or a name, stops with an assertion.
    bool setLevel(const Value& positionOrName);
    TablePtr getLevel();
    // The entry at the position, annotated with its neighbours and its saved entry; nothing when
    // there is none.
    TablePtr getLevelForIndex(const Value& position);
    TablePtr getLevelForName(const Value& name);
    // Moves one level on or back; a locked target is unlocked first with `unlock`, otherwise
    // the move is refused. False outside the list.
    bool goToNextLevel(bool unlock = false);
    bool goToPreviousLevel(bool unlock = false);
    void setLevelLockedByIndex(double position, bool locked);
    void setLevelLockedByName(const Value& name, bool locked);
    std::optional<double> levelIndexByName(const Value& name) const;

private:
    double currentLevel() const;
    TablePtr savedEntry(double position) const;
    bool move(double step, bool unlock);
    void save();

    TablePtr defaults_;
    Value key_;
    TablePtr savedInfos_;
    TablePtr levels_;
    std::unordered_map<std::string, double> names_;
    std::shared_ptr<GVSettingsFile> settings_;
};

using LevelsManagerPtr = std::shared_ptr<LevelsManager>;

}  // namespace gv
