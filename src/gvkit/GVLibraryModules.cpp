/*
 * Builds a library module's path from the configuration and loads it through the current runtime;
 * configGV is read anew on each call, so a changed libPath affects later loads.
 */
#include "gvkit/GVLibraryModules.hpp"

#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

std::string libraryModulePath(const std::string& name) {
    const auto config = globalTable("configGV");
    return (config ? config->stringOr("libPath", "gvkit.") : "gvkit.") + name;
}

Value requireLibraryModule(const std::string& name) {
    auto& modules = platform::Runtime::current().modules();
    const std::string path = libraryModulePath(name);
    if (!modules.hasFrontEnd() && !modules.knows(path)) return {};
    return modules.require(path);
}

}  // namespace gv
