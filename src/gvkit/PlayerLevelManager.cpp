/*
 * Keeps a player's level and experience in one record table, stored under a key of the settings
 * file, and raises the level as experience reaches thresholds. The constructor loads and mends the
 * record or makes a fresh one. threshold computes missing thresholds from the curve and caches
 * them in the record, which the other methods share. setCurrentExperience drives play: it calls
 * increaseLevel once per threshold reached, then writes what is left. Both store the record before
 * they dispatch their event.
 */
#include "gvkit/PlayerLevelManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/RecordRepair.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// The module's name as its messages have always spelled it.
constexpr const char* kModule = "GVPLayerLevelManager";
constexpr const char* kCache = "experienceForLevel";
constexpr const char* kStateFields[] = {"currentLevel", "currentExperience",
                                        "currentExperienceDelta", "experienceDeltaToLevelUp"};

bool isFinite(const Value& value) {
    return value.isNumber() && std::isfinite(value.asNumber());
}

bool isFinite(std::optional<double> value) {
    return value && std::isfinite(*value);
}

// A copy that a JSON document can hold: numbers that are not finite, functions and objects are
// left out.
Value storable(const Value& value) {
    if (value.isNumber()) return isFinite(value) ? value : Value();
    if (value.isFunction() || value.isObject()) return {};
    if (!value.isTable()) return value;
    auto copy = Table::make();
    for (const auto& [key, entry] : value.asTable()->entries()) copy->set(key, storable(entry));
    return copy;
}

// Infinite values pass, which lets minLevel be minus infinity for no lower bound; finiteOption
// adds the stricter test.
double optionNumber(const TablePtr& options, const char* name) {
    const Value value = options->get(name);
    check(value.isNumber(), kModule, "new",
          std::string("number expected on options.") + name + " (got " + value.kindName() + ")");
    return value.asNumber();
}

// The levels and thresholds a record starts from: JSON has no form for numbers that are not
// finite, and one in the record would stop every later save of the settings.
double finiteOption(const TablePtr& options, const char* name) {
    const double value = optionNumber(options, name);
    check(std::isfinite(value), kModule, "new",
          std::string("finite number expected on options.") + name + " (got " +
              formatNumber(value) + ")");
    return value;
}

// A threshold is computed at most this many levels beyond the highest one known below it.
constexpr double kFurthestUnfolding = 1000;

// The single spelling of a level as a cache key; writing and looking up both use it, so equal
// levels meet in one entry.
std::string levelText(double level) {
    return formatNumber(level);
}

// The level a cache key names, when it is a level's own text.
std::optional<double> levelOf(const Value& key) {
    const auto text = key.toString();
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const double level = std::strtod(text->c_str(), &end);
    if (end != text->c_str() + text->size() || !std::isfinite(level)) return std::nullopt;
    // Text such as "007" parses to 7, yet lookups ask for "7" and would miss it, so only the exact
    // spelling counts.
    if (levelText(level) != *text) return std::nullopt;
    return level;
}

}  // namespace

PlayerLevelManager::Options PlayerLevelManager::read(const TablePtr& options) {
    Options read;
    read.initialLevel = finiteOption(options, "initialLevel");
    read.minLevel = optionNumber(options, "minLevel");
    if (options->has("maxLevel")) {
        const double maxLevel = optionNumber(options, "maxLevel");
        // Unbounded is the absent maximum.
        if (!(std::isinf(maxLevel) && maxLevel > 0)) read.maxLevel = maxLevel;
    }
    read.initialExperience = finiteOption(options, "initialExperience");
    read.initialExperienceToLevelUp = finiteOption(options, "initialExperienceToLevelUp");
    read.curve = ExperienceCurve::from(options->get("experienceProgression"), kModule, "new");
    return read;
}

std::shared_ptr<PlayerLevelManager> PlayerLevelManager::create(const TablePtr& options) {
    return std::make_shared<PlayerLevelManager>(Private{}, options);
}

PlayerLevelManager::PlayerLevelManager(Private, const TablePtr& options)
    : key_(options->get("key")),
      options_(read(options)),
      settings_(requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>()) {
    check(settings_ != nullptr, kModule, "new", "GVSettingsFile not found!");
    const Value stored = settings_->read(key_);
    RecordRepair repair(kModule, "new", key_);
    // Stays true for a record made anew; a stored table is written back only when the repair
    // reports a change.
    bool changed = true;
    if (stored.isTable()) {
        savedInfo_ = stored.asTable();
        mend(savedInfo_, repair);
        changed = repair.report();
    } else {
        if (!stored.isNil()) repair.replaced();
        savedInfo_ = freshRecord();
    }
    copyOptions(options);
    if (changed) store();
}

// Two thresholds are seeded because the curve needs a previous span to continue from. Initial
// level 1 with experience 0 and 100 to level up gives a delta of 100 and the cache {"1": 0, "2":
// 100}.
TablePtr PlayerLevelManager::freshRecord() const {
    return Table::of({
        {"currentLevel", options_.initialLevel},
        {"currentExperience", options_.initialExperience},
        {"currentExperienceDelta", 0},
        {"experienceDeltaToLevelUp",
         options_.initialExperienceToLevelUp - options_.initialExperience},
        {kCache,
         Table::of({{levelText(options_.initialLevel), options_.initialExperience},
                    {levelText(options_.initialLevel + 1), options_.initialExperienceToLevelUp}})},
    });
}

// Fields of the wrong kind start afresh; the others are kept.
void PlayerLevelManager::mend(const TablePtr& record, RecordRepair& repair) const {
    const auto fresh = freshRecord();
    for (const char* field : kStateFields) {
        if (isFinite(record->get(field))) continue;
        record->set(field, fresh->get(field));
        repair.refilled(field);
    }
    const auto cache = record->table(kCache);
    if (!cache) {
        record->set(kCache, fresh->get(kCache));
        repair.refilled(kCache);
        return;
    }
    // Each entry a level's text and a finite threshold, each threshold above the one before.
    std::vector<std::pair<double, double>> entries;
    bool dropped = false;
    for (const auto& [key, threshold] : cache->entries()) {
        const auto level = levelOf(key);
        if (level && isFinite(threshold)) {
            entries.emplace_back(*level, threshold.asNumber());
            continue;
        }
        cache->set(key, Value());
        dropped = true;
    }
    std::sort(entries.begin(), entries.end());
    // Looks for neighbouring levels whose thresholds do not rise, such as 100, 100 or 250, 200.
    // One such pair discards the whole cache, since the unfolding and the level-up loop count on
    // rising thresholds.
    const bool rises = std::adjacent_find(entries.begin(), entries.end(), [](auto& a, auto& b) {
                           return b.second <= a.second;
                       }) == entries.end();
    if (!rises) record->set(kCache, fresh->get(kCache));
    if (dropped || !rises) repair.refilled(kCache);
}

// The running manager works from options_, not from these copies. An absent option is set to nil,
// which clears a value left by an earlier run, such as an old maxLevel.
void PlayerLevelManager::copyOptions(const TablePtr& options) {
    for (const char* name : {"initialLevel", "minLevel", "maxLevel", "initialExperience",
                             "initialExperienceToLevelUp", "experienceProgression"}) {
        savedInfo_->set(name, storable(options->get(name)));
    }
}

void PlayerLevelManager::store() {
    settings_->write(key_, savedInfo_);
}

const TablePtr& PlayerLevelManager::info(const char* operation) const {
    check(savedInfo_ != nullptr, kModule, operation, "Player level manager has no info on player");
    return savedInfo_;
}

bool PlayerLevelManager::inRange(double level) const {
    return level >= options_.minLevel && (!options_.maxLevel || level <= *options_.maxLevel);
}

TablePtr PlayerLevelManager::cache() {
    auto table = savedInfo_->table(kCache);
    if (!table) {
        table = Table::make();
        savedInfo_->set(kCache, table);
    }
    return table;
}

std::optional<double> PlayerLevelManager::known(const TablePtr& cache, double level) const {
    // Cached values win over the options, so thresholds already stored survive changed initial
    // values.
    if (const auto cached = cache->number(levelText(level)); isFinite(cached)) return cached;
    if (level <= options_.initialLevel) return options_.initialExperience;
    if (level == options_.initialLevel + 1) return options_.initialExperienceToLevelUp;
    return std::nullopt;
}

// How many levels below `level` the unfolding starts: at the nearest level whose threshold and
// the one below it are known. Levels up to initialLevel + 1 always are.
double PlayerLevelManager::unfoldingStart(const TablePtr& thresholds, double level) const {
    // A curve step needs two neighbouring thresholds, hence the pair. back counts down from level:
    // for level 8, back 3 means that 5 and 4 are known and 6, 7 and 8 remain to be computed.
    const auto startsAt = [&](double back) {
        return known(thresholds, level - back) && known(thresholds, level - back - 1);
    };
    if (startsAt(0)) return 0;
    if (startsAt(1)) return 1;
    // Fallback that needs no cache. With initialLevel 1, level 8 gives back 6, which is level 2. A
    // fractional 3.5 gives 2 and so level 1.5, which the options do not cover; one more step lands
    // on 0.5, below the initial level.
    double back = std::max(0.0, std::ceil(level - (options_.initialLevel + 1)));
    if (!startsAt(back)) back += 1;
    for (const auto& [key, value] : thresholds->entries()) {
        const auto cached = levelOf(key);
        if (!cached || *cached >= level) continue;
        const double candidate = level - *cached;
        // Only whole steps reach the level exactly: an entry for 2.5 is of no use to level 4.
        if (candidate < back && candidate == std::floor(candidate) && startsAt(candidate)) {
            back = candidate;
        }
    }
    return back;
}

// The callers that pass false for save store the record themselves afterwards.
double PlayerLevelManager::threshold(double level, bool save) {
    check(std::isfinite(level), kModule, "calculateExperienceForLevel",
          "level " + levelText(level) + " is not a finite number");
    const auto thresholds = cache();
    if (const auto cached = thresholds->number(levelText(level)); isFinite(cached)) {
        return *cached;
    }
    const double back = unfoldingStart(thresholds, level);
    // Bounds the loop below: a request for a very high level fails here instead of caching an
    // entry for each level on the way.
    check(back <= kFurthestUnfolding, kModule, "calculateExperienceForLevel",
          "level " + levelText(level) + " lies more than " + levelText(kFurthestUnfolding) +
              " levels beyond the highest threshold known below it");
    double below = *known(thresholds, level - back - 1);
    double last = *known(thresholds, level - back);

    // Up through every level as play reaches them; nothing is cached before all have risen.
    std::vector<std::pair<double, double>> passed;
    // When back is 0 the loop does not run and last is already the answer. Otherwise, with level 1
    // at 0 and level 2 at 100, the step for level 3 receives the span 100; if it returns 150,
    // level 3 lies at 250.
    for (double steps = back - 1; steps >= 0; steps -= 1) {
        const double at = level - steps;
        const double next = last + options_.curve.step(at, last - below);
        // A threshold that does not rise would make a span of 0 or less, and mend would reject the
        // cache at the next start.
        check(std::isfinite(next) && next > last, kModule, "calculateExperienceForLevel",
              "the curve gives level " + levelText(at) + " the threshold " + levelText(next) +
                  ", which is not a finite number above level " + levelText(at - 1) + "'s " +
                  levelText(last));
        passed.emplace_back(at, next);
        below = last;
        last = next;
    }
    for (const auto& [at, value] : passed) thresholds->set(levelText(at), value);
    thresholds->set(levelText(level), last);
    if (save) store();
    return last;
}

double PlayerLevelManager::getLevel() const {
    return info("getLevel")->numberOr("currentLevel", 0);
}

// Writes the level alone: experience and both deltas keep their values and no event goes out.
// Missing, non-finite and out-of-range levels are ignored.
void PlayerLevelManager::setLevel(std::optional<double> level) {
    info("setLevel");
    if (!isFinite(level) || !inRange(*level)) return;
    savedInfo_->set("currentLevel", *level);
    store();
}

void PlayerLevelManager::increaseLevel() {
    info("increaseLevel");
    const double next = number("currentLevel") + 1;
    if (!inRange(next)) return;
    // Both thresholds come before the first write, so a curve that fails leaves level and
    // experience as they were. With level 2 at 100 and level 3 at 250, reaching 2 sets the
    // experience to 100 and the delta to level up to 150.
    const double reached = threshold(next, false);
    const double following = threshold(next + 1, false);
    savedInfo_->set("currentExperience", reached);
    savedInfo_->set("currentExperienceDelta", 0);
    savedInfo_->set("experienceDeltaToLevelUp", following - reached);
    savedInfo_->set("currentLevel", next);
    store();
    dispatchLevelUpEvent();
}

double PlayerLevelManager::calculateExperienceForLevel(double level) {
    info("calculateExperienceForLevel");
    return threshold(level, true);
}

std::optional<double> PlayerLevelManager::getExperienceForLevel(std::optional<double> level) {
    info("getExperienceForLevel");
    if (!isFinite(level)) return std::nullopt;
    return threshold(*level, true);
}

double PlayerLevelManager::getExperienceToLevelUp() {
    info("getExperienceToLevelUp");
    return threshold(number("currentLevel") + 1, true);
}

double PlayerLevelManager::getExperienceDeltaToLevelUp() const {
    return info("getExperienceDeltaToLevelUp")->numberOr("experienceDeltaToLevelUp", 0);
}

double PlayerLevelManager::getCurrentExperience() const {
    return info("getCurrentExperience")->numberOr("currentExperience", 0);
}

void PlayerLevelManager::setCurrentExperience(std::optional<double> experience) {
    info("setCurrentExperience");
    if (!isFinite(experience)) return;
    double target = *experience;
    // One round per level gained. From level 1 with thresholds 100 and 250 and a target of 270,
    // the first round raises to 2, the second to 3, and the third stops if level 4 lies above 270.
    // A lower target never reduces the level.
    for (;;) {
        const double toLevelUp = threshold(number("currentLevel") + 1, false);
        if (toLevelUp > target) break;
        if (inRange(number("currentLevel") + 1)) {
            // This stores and dispatches, so a listener may change the experience; target is then
            // rebased on what the record holds. Without such a change it keeps its value.
            increaseLevel();
            // What is left over counts from the experience the level-up left.
            target = number("currentExperience") + (target - toLevelUp);
            continue;
        }
        // The level cannot rise: reduce by the span to the next threshold as often as needed.
        const double current = number("currentExperience");
        // At a maximum of 3, with experience 250, the next threshold 400 and a target of 600,
        // fmod(350, 150) is 50 and the result 300. Experience already at or past the threshold
        // leaves no positive divisor, so the target is kept.
        if (toLevelUp > current) {
            target = current + std::fmod(target - current, toLevelUp - current);
        }
        break;
    }
    // Adds to the change gathered since the last level-up, which set it to 0. It reads the old
    // experience, so it has to come before that is overwritten.
    savedInfo_->set("currentExperienceDelta",
                    number("currentExperienceDelta") + target - number("currentExperience"));
    savedInfo_->set("currentExperience", target);
    store();
    dispatchExperienceChangedEvent();
}

double PlayerLevelManager::getExperienceDelta() const {
    return info("getCurrentExperienceDelta")->numberOr("currentExperienceDelta", 0);
}

void PlayerLevelManager::increaseExperience(std::optional<double> amount) {
    info("increaseExperience");
    // NaN passes this test but is dropped by setCurrentExperience, as is infinity.
    if (!amount || *amount < 0) return;
    setCurrentExperience(number("currentExperience") + *amount);
}

bool PlayerLevelManager::isMaxed() const {
    const double level = info("isMaxed")->numberOr("currentLevel", 0);
    // A level stored above a since lowered maximum counts as maxed; without a maximum the answer
    // is false.
    return options_.maxLevel && level >= *options_.maxLevel;
}

void PlayerLevelManager::dispatchLevelManagerEvent(const std::string& phase) {
    info("dispatchLevelManagerEvent");
    auto event = makeEvent(kEventName);
    event->set("phase", phase);
    event->set("target", Value(shared_from_this()));
    for (const char* field : kStateFields) event->set(field, savedInfo_->get(field));
    // The absolute experience at which the next level starts, whereas experienceDeltaToLevelUp is
    // a span; computed and stored here if not yet cached.
    event->set("experienceToLevelUp", threshold(number("currentLevel") + 1, true));
    platform::Runtime::current().events().dispatchEvent(event);
}

void PlayerLevelManager::dispatchExperienceChangedEvent() {
    info("dispatchExperienceChangedEvent");
    dispatchLevelManagerEvent("experienceIncrease");
}

void PlayerLevelManager::dispatchLevelUpEvent() {
    info("dispatchLevelUpEvent");
    dispatchLevelManagerEvent("levelIncrease");
}

}  // namespace gv
