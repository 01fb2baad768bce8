#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/tween/Easing.hpp"

namespace gv {

// The named easing equations of the tween engine, in the (t, b, c, d) form: t the time elapsed in
// the run, b the start value, c the change and d the length of the run, both in ms.
class GVEasing {
public:
    using Equation = double (*)(double t, double b, double c, double d);

    // The equation of a name, nothing for a name that is not in the table.
    static Equation equation(std::string_view name);
    // The easing of a bouncing tween's backward runs: in <-> out, in-and-out and linear keep
    // their own. Nothing for a name that is not in the table.
    static std::optional<std::string_view> reverse(std::string_view name);
    // The equation as an engine easing function; linear for a name that is not in the table.
    static platform::EasingFunction function(std::string_view name);
    // Every name, "linear" first.
    static std::vector<std::string_view> names();
};

}  // namespace gv
