#pragma once

#include "gvkit/PhysicsGroup.hpp"
#include "platform/core/Module.hpp"

namespace gv {

// Makes physics groups: groups whose moves shift their children instead.
class GVPhysicsGroup : public Module {
public:
    // A new, empty physics group on the stage.
    static PhysicsGroupPtr newGroup();
};

}  // namespace gv
