#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Table.hpp"

namespace gv::achievements {

// The comparisons a condition can make between the observed value and its target.
enum class Evaluator { Equal, NotEqual, Greater, GreaterOrEqual, Lower, LowerOrEqual };

// The evaluator named by a condition's `evalFunc` ("evalGreaterOrEqual" when it names none);
// nothing for a name that is no evaluator.
std::optional<Evaluator> evaluatorOf(const TablePtr& condition);
bool evaluate(Evaluator evaluator, double observed, double target);

// The key of an achievement's progress record: the text of its id (a number as the library
// prints it), so that ids read back from the document's text keys.
std::string progressKey(const Value& id);

// {accumulatedValue = 0, completed = false}
TablePtr emptyConditionProgress();
// A record with every condition and stage of the definition at its start.
TablePtr emptyProgress(const TablePtr& definition);

// Brings a stored record in line with the definition: missing entries are created, entries of
// the wrong type take their start value, entries the definition no longer has are kept. Returns
// what did not match, for a warning; empty when the record fitted.
std::vector<std::string> mendProgress(const TablePtr& record, const TablePtr& definition);

// The progress entry of a condition in a map of progress entries, created when absent.
TablePtr conditionProgressIn(const TablePtr& progressMap, const Value& name);
// The progress map of stage `stage` (1-based) in a list of stage progress maps, created when
// absent.
TablePtr stageProgressIn(const TablePtr& stagesProgress, std::size_t stage);

// Updates one condition's progress with an event value; true when the progress changed.
bool updateCondition(const TablePtr& condition, const TablePtr& progress, double value);
// Starts every condition of the map that does not persist again; creates missing entries.
void resetNonPersisting(const TablePtr& conditions, const TablePtr& progressMap);
// Whether every condition of the map has completed progress (true for an empty map).
bool allCompleted(const TablePtr& conditions, const TablePtr& progressMap);

// Percentages, 100 meaning complete; absent progress counts as empty.
double conditionPercent(const TablePtr& condition, const TablePtr& progress);
double conditionsPercent(const TablePtr& conditions, const TablePtr& progressMap,
                         bool persistingOnly = false);
double stagesPercent(const TablePtr& stages, const TablePtr& stagesProgress,
                     bool persistingOnly = false);
double achievementPercent(const TablePtr& definition, const TablePtr& progress,
                          bool persistingOnly = false);

}  // namespace gv::achievements
