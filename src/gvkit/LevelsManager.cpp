/*
 * Merges a game's level list with the record of locks and current level kept in the settings, then
 * serves lookups and moves on the result. initWithParams has to run before the other methods,
 * which create sees to, since it builds the name index and the record they read. A lock is held
 * twice, in the level's own entry and in its saved entry, and both are written together. Changes
 * of level or lock end in save, which writes the whole record under the key.
 */
#include "gvkit/LevelsManager.hpp"

#include <cmath>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/RecordRepair.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVGameLevelsManager";

bool isFinite(const Value& value) {
    return value.isNumber() && std::isfinite(value.asNumber());
}

// Names a place in the list for messages: position 2 with field "locked" gives "levels[2].locked".
std::string listField(std::size_t position, const char* field = nullptr) {
    return "levels[" + std::to_string(position) + "]" + (field ? std::string(".") + field : "");
}

}  // namespace

std::shared_ptr<LevelsManager> LevelsManager::create(TablePtr defaults, const TablePtr& options) {
    auto manager = std::make_shared<LevelsManager>(Private{}, std::move(defaults));
    manager->initWithParams(options);
    return manager;
}

LevelsManager::LevelsManager(Private, TablePtr defaults)
    : defaults_(std::move(defaults)),
      settings_(requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>()) {
    check(settings_ != nullptr, kModule, "new", "GVSettingsFile not found!");
}

void LevelsManager::initWithParams(const TablePtr& options) {
    constexpr const char* kOperation = "initWithParams";
    const auto completed = GVTable::insertDefaultKeys(options, defaults_);
    const Value levels = completed->get("levels");
    check(levels.isTable(), kModule, kOperation,
          std::string("table expected on options.levels (got ") + levels.kindName() + ")");
    const Value initialLevel = completed->get("initialLevel");
    check(isFinite(initialLevel), kModule, kOperation,
          std::string("number expected on options.initialLevel (got ") + initialLevel.kindName() +
              ")");
    key_ = completed->get("key");
    levels_ = levels.asTable();

    // The saved record, mended where it is of the wrong shape.
    RecordRepair repair(kModule, kOperation, key_);
    const Value stored = settings_->read(key_);
    auto record = stored.toTable();
    if (!record) {
        // Nothing stored under the key is normal and passes silently; only a value of another kind
        // is reported.
        if (!stored.isNil()) repair.replaced();
        record = Table::make();
    }
    const Value current = record->get("currentLevel");
    // A finite saved level wins over initialLevel, even when it lies outside the list.
    if (!isFinite(current)) {
        if (!current.isNil()) repair.refilled("currentLevel");
        record->set("currentLevel", initialLevel);
    }
    const Value savedValue = record->get("levels");
    auto saved = savedValue.toTable();
    if (!saved) {
        if (!savedValue.isNil()) repair.refilled("levels");
        saved = Table::make();
    }

    // One saved entry per level; the saved lock wins.
    names_.clear();
    // Saved entries past the end of the list are not touched, so they stay in the record when it
    // is saved.
    for (std::size_t position = 1; position <= levels_->length(); ++position) {
        const Value entryValue = levels_->at(position);
        check(entryValue.isTable(), kModule, kOperation,
              "table expected on " + listField(position) + " (got " + entryValue.kindName() + ")");
        const auto& entry = entryValue.asTable();
        const Value savedEntryValue = saved->get(position);
        auto savedEntry = savedEntryValue.toTable();
        if (!savedEntry) {
            if (!savedEntryValue.isNil()) repair.refilled(listField(position));
            savedEntry = Table::make();
            // Without this the lock set below would go to a table that the record does not hold.
            saved->set(position, savedEntry);
        }
        const Value savedLock = savedEntry->get("locked");
        // A lock of the wrong kind is only reported here; the next step then treats it like a
        // missing one.
        if (!savedLock.isNil() && !savedLock.isBoolean()) {
            repair.refilled(listField(position, "locked"));
        }
        // A saved false unlocks a level whose entry says locked = true. Only without a saved
        // boolean does the entry decide.
        const bool locked = savedLock.isBoolean() ? savedLock.asBoolean() : entry->truthy("locked");
        savedEntry->set("locked", locked);
        entry->set("locked", locked);
        // When two levels share a name, the later position replaces the earlier one in the index.
        if (const auto name = entry->string("name")) names_[*name] = static_cast<double>(position);
    }
    // Needed when the saved list was created above, as the record does not hold it yet.
    record->set("levels", saved);
    savedInfos_ = record;
    repair.report();
    save();
}

void LevelsManager::save() {
    settings_->write(key_, savedInfos_);
}

// initWithParams leaves a number in this field, so the 0 applies only if it no longer holds one.
double LevelsManager::currentLevel() const {
    return savedInfos_->numberOr("currentLevel", 0);
}

TablePtr LevelsManager::savedEntry(double position) const {
    const auto saved = savedInfos_->table("levels");
    return saved ? saved->table(position) : nullptr;
}

bool LevelsManager::setLevel(const Value& positionOrName) {
    Value position = positionOrName;
    if (position.isString()) {
        const auto found = levelIndexByName(position);
        // An unknown name becomes nil here, so the number check below is what stops it.
        position = found ? Value(*found) : Value();
    }
    check(position.isNumber(), kModule, "setLevel",
          std::string("number expected got ") + position.kindName() + " instead.");
    // A stored infinity would make the settings unsavable.
    check(isFinite(position), kModule, "setLevel",
          "a finite number expected got " + position.describe() + " instead.");
    savedInfos_->set("currentLevel", position);
    save();
    return true;
}

TablePtr LevelsManager::getLevel() {
    return getLevelForIndex(currentLevel());
}

// Writes the annotations into the level's own entry and returns that same table, so a caller's
// changes to it show up in levels() too.
TablePtr LevelsManager::getLevelForIndex(const Value& position) {
    const auto entry = position.isNumber() ? levels_->table(position) : nullptr;
    if (!entry) return nullptr;
    const double at = position.asNumber();
    entry->set("index", at);
    // A neighbour is written only where it exists: in a list of 3, position 1 gets just nextIndex
    // 2 and position 3 just previousIndex 2.
    if (at - 1 > 0) entry->set("previousIndex", at - 1);
    if (at + 1 <= static_cast<double>(levels_->length())) entry->set("nextIndex", at + 1);
    if (const auto saved = savedEntry(at)) {
        entry->set("savedInfos", saved);
        // The saved lock is copied over again, so the returned entry agrees with the record even
        // if its own field was changed in between.
        entry->set("locked", saved->get("locked"));
    }
    return entry;
}

TablePtr LevelsManager::getLevelForName(const Value& name) {
    const auto position = levelIndexByName(name);
    return position ? getLevelForIndex(*position) : nullptr;
}

// The range is tested before the lock, so at position 3 of 3 a step of 1 gives 4 and returns false
// with nothing unlocked or saved.
bool LevelsManager::move(double step, bool unlock) {
    const double target = currentLevel() + step;
    if (target < 1 || target > static_cast<double>(levels_->length())) return false;
    if (const auto saved = savedEntry(target); saved && saved->truthy("locked")) {
        if (!unlock) return false;
        // This saves the unlocked state by itself; setLevel below then saves a second time with
        // the new position.
        setLevelLockedByIndex(target, false);
    }
    return setLevel(target);
}

bool LevelsManager::goToNextLevel(bool unlock) {
    return move(1, unlock);
}

bool LevelsManager::goToPreviousLevel(bool unlock) {
    return move(-1, unlock);
}

// A position without entries changes no lock, but the record is still written.
void LevelsManager::setLevelLockedByIndex(double position, bool locked) {
    // Both copies must change together: the saved one decides at the next initWithParams, while
    // readers of the list see the entry's own.
    if (const auto saved = savedEntry(position)) saved->set("locked", locked);
    if (const auto entry = levels_->table(position)) entry->set("locked", locked);
    save();
}

// Unlike in setLevel, an unknown name is ignored, and nothing is saved.
void LevelsManager::setLevelLockedByName(const Value& name, bool locked) {
    if (const auto position = levelIndexByName(name)) setLevelLockedByIndex(*position, locked);
}

std::optional<double> LevelsManager::levelIndexByName(const Value& name) const {
    if (!name.isString()) return std::nullopt;
    const auto found = names_.find(name.asString());
    if (found == names_.end()) return std::nullopt;
    return found->second;
}

}  // namespace gv
