#pragma once

#include <memory>

#include "gvkit/LivesManager.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes lives counters (see LivesManager). Loading the module publishes kLivesEvent ("lives"),
// kLivesEventPhaseChanged ("changed") and kLivesEventPhaseEnded ("ended").
class GVGameLivesManager : public Module {
public:
    static std::shared_ptr<GVGameLivesManager> load();

    // The operation `new`: completes the options in place (lives 1, minLives 0, maxLives
    // unbounded) and makes the counter.
    LivesManagerPtr newManager(const TablePtr& options = nullptr) const;

private:
    TablePtr defaults_;
};

}  // namespace gv
