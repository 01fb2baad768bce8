#pragma once

#include <memory>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// Reports the install to the social network through the studio's native extension `GVNFacebook`,
// when the native host offers it; says once at load when it does not, and then does nothing.
class GVFBInstall : public Module {
public:
    static std::shared_ptr<GVFBInstall> load();

    explicit GVFBInstall(Value extension) : extension_(std::move(extension)) {}

    // Calls the extension's registerInstall with `appId` of `configGVFB`.
    void registerInstall() const;

private:
    Value extension_;
};

}  // namespace gv
