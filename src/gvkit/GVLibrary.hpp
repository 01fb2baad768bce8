#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// The library loader: brings the library up in a fixed order of 28 steps, each asking the module
// resolver for one module by `libPath` plus its name, publishing it under its global name and, for
// two of them, calling an operation at once. A module that cannot be loaded is reported by the
// resolver and published as absent; start-up goes on.
class GVLibrary : public Module {
public:
    struct Step {
        const char* module;
        const char* global;  // nullptr: not published by the loader
        // Called with the loaded module (outside the resolver's protection: errors propagate).
        void (*then)(const Value& module);
    };

    // The steps in their order.
    static std::span<const Step> steps();

    // Runs every step.
    static std::shared_ptr<GVLibrary> load();
};

}  // namespace gv
