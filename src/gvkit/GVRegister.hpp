#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Module.hpp"

namespace gv {

class GVSettingsFile;
class GVNativeInfo;

// The one-time install ping: until one ping has been answered with success ("kGVRegistered" in
// the settings), each start sends a GET to the store build's address of `configGVRegister` with
// the device's browser user agent. Each start also reports the install to the social network.
class GVRegister : public Module {
public:
    static constexpr const char* kRegisteredKey = "kGVRegistered";

    static std::shared_ptr<GVRegister> load();

    // The operation the loader calls `register` at every start.
    void registerInstall();

    // The ping address of the running store build, nothing when it has none.
    static std::optional<std::string> getRegisterURL();

private:
    std::shared_ptr<GVSettingsFile> settings_;
    std::shared_ptr<GVNativeInfo> nativeInfo_;
};

}  // namespace gv
