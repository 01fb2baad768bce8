/*
 * Keeps the progress records of achievements in step with their definitions and works out how far
 * each has come. A record mirrors its definition: a map of conditions by name and a list of
 * stages, each again such a map, with an accumulated number and a completed flag per condition.
 * emptyProgress makes a record and mendProgress repairs a stored one in place; updateCondition
 * then feeds values in. The completion check and the percentages walk the definition, not the
 * record, so leftover entries of removed conditions never count.
 */
#include "gvkit/AchievementRecords.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace gv::achievements {

namespace {

constexpr const char* kAccumulated = "accumulatedValue";
constexpr const char* kCompleted = "completed";

bool persists(const TablePtr& condition) {
    return condition->truthy("persists");
}

// Mends one condition's entry in a progress map; `where` names it in the problems.
void mendCondition(const TablePtr& progressMap, const Value& name, const std::string& where,
                   std::vector<std::string>& problems) {
    // An absent or unusable entry is replaced whole, while a damaged one loses only its bad field:
    // a completed flag stays true even when the accumulated number beside it is put back to 0.
    const Value stored = progressMap->get(name);
    if (stored.isNil()) {
        problems.push_back(where + " is new");
        progressMap->set(name, emptyConditionProgress());
        return;
    }
    const auto entry = stored.toTable();
    if (!entry) {
        problems.push_back(where + " is not a record");
        progressMap->set(name, emptyConditionProgress());
        return;
    }
    const auto accumulated = entry->number(kAccumulated);
    // An infinity or NaN counts as missing, since a cumulative condition would otherwise carry it
    // into every later sum.
    if (!accumulated || !std::isfinite(*accumulated)) {
        problems.push_back(where + " has no accumulated number");
        entry->set(kAccumulated, 0);
    }
    if (!entry->get(kCompleted).isBoolean()) {
        problems.push_back(where + " has no completed flag");
        entry->set(kCompleted, false);
    }
}

// Mends a progress map against a condition map; extra entries are reported and kept.
void mendConditions(const TablePtr& conditions, const TablePtr& progressMap,
                    const std::string& prefix, std::vector<std::string>& problems) {
    for (const auto& [name, condition] : conditions->entries()) {
        mendCondition(progressMap, name, prefix + "condition " + name.describe(), problems);
    }
    for (const auto& name : progressMap->keys()) {
        if (!conditions->has(name)) {
            problems.push_back(prefix + "condition " + name.describe() + " is gone");
        }
    }
}

// The record's map under `key`, replaced by an empty one when it holds something else.
TablePtr tableField(const TablePtr& record, const char* key, std::vector<std::string>& problems) {
    // An absent map is created without a problem of its own; the entries missing from it are
    // reported one by one when they are mended.
    const Value stored = record->get(key);
    if (auto table = stored.toTable()) return table;
    if (!stored.isNil()) problems.push_back(std::string(key) + " is not a record");
    auto made = Table::make();
    record->set(key, made);
    return made;
}

}  // namespace

// A condition that names no function compares with greater-or-equal. An unknown or non-string name
// gives nothing, and updateCondition then treats the condition as not met.
std::optional<Evaluator> evaluatorOf(const TablePtr& condition) {
    const Value name = condition->get("evalFunc");
    if (name.isNil()) return Evaluator::GreaterOrEqual;
    if (!name.isString()) return std::nullopt;
    static const std::pair<const char*, Evaluator> kNames[] = {
        {"evalEqual", Evaluator::Equal},     {"evalNotEqual", Evaluator::NotEqual},
        {"evalGreater", Evaluator::Greater}, {"evalGreaterOrEqual", Evaluator::GreaterOrEqual},
        {"evalLower", Evaluator::Lower},     {"evalLowerOrEqual", Evaluator::LowerOrEqual},
    };
    for (const auto& [text, evaluator] : kNames) {
        if (name.asString() == text) return evaluator;
    }
    return std::nullopt;
}

bool evaluate(Evaluator evaluator, double observed, double target) {
    switch (evaluator) {
        case Evaluator::Equal:
            return observed == target;
        case Evaluator::NotEqual:
            return observed != target;
        case Evaluator::Greater:
            return observed > target;
        case Evaluator::GreaterOrEqual:
            return observed >= target;
        case Evaluator::Lower:
            return observed < target;
        case Evaluator::LowerOrEqual:
            return observed <= target;
    }
    return false;
}

// Expects a number or a string as the id; a number is formatted, so that the key is a string
// either way.
std::string progressKey(const Value& id) {
    return id.isNumber() ? formatNumber(id.asNumber()) : id.asString();
}

TablePtr emptyConditionProgress() {
    // A new table on each call, so that no two conditions share their progress.
    return Table::of({{kAccumulated, 0}, {kCompleted, false}});
}

TablePtr emptyProgress(const TablePtr& definition) {
    auto record = Table::of({{"completed", false}, {"open", false}});
    auto conditions = Table::make();
    if (const auto configured = definition->table("conditions")) {
        for (const auto& name : configured->keys()) conditions->set(name, emptyConditionProgress());
    }
    record->set("conditions", conditions);
    auto stages = Table::make();
    if (const auto configured = definition->table("sequentialConditions")) {
        for (std::size_t i = 1; i <= configured->length(); ++i) {
            auto stage = Table::make();
            // A stage without a condition table still gets an empty map, which keeps the positions
            // of the later stages in line with the definition.
            if (const auto stageConditions = configured->table(i)) {
                for (const auto& name : stageConditions->keys()) {
                    stage->set(name, emptyConditionProgress());
                }
            }
            stages->append(stage);
        }
    }
    record->set("sequentialConditions", stages);
    return record;
}

// Repairs the record in place and returns what it found. The list is no measure of change:
// leftover entries are reported but kept, and an absent map is filled in silently.
std::vector<std::string> mendProgress(const TablePtr& record, const TablePtr& definition) {
    std::vector<std::string> problems;
    for (const char* flag : {"completed", "open"}) {
        if (!record->get(flag).isBoolean()) {
            problems.push_back(std::string(flag) + " is not a flag");
            record->set(flag, false);
        }
    }
    const auto conditions = definition->table("conditions");
    const auto progress = tableField(record, "conditions", problems);
    // Without configured conditions an empty map stands in, so every stored condition is reported
    // as gone.
    mendConditions(conditions ? conditions : Table::make(), progress, "", problems);

    const auto stages = definition->table("sequentialConditions");
    const std::size_t stageCount = stages ? stages->length() : 0;
    const auto stagesProgress = tableField(record, "sequentialConditions", problems);
    for (std::size_t i = 1; i <= stageCount; ++i) {
        const std::string prefix = "stage " + std::to_string(i) + " ";
        const Value stored = stagesProgress->get(i);
        auto stage = stored.toTable();
        if (!stage) {
            problems.push_back(prefix + (stored.isNil() ? "is new" : "is not a record"));
            stage = Table::make();
            stagesProgress->set(i, stage);
        }
        mendConditions(stages->table(i), stage, prefix, problems);
    }
    for (const auto& key : stagesProgress->keys()) {
        // Only whole positions from 1 to the stage count belong to the definition. With three
        // stages, the keys 0, 1.5 and 4 are reported, and their entries stay.
        const auto position = key.toNumber();
        if (!position || *position < 1 || *position > static_cast<double>(stageCount) ||
            *position != std::floor(*position)) {
            problems.push_back("stage " + key.describe() + " is gone");
        }
    }
    return problems;
}

// The entry returned is the one held by the map, so what a caller writes to it lands in the
// record.
TablePtr conditionProgressIn(const TablePtr& progressMap, const Value& name) {
    if (auto entry = progressMap->table(name)) return entry;
    auto made = emptyConditionProgress();
    progressMap->set(name, made);
    return made;
}

TablePtr stageProgressIn(const TablePtr& stagesProgress, std::size_t stage) {
    if (auto entry = stagesProgress->table(stage)) return entry;
    // Stages before this one are created too, so that the list has no gap.
    for (std::size_t i = stagesProgress->length() + 1; i < stage; ++i) {
        // With one stage stored and stage 4 asked for, this fills 2 and 3; stage 4 itself is set
        // below.
        stagesProgress->set(i, Table::make());
    }
    auto made = Table::make();
    stagesProgress->set(stage, made);
    return made;
}

// Returns whether the stored progress differs afterwards. Completion is judged anew on each call,
// so a completed condition can become incomplete again. A cumulative condition at 7 that receives
// 3 observes 10 and meets a target of 10 under the default comparison; any other condition is
// judged on the value alone and its accumulated number stays untouched.
bool updateCondition(const TablePtr& condition, const TablePtr& progress, double value) {
    // Read before any write below, as the result compares against these two.
    const Value accumulatedBefore = progress->get(kAccumulated);
    const Value completedBefore = progress->get(kCompleted);
    double observed = value;
    if (condition->truthy("cumulative")) {
        observed = progress->numberOr(kAccumulated, 0) + value;
        // A sum that overflows stays the largest number, so that the document can still be saved.
        if (!std::isfinite(observed))
            observed = std::copysign(std::numeric_limits<double>::max(), observed);
        progress->set(kAccumulated, observed);
    }
    const auto evaluator = evaluatorOf(condition);
    const bool met = evaluator && evaluate(*evaluator, observed, condition->numberOr("value", 0));
    progress->set(kCompleted, met);
    return progress->get(kAccumulated) != accumulatedBefore ||
           progress->get(kCompleted) != completedBefore;
}

void resetNonPersisting(const TablePtr& conditions, const TablePtr& progressMap) {
    // Only the progress map changes while the conditions are walked.
    conditions->forEach([&](const Value& name, const Value& condition) {
        // Fetched before the persists check, so a persisting condition without an entry gets one
        // here too, while an existing one is left alone.
        const auto entry = conditionProgressIn(progressMap, name);
        const auto definition = condition.toTable();
        if (definition && persists(definition)) return;
        entry->set(kAccumulated, 0);
        entry->set(kCompleted, false);
    });
}

// An empty set of conditions counts as completed; with at least one condition, a null progress map
// does not.
bool allCompleted(const TablePtr& conditions, const TablePtr& progressMap) {
    bool all = true;
    conditions->forEach([&](const Value& name, const Value&) {
        // The walk cannot stop early, so once a condition fails, the null entry keeps the result
        // false for the rest.
        const auto entry = all && progressMap ? progressMap->table(name) : nullptr;
        all = entry && entry->truthy(kCompleted);
    });
    return all;
}

double conditionPercent(const TablePtr& condition, const TablePtr& progress) {
    // Completion comes first because a condition that is not cumulative never adds to its
    // accumulated number and would otherwise stay at its old share.
    if (progress && progress->truthy(kCompleted)) return 100;
    const auto target = condition ? condition->number("value") : std::nullopt;
    // A missing, zero or negative target allows no share, and this also keeps the division below
    // away from zero. Otherwise 3 accumulated towards 12 gives 25.
    if (!target || *target <= 0) return 0;
    const double accumulated = progress ? progress->numberOr(kAccumulated, 0) : 0;
    return 100 * accumulated / *target;
}

// The plain mean of the conditions counted. With persistingOnly the others are left out of the
// divisor too: persisting ones at 100 and 50 beside a skipped one give 75.
double conditionsPercent(const TablePtr& conditions, const TablePtr& progressMap,
                         bool persistingOnly) {
    if (!conditions) return 0;
    double sum = 0;
    int counted = 0;
    for (const auto& [name, value] : conditions->entries()) {
        const auto condition = value.toTable();
        if (persistingOnly && !(condition && persists(condition))) continue;
        sum += conditionPercent(condition, progressMap ? progressMap->table(name) : nullptr);
        ++counted;
    }
    // With nothing counted the sum is still 0 and is returned without dividing.
    return counted > 1 ? sum / counted : sum;
}

// Each stage weighs the same however many conditions it has: of four stages, one at 100 and one at
// 50 give 25 + 12.5 = 37.5. With persistingOnly, a stage without persisting conditions adds 0 but
// still counts in the divisor.
double stagesPercent(const TablePtr& stages, const TablePtr& stagesProgress, bool persistingOnly) {
    if (!stages || stages->length() == 0) return 0;
    const auto count = static_cast<double>(stages->length());
    double sum = 0;
    for (std::size_t i = 1; i <= stages->length(); ++i) {
        sum +=
            conditionsPercent(stages->table(i), stagesProgress ? stagesProgress->table(i) : nullptr,
                              persistingOnly) /
            count;
    }
    return sum;
}

// Conditions and stages weigh half each when the definition has both, so 100 and 50 give 75. A
// part counts as soon as its table exists, even an empty one, which adds 0.
double achievementPercent(const TablePtr& definition, const TablePtr& progress,
                          bool persistingOnly) {
    double sum = 0;
    int parts = 0;
    if (const auto conditions = definition->table("conditions")) {
        sum += conditionsPercent(conditions, progress ? progress->table("conditions") : nullptr,
                                 persistingOnly);
        ++parts;
    }
    if (const auto stages = definition->table("sequentialConditions")) {
        sum += stagesPercent(stages, progress ? progress->table("sequentialConditions") : nullptr,
                             persistingOnly);
        ++parts;
    }
    // A definition with neither part has nothing left to reach, hence 100.
    return parts == 0 ? 100 : sum / parts;
}

}  // namespace gv::achievements
