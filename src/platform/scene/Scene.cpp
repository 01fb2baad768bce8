#include "platform/scene/Scene.hpp"

namespace platform {

void Scene::dispatchEvent(const gv::TablePtr& event) {
    if (!event) return;
    // A handler may drop the scene's last other holder (removeAll from inside an event).
    const auto self = weak_from_this().lock();
    sceneEvent(event);
    listeners_.dispatch(event);
}

}  // namespace platform
