#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/core/Value.hpp"

namespace platform {

// Raised by the platform's loader when a module cannot be found or fails while it loads.
class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const std::string& message) : std::runtime_error(message) {}
};

// The platform's module loader: modules by dotted name, each made once by its factory and kept
// for the whole run. Data modules ("assets.X.Y") are read by the data-module reader when no factory
// has the name. A front end (the library's resolver) can be put in front of `require`; `load` is
// always the platform's own loader.
class ModuleLoader {
public:
    using Factory = std::function<gv::Value()>;
    using DataReader = std::function<std::optional<gv::Value>(const std::string& name)>;
    using FrontEnd = std::function<gv::Value(const std::string& name)>;

    void add(const std::string& name, Factory factory);
    bool knows(const std::string& name) const;
    bool isLoaded(const std::string& name) const;
    // Forgets a loaded module so the next load makes it again (scene purging).
    void unload(const std::string& name);

    void setDataReader(DataReader reader) { dataReader_ = std::move(reader); }

    // The platform's loader: the kept module, or the factory's result, which is kept. Throws
    // ModuleError for an unknown name; an error raised by the factory propagates unchanged.
    gv::Value load(const std::string& name);

    // The global module loader: the front end when one is installed, else `load`.
    gv::Value require(const std::string& name);
    FrontEnd setFrontEnd(FrontEnd frontEnd);
    bool hasFrontEnd() const { return static_cast<bool>(frontEnd_); }

    // Number of times a factory or the data reader has run; for tests of caching.
    int loadCount(const std::string& name) const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, gv::Value> loaded_;
    std::map<std::string, int> loadCounts_;
    std::set<std::string> loading_;
    DataReader dataReader_;
    FrontEnd frontEnd_;
};

}  // namespace platform
