#pragma once

#include "platform/core/Module.hpp"

namespace gv {

// The device flags, computed once when the module loads and published as the global record
// `platform`: `name` (the platform name in lower case), one of `android`, `ios`, `win`, `mac`
// (true; the others absent), `iPad` and `tablet`.
class GVDevices : public Module {
public:
    // A display diagonal from which on an Android device counts as a tablet, in inches.
    static constexpr double kTabletInches = 7;

    GVDevices();

    // Whether the published `platform` record sets the flag; false while it is not published.
    static bool has(const char* flag);
};

}  // namespace gv
