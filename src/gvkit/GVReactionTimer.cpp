/*
 * Builds reaction timers from an options table: missing keys get their defaults first, so the goal
 * and timeout passed on come from the completed table, together with the timer module held since
 * construction.
 */
#include "gvkit/GVReactionTimer.hpp"

#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

GVReactionTimer::GVReactionTimer(std::shared_ptr<GVTimer> timers) : timers_(std::move(timers)) {
    check(timers_ != nullptr, "GVReactionTimer", "load", "GVTimer is not available");
}

ReactionTimerPtr GVReactionTimer::newReactionTimer(const TablePtr& options) {
    const auto completed =
        GVTable::insertDefaultKeys(options, Table::of({{"timegoal", 0}, {"timeout", 5000}}));
    return ReactionTimer::create(timers_, completed->numberOr("timegoal", 0),
                                 completed->numberOr("timeout", 5000));
}

}  // namespace gv
