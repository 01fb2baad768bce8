#pragma once

#include <memory>

#include "platform/core/Module.hpp"

namespace zorvane {

// The game's start-up module, run after the library loader: publishes the social network as
// `GVFB`, the game network as `GVGameNetwork` and the tween engine a second time as
// `GVImprovedTransition`.
class GV : public gv::Module {
public:
    static std::shared_ptr<GV> load();
};

}  // namespace zorvane
