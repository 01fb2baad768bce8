#pragma once

#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Object.hpp"

namespace zorvane {

// A procedure for a widget or a timer that runs one of the scene's operations (or those of an
// object of the scene, such as the head-up display) while it lives, and does nothing once it has
// gone: the widgets can outlive what made them. Made once the owner is held by a shared pointer
// (not in its constructor).
template <class SceneType>
gv::FunctionPtr sceneProcedure(SceneType& scene, void (SceneType::*operation)()) {
    const std::weak_ptr<gv::Object> weak = scene.weak_from_this();
    return gv::makeProcedure([weak, &scene, operation](const gv::Args&) {
        if (const auto alive = weak.lock()) (scene.*operation)();
    });
}

}  // namespace zorvane
