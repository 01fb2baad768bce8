#pragma once

#include <memory>

#include "gvkit/PlayerLevelManager.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes player-level managers (see PlayerLevelManager). Loading the module publishes the curve
// types kGeometricProgression, kLinearProgression, kConstantProgression and kTabledProgression,
// each holding its own name.
class GVPlayerLevelManager : public Module {
public:
    static constexpr const char* kDefaultKey = "GVPlayerLevelManager";

    static std::shared_ptr<GVPlayerLevelManager> load();

    // The operation `new`: completes the options in place (key, initialLevel 1, minLevel 0,
    // maxLevel unbounded, initialExperience 0, initialExperienceToLevelUp 1500, a geometric curve
    // of base 1.32) and makes the manager over the stored record.
    PlayerLevelManagerPtr newManager(const TablePtr& options = nullptr) const;

private:
    TablePtr defaults_;
};

}  // namespace gv
