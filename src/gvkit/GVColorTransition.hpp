#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"
#include "platform/tween/TweenService.hpp"

namespace gv {

// Animates an object's fill colour from one colour to another through the engine tween service,
// by tweening a proxy whose writes recolour the object.
class GVColorTransition : public Module {
public:
    using Colour = std::array<double, 3>;  // red, green, blue from 0 to 255

    // Takes the global `transition.to` in force now as its start operation.
    GVColorTransition();

    // The tween start it uses, called with the proxy, the parameters and 1 as the track flag
    // (which leaves the colour tween untracked by GVTransition). A caller may replace it.
    Value callback;

    // From white to black over 1000 ms after no delay, linearly, unless told otherwise. An object
    // without a fill-colour setter runs the tween and changes nothing.
    platform::EngineTweenPtr colorTransition(const ObjectPtr& object,
                                             std::optional<Colour> fromColor = std::nullopt,
                                             std::optional<Colour> toColor = std::nullopt,
                                             std::optional<double> time = std::nullopt,
                                             std::optional<double> delay = std::nullopt,
                                             platform::EasingFunction easing = nullptr);
};

}  // namespace gv
