/*
 * Tracks achievements from a global configuration table, counts posted events towards their
 * conditions and announces completions and level changes as runtime events. Loading checks the
 * configuration and matches it with the stored progress. Unfinished achievements of the current
 * level then form a limited buffer, with an index from condition name to the achievements that use
 * it. A posted event goes through that index, updates progress and completes whatever is now met.
 * The buffer is built on first use and stays as it is when the level changes, until a refresh,
 * reset or new init.
 */
#include "gvkit/GVAchievementsManager.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "gvkit/AchievementRecords.hpp"
#include "gvkit/GVAnalytics.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace ach = achievements;

namespace {

constexpr const char* kModule = "GVAchievementsManager";
constexpr const char* kConfig = "configGVAchievementsManager";

// An achievement without a level belongs to level 0, which is also the level a game without a
// stored one starts at.
double levelOf(const TablePtr& achievement) {
    return achievement->numberOr("level", 0);
}

// "achievement 3 (id "boss")", for messages about the configuration.
std::string describeAchievement(std::size_t position, const Value& id) {
    // This runs before the id is checked, so an id of any type has to give a readable text.
    const std::string text = id.isString() ? "\"" + id.asString() + "\"" : id.describe();
    return "achievement " + std::to_string(position) + " (id " + text + ")";
}

// Analytics names carry the achievement's network id when it has one.
void logObjective(const char* what, const TablePtr& achievement) {
    // With the id "a1" the event is "objectiveOpen-a1"; without one it is plain "objectiveOpen".
    const auto id = achievement->string("achievementID");
    GVAnalytics::logEvent(id ? std::string(what) + "-" + *id : std::string(what));
}

// Every condition name an achievement uses, plain and staged, each once, in order.
std::vector<std::string> conditionNames(const TablePtr& achievement) {
    std::vector<std::string> names;
    const auto add = [&names](const TablePtr& conditions) {
        if (!conditions) return;
        for (const auto& key : conditions->keys()) {
            const std::string name = key.describe();
            // A name used in two stages must be listed once, or the index would hold the
            // achievement twice and one posted event would count twice.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    };
    add(achievement->table("conditions"));
    if (const auto stages = achievement->table("sequentialConditions")) {
        for (std::size_t i = 1; i <= stages->length(); ++i) add(stages->table(i));
    }
    return names;
}

// Stops with an assertion when a condition map cannot be evaluated.
void validateConditions(const Value& conditions, const std::string& where) {
    // No conditions at all is valid, since an achievement may have only stages.
    if (conditions.isNil()) return;
    const auto map = conditions.toTable();
    check(map != nullptr, kModule, "init", where + " has conditions that are not a map");
    for (const auto& [name, value] : map->entries()) {
        const std::string condition = where + " condition " + name.describe();
        // Events arrive with a text name and update looks the condition up under that text, so
        // another kind of key is refused.
        check(name.isString(), kModule, "init", condition + " is not named by a text");
        const auto definition = value.toTable();
        check(definition != nullptr, kModule, "init", condition + " is not a record");
        check(definition->get("value").isNumber(), kModule, "init",
              condition + " has no number value");
        check(ach::evaluatorOf(definition).has_value(), kModule, "init",
              condition + " names no evaluator (" + definition->get("evalFunc").describe() + ")");
    }
}

}  // namespace

// The frame step is registered once here and not in init, so running init again does not add a
// second one.
std::shared_ptr<GVAchievementsManager> GVAchievementsManager::load() {
    setGlobal("kCurrentLevelKey", kCurrentLevelKey);
    auto module = std::make_shared<GVAchievementsManager>();
    // Persisting progress reaches the file by the end of the frame in which it changed.
    platform::Runtime::current().addFrameStep(
        platform::FramePhase::Draw, [weak = std::weak_ptr<GVAchievementsManager>(module)] {
            // The step holds only a weak pointer, so it does not keep the module alive and does
            // nothing once the module is gone. Many changes within a frame lead to one save here.
            if (auto self = weak.lock(); self && self->unsaved_) self->saveProgress();
        });
    module->init();
    return module;
}

GVAchievementsManager::GVAchievementsManager()
    : document_(kModule, kFileName),
      settings_(requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>()) {}

const TablePtr& GVAchievementsManager::progress() {
    return document_.record();
}

// Starts over from the configuration and the stored progress. The buffer and index go first,
// because they point at definitions and records that may be replaced. The records are matched
// before clean and the save, so the file then holds an entry for each configured achievement.
void GVAchievementsManager::init() {
    built_ = false;
    buffer_.clear();
    index_.clear();
    takeConfiguration();
    if (configured_) {
        // Validation comes before any progress is touched, so a bad configuration stops here
        // without changing stored records.
        validate();
        const auto& records = progress();
        for (const auto& achievement : achievements_) {
            const std::string key = ach::progressKey(achievement->get("id"));
            const Value stored = records->get(key);
            if (const auto record = stored.toTable()) {
                const auto problems = ach::mendProgress(record, achievement);
                // A record that already matches needs no warning; a mended one is kept, so the
                // player does not lose the rest of it.
                if (problems.empty()) continue;
                std::string list;
                for (const auto& problem : problems) list += (list.empty() ? "" : ", ") + problem;
                warn(kModule, "init",
                     "the progress of achievement " + key + " does not match its configuration (" +
                         list + "); missing entries are created and the others kept.");
                continue;
            }
            // Nothing stored is the normal case for a new achievement and passes silently; only a
            // stored value of the wrong kind is reported before it is replaced.
            if (!stored.isNil()) {
                warn(kModule, "init",
                     "the progress of achievement " + key + " is not a record; it starts again.");
            }
            records->set(key, ach::emptyProgress(achievement));
        }
        clean();
        saveProgress();
        // The result is not needed: the call is made because it writes level 0 when no usable
        // level is stored.
        getCurrentLevel();
    } else {
        warn(kModule, "init", std::string(kConfig) + " not found!");
    }
    showBanner_ = true;
}

// Reads the global table afresh, so the achievements and the buffer size come from whatever it
// holds at the time of init. Without the table the module stays unconfigured and its list empty.
void GVAchievementsManager::takeConfiguration() {
    achievements_.clear();
    bufferSize_.reset();
    const auto config = globalTable(kConfig);
    configured_ = config != nullptr;
    if (!config) return;
    auto list = config->table("achievements");
    // The achievements may stand in a list of their own or directly in the configuration table.
    if (!list) list = config;
    for (std::size_t i = 1; i <= list->length(); ++i) {
        const auto achievement = list->table(i);
        check(achievement != nullptr, kModule, "init",
              "achievement " + std::to_string(i) + " is not a record");
        // The position serves as the id and is written into the configuration itself: the third
        // achievement without an id gets 3. Progress is stored by id, so moving such an
        // achievement in the list ties it to another record.
        if (achievement->get("id").isNil()) achievement->set("id", i);
        achievements_.push_back(achievement);
    }
    const Value size = config->get("achievementsBufferSize");
    // A missing size gives no warning, but like a wrong one it leaves the buffer size unset, and
    // buildBuffer then admits nothing.
    if (size.isNumber()) {
        bufferSize_ = size.asNumber();
    } else if (!size.isNil()) {
        warn(kModule, "init",
             "achievementsBufferSize is not a number; no achievement becomes active.");
    }
}

// Stops at the first fault found, naming the achievement by its position and id. Later code relies
// on this and uses stages and conditions without testing them again.
void GVAchievementsManager::validate() const {
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < achievements_.size(); ++i) {
        const auto& achievement = achievements_[i];
        const Value id = achievement->get("id");
        const std::string where = describeAchievement(i + 1, id);
        check(id.isString() || id.isNumber(), kModule, "init",
              where + " has an id that is neither a text nor a number");
        // Duplicates are found by progress key, since two achievements with one key would share a
        // record. If achievements 2 and 5 are both "boss", the message for 5 names 2 as the
        // earlier holder.
        const auto [first, added] = positions.emplace(ach::progressKey(id), i + 1);
        check(added, kModule, "init",
              where + " has the id of achievement " + std::to_string(first->second));
        validateConditions(achievement->get("conditions"), where);
        const Value stages = achievement->get("sequentialConditions");
        if (stages.isNil()) continue;
        check(stages.isTable(), kModule, "init", where + " has stages that are not a list");
        for (std::size_t s = 1; s <= stages.asTable()->length(); ++s) {
            const std::string stage = where + " stage " + std::to_string(s);
            // This test is needed on its own because validateConditions accepts nil, which is not
            // a valid stage.
            check(stages.asTable()->table(s) != nullptr, kModule, "init",
                  stage + " is not a map of conditions");
            validateConditions(stages.asTable()->get(s), stage);
        }
    }
}

// Gives null when the id is neither a text nor a number, or when no record is stored under its
// key; callers either create a record or skip the achievement.
TablePtr GVAchievementsManager::progressOf(const TablePtr& achievement) {
    const Value id = achievement->get("id");
    if (!id.isString() && !id.isNumber()) return nullptr;
    return progress()->table(ach::progressKey(id));
}

// --- The buffer ---

void GVAchievementsManager::buildBuffer() {
    buffer_.clear();
    index_.clear();
    // Set before the size is tested, so that without a size the empty buffer counts as built and
    // is not tried again on each event.
    built_ = true;
    if (!bufferSize_) return;
    const double level = getCurrentLevel();
    bool opened = false;
    for (const auto& achievement : achievements_) {
        // The level must match exactly; achievements of lower levels that were left unfinished do
        // not become active.
        if (levelOf(achievement) != level) continue;
        auto record = progressOf(achievement);
        if (!record) {
            record = ach::emptyProgress(achievement);
            progress()->set(ach::progressKey(achievement->get("id")), record);
        }
        // Completed achievements take no place in the buffer, so a rebuild lets the next ones of
        // the level move up.
        if (record->truthy("completed")) continue;
        const Active active{achievement, record};
        buffer_.push_back(active);
        for (const auto& name : conditionNames(achievement)) index_[name].push_back(active);
        // The flag is kept in the progress record, so the opening is logged once and not at every
        // rebuild.
        if (!record->truthy("open")) {
            record->set("open", true);
            logObjective("objectiveOpen", achievement);
            opened = true;
        }
        // The definition carries the state along, so game code that receives it can read it
        // without asking for the record.
        achievement->set("savedInfo", record);
        achievement->set("completed", record->get("completed"));
        achievement->set("open", record->get("open"));
        // The test follows the append, so a size of 0 still admits one achievement.
        if (static_cast<double>(buffer_.size()) >= *bufferSize_) break;
    }
    if (opened) saveProgress();
}

GVAchievementsManager::CurrentAchievements GVAchievementsManager::getCurrentAchievements(
    bool refresh) {
    // Without a refresh the caller gets the buffer as last built, which may hold achievements
    // completed since then or belong to an earlier level.
    if (!built_ || refresh) buildBuffer();
    CurrentAchievements current;
    for (const auto& active : buffer_) current.buffer.push_back(active.definition);
    for (const auto& [name, list] : index_) {
        auto& achievements = current.index[name];
        for (const auto& active : list) achievements.push_back(active.definition);
    }
    return current;
}

void GVAchievementsManager::updateCurrentAchievements() {
    buildBuffer();
}

// Lists what was completed since the buffer was last built. A rebuild leaves completed
// achievements out, so right after one the list is empty.
std::vector<TablePtr> GVAchievementsManager::getCurrentCompletedAchievements() {
    if (!built_) buildBuffer();
    std::vector<TablePtr> completed;
    for (const auto& active : buffer_) {
        if (active.progress->truthy("completed")) completed.push_back(active.definition);
    }
    return completed;
}

// Searches the whole configuration, whatever the buffer size and the state of the achievements.
std::vector<TablePtr> GVAchievementsManager::getAchievementsForLevel(double level) const {
    std::vector<TablePtr> found;
    for (const auto& achievement : achievements_) {
        if (levelOf(achievement) == level) found.push_back(achievement);
    }
    return found;
}

// --- Events ---

void GVAchievementsManager::postEvent(const std::string& name, const TablePtr& parameters) {
    // Missing parameters give a nil value, which is refused like any other value that is not a
    // number.
    const Value value = parameters ? parameters->get("value") : Value();
    check(value.isNumber(), kModule, "postEvent",
          "the value of event \"" + name + "\" is not a number (got " + value.describe() + ")");
    postEvent(name, value.asNumber());
}

void GVAchievementsManager::postEvent(const std::string& name, double value) {
    // The value is checked before the lookup, so NaN or infinity is refused even when no active
    // achievement uses the event.
    check(std::isfinite(value), kModule, "postEvent",
          "the value of event \"" + name + "\" is not a finite number (got " + formatNumber(value) +
              ")");
    if (!built_) buildBuffer();
    const auto found = index_.find(name);
    if (found == index_.end()) return;
    // A listener of the completion may post, reset or refresh: this call keeps its own list.
    const std::vector<Active> listed = found->second;
    std::vector<Active> met;
    for (const auto& active : listed) {
        if (active.progress->truthy("completed")) continue;
        // Completions are gathered and handled after the loop, so achievements met by one event
        // share one save and one dispatched event, and no listener runs while the loop is still
        // updating.
        if (update(active, name, value)) met.push_back(active);
    }
    if (!met.empty()) complete(met);
}

// Applies the value to each condition of that name and returns whether the whole achievement is
// now met. Plain conditions and stages must both be satisfied; a kind the achievement lacks does
// not hold it back.
bool GVAchievementsManager::update(const Active& active, const std::string& name, double value) {
    const auto tableIn = [](const TablePtr& record, const char* key) {
        if (auto table = record->table(key)) return table;
        auto made = Table::make();
        record->set(key, made);
        return made;
    };
    const auto updateOne = [&](const TablePtr& condition, const TablePtr& progressMap) {
        const auto entry = ach::conditionProgressIn(progressMap, name);
        // Only a change to a persisting condition asks for a save, which the frame step then
        // makes; other progress does not survive the next init anyway.
        if (ach::updateCondition(condition, entry, value) && condition->truthy("persists")) {
            unsaved_ = true;
        }
    };

    bool met = true;
    if (const auto conditions = active.definition->table("conditions")) {
        const auto progressMap = tableIn(active.progress, "conditions");
        if (const auto condition = conditions->table(name)) updateOne(condition, progressMap);
        // The whole map is tested and not just the condition that was updated, since the others
        // may still be open.
        met = ach::allCompleted(conditions, progressMap);
    }
    if (const auto stages = active.definition->table("sequentialConditions")) {
        const auto stagesProgress = tableIn(active.progress, "sequentialConditions");
        // A stage counts only once every stage before it is completed; the later ones start
        // again meanwhile.
        bool open = true;
        for (std::size_t i = 1; i <= stages->length(); ++i) {
            const auto stage = stages->table(i);
            const auto stageProgress = ach::stageProgressIn(stagesProgress, i);
            if (open) {
                if (const auto condition = stage->table(name)) updateOne(condition, stageProgress);
                // Tested again on every event, so an earlier stage that is no longer complete
                // closes the later ones. When stage 1 becomes complete here and stage 2 uses the
                // same name, the same event also counts for stage 2.
                open = ach::allCompleted(stage, stageProgress);
            } else {
                ach::resetNonPersisting(stage, stageProgress);
            }
        }
        // The flag is still true here only if no stage was found incomplete.
        met = met && open;
    }
    return met;
}

void GVAchievementsManager::complete(const std::vector<Active>& completed) {
    auto list = Table::make();
    for (const auto& active : completed) {
        active.definition->set("completed", true);
        // Marked before the dispatch, so a listener that posts the same event again does not
        // complete this achievement twice.
        active.progress->set("completed", true);
        logObjective("objectiveComplete", active.definition);
        list->append(active.definition);
    }
    // Saved before anyone hears of it: a completion sent to the networks is never lost.
    saveProgress();
    dispatch(Table::of({{"name", kEventName},
                        {"phase", "completed"},
                        {"achievements", list},
                        {"showBanner", showBanner_}}));
}

void GVAchievementsManager::forceCompleteAchievement(const TablePtr& achievement) {
    // The comparison is by table identity: a copy with the same id is refused, and so is null.
    check(achievement && std::find(achievements_.begin(), achievements_.end(), achievement) !=
                             achievements_.end(),
          kModule, "forceCompleteAchievement",
          std::string("the achievement is not one of ") + kConfig);
    auto record = progressOf(achievement);
    if (!record) {
        record = ach::emptyProgress(achievement);
        progress()->set(ach::progressKey(achievement->get("id")), record);
    }
    // A second call is harmless to listeners: nothing is logged, saved or dispatched again.
    if (record->truthy("completed")) return;
    complete({Active{achievement, record}});
}

void GVAchievementsManager::dispatch(const TablePtr& event) {
    platform::Runtime::current().events().dispatchEvent(event);
}

// --- Levels ---

double GVAchievementsManager::getCurrentLevel() {
    check(settings_ != nullptr, kModule, "getCurrentLevel", "GVSettingsFile not found!");
    const Value stored = settings_->read(kCurrentLevelKey);
    if (stored.isNumber()) return stored.asNumber();
    if (!stored.isNil()) {
        warn(kModule, "getCurrentLevel",
             std::string(kCurrentLevelKey) + " is not a number; the level is 0.");
    }
    // Replaces a missing or unusable value, so the warning above does not come back on every read.
    settings_->write(kCurrentLevelKey, 0);
    return 0;
}

void GVAchievementsManager::setCurrentLevel(std::optional<double> level) {
    // No level means no change, not level 0.
    if (!level) return;
    check(settings_ != nullptr, kModule, "setCurrentLevel", "GVSettingsFile not found!");
    settings_->write(kCurrentLevelKey, *level);
}

// Raises the level by one when every configured achievement of it is completed, including those
// that never fitted into the buffer. With level 2 and three achievements, two completed change
// nothing; the third leads to level 3 and a "levelup" event. One call climbs one level at most,
// and the buffer is not rebuilt.
void GVAchievementsManager::updateLevel() {
    const double level = getCurrentLevel();
    const auto achievements = getAchievementsForLevel(level);
    // A level without achievements would otherwise count as finished, and each call would climb
    // further.
    if (achievements.empty()) return;
    for (const auto& achievement : achievements) {
        const auto record = progressOf(achievement);
        if (!record || !record->truthy("completed")) return;
    }
    setCurrentLevel(level + 1);
    dispatch(Table::of({{"name", kEventName}, {"phase", "levelup"}}));
}

// --- Progress as a whole ---

void GVAchievementsManager::clean() {
    // Covers achievements of all levels. Only the condition maps are passed on for resetting, so
    // the record's own "completed" and "open" flags stay. Nothing is saved here; init does that
    // afterwards.
    for (const auto& achievement : achievements_) {
        auto record = progressOf(achievement);
        if (!record) continue;
        if (const auto conditions = achievement->table("conditions")) {
            auto map = record->table("conditions");
            // A record may lack the map, so one is created and stored before the reset works on
            // it.
            if (!map) {
                map = Table::make();
                record->set("conditions", map);
            }
            ach::resetNonPersisting(conditions, map);
        }
        if (const auto stages = achievement->table("sequentialConditions")) {
            auto list = record->table("sequentialConditions");
            if (!list) {
                list = Table::make();
                record->set("sequentialConditions", list);
            }
            for (std::size_t i = 1; i <= stages->length(); ++i) {
                ach::resetNonPersisting(stages->table(i), ach::stageProgressIn(list, i));
            }
        }
    }
}

// Forgets all progress and returns to level 0. The buffer is dropped too, because its entries hold
// the old records; the next use builds it from the new ones.
void GVAchievementsManager::reset() {
    if (!configured_) return;
    built_ = false;
    buffer_.clear();
    index_.clear();
    const auto& records = progress();
    // Goes through the stored keys and not the configuration, so records of achievements that are
    // no longer configured disappear as well.
    for (const auto& key : records->keys()) records->set(key, Value());
    saveProgress();
    for (const auto& achievement : achievements_) {
        // These fresh records follow the save, so the file stays empty until the next one; init
        // would create them again if the game ended before that.
        records->set(ach::progressKey(achievement->get("id")), ach::emptyProgress(achievement));
    }
    setCurrentLevel(0);
}

void GVAchievementsManager::saveProgress() {
    // Any save writes the whole document, so a save still waiting for the frame step is no longer
    // needed.
    unsaved_ = false;
    document_.save();
}

// --- Percentages ---

double GVAchievementsManager::getConditionCompletePercent(const TablePtr& condition,
                                                          const TablePtr& progress) {
    // Works on the progress the caller hands in and looks nothing up, unlike the two achievement
    // percentages below.
    return ach::conditionPercent(condition, progress);
}

double GVAchievementsManager::getConditionsCompletePercent(const TablePtr& conditions,
                                                           const TablePtr& progress) {
    return ach::conditionsPercent(conditions, progress);
}

double GVAchievementsManager::getSequentialConditionsCompletePercent(const TablePtr& stages,
                                                                     const TablePtr& progress) {
    return ach::stagesPercent(stages, progress);
}

double GVAchievementsManager::getAchievementCompletePercent(const TablePtr& achievement) {
    return ach::achievementPercent(achievement, progressOf(achievement));
}

double GVAchievementsManager::getPersistAchievementCompletePercent(const TablePtr& achievement) {
    // The final argument is the only difference from getAchievementCompletePercent.
    return ach::achievementPercent(achievement, progressOf(achievement), true);
}

}  // namespace gv
