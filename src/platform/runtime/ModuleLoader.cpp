/*
 * Makes modules on demand and keeps the results by name. A load looks first among the kept
 * modules, then among the factories, then asks the data reader, and stores the value only after it
 * was made without an error. While a module is being made its name stays in a set, which is how a
 * circular load is noticed.
 */
#include "platform/runtime/ModuleLoader.hpp"

namespace platform {

void ModuleLoader::add(const std::string& name, Factory factory) {
    // Replaces an earlier factory of the same name, but a module already kept stays as it is until
    // it is unloaded.
    factories_[name] = std::move(factory);
}

bool ModuleLoader::knows(const std::string& name) const {
    return factories_.count(name) > 0;
}

bool ModuleLoader::isLoaded(const std::string& name) const {
    return loaded_.count(name) > 0;
}

void ModuleLoader::unload(const std::string& name) {
    loaded_.erase(name);
}

gv::Value ModuleLoader::load(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    // If the factory of A loads B and that of B loads A, the second load of A ends here instead of
    // recursing without end.
    if (loading_.count(name)) {
        throw ModuleError("loop or previous error loading module '" + name + "'");
    }

    // Takes the name out of the set on every way out, a throw included, so a failed load can be
    // tried again later.
    struct LoadingMark {
        std::set<std::string>& set;
        std::string name;
        ~LoadingMark() { set.erase(name); }
    } mark{loading_, name};
    loading_.insert(name);

    gv::Value module;
    if (auto it = factories_.find(name); it != factories_.end()) {
        // Counted before the call, so a factory that throws counts too; the data reader counts
        // only when it delivers a value.
        ++loadCounts_[name];
        module = it->second();
    } else {
        std::optional<gv::Value> data;
        if (dataReader_) data = dataReader_(name);
        if (!data) throw ModuleError("module '" + name + "' not found");
        ++loadCounts_[name];
        module = *data;
    }
    // A module that yields nothing is kept as true, so it is not made again.
    if (module.isNil()) module = true;
    loaded_[name] = module;
    return module;
}

gv::Value ModuleLoader::require(const std::string& name) {
    if (frontEnd_) return frontEnd_(name);
    return load(name);
}

ModuleLoader::FrontEnd ModuleLoader::setFrontEnd(FrontEnd frontEnd) {
    FrontEnd previous = std::move(frontEnd_);
    frontEnd_ = std::move(frontEnd);
    return previous;
}

int ModuleLoader::loadCount(const std::string& name) const {
    auto it = loadCounts_.find(name);
    return it == loadCounts_.end() ? 0 : it->second;
}

}  // namespace platform
