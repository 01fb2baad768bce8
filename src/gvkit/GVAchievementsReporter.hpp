#pragma once

#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Forwards every completed achievement of the engine-wide "achievements" event to the game
// network (`achievementID`, with the event's `showBanner`) and, while the player is logged in, to
// the social network (`facebookURL`). Level advances are not reported.
class GVAchievementsReporter : public Module {
public:
    // Makes the module and runs `init`.
    static std::shared_ptr<GVAchievementsReporter> load();

    // Starts listening; listening already does nothing more.
    void init();
    // Stops listening.
    void shutdown();

private:
    void report(const TablePtr& event);

    FunctionPtr listener_;
};

}  // namespace gv
