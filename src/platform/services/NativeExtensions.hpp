#pragma once

#include <map>
#include <string>

#include "platform/core/Value.hpp"

namespace platform {

// The studio's native extensions, looked up by name. The desktop has none, so their bridges
// take their "missing" road; tests register fakes.
class NativeExtensions {
public:
    void add(const std::string& name, gv::Value extension) {
        extensions_[name] = std::move(extension);
    }
    void remove(const std::string& name) { extensions_.erase(name); }
    // The extension, or nil when absent.
    gv::Value find(const std::string& name) const {
        auto it = extensions_.find(name);
        return it == extensions_.end() ? gv::Value() : it->second;
    }

private:
    std::map<std::string, gv::Value> extensions_;
};

}  // namespace platform
