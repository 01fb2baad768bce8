/*
 * Creates a physics group and inserts it into the stage group before handing it out.
 */
#include "gvkit/GVPhysicsGroup.hpp"

#include "platform/display/Display.hpp"

namespace gv {

PhysicsGroupPtr GVPhysicsGroup::newGroup() {
    auto group = PhysicsGroup::create();
    platform::display::stageGroup()->insert(group);
    return group;
}

}  // namespace gv
