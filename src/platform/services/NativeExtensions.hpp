#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Value.hpp"

namespace platform {

class Runtime;

// The studio's native extensions, looked up by name. The desktop has none, so their bridges
// take their "missing" road, except for the stand-in ad plugins that the setting `adStandIns`
// asks for (see AdStandIns); tests register fakes.
class NativeExtensions {
public:
    static std::shared_ptr<NativeExtensions> createDefault(Runtime& runtime);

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
