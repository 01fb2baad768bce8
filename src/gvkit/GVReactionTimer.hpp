#pragma once

#include <memory>

#include "gvkit/ReactionTimer.hpp"
#include "platform/core/Module.hpp"

namespace gv {

class GVTimer;

// Makes reaction timers.
class GVReactionTimer : public Module {
public:
    explicit GVReactionTimer(std::shared_ptr<GVTimer> timers);

    // The operation `new`. Completes the options in place with the defaults (timegoal 0, timeout
    // 5000); absent options count as empty. The new timer is stopped and has announced nothing.
    ReactionTimerPtr newReactionTimer(const TablePtr& options = nullptr);

private:
    std::shared_ptr<GVTimer> timers_;
};

}  // namespace gv
