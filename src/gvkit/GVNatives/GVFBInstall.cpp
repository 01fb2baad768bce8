/*
 * Looks up the Facebook extension at load and passes install reports on to it.
 */
#include "gvkit/GVNatives/GVFBInstall.hpp"

#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeExtensions.hpp"

namespace gv {

std::shared_ptr<GVFBInstall> GVFBInstall::load() {
    Value extension =
        platform::Runtime::current().service<platform::NativeExtensions>().find("GVNFacebook");
    if (extension.isNil()) platform::print("Kestrum Enterprise: GVNFacebook missing.");
    return std::make_shared<GVFBInstall>(std::move(extension));
}

void GVFBInstall::registerInstall() const {
    const auto extension = extension_.toTable();
    // An extension that lacks this function is treated like a missing one: the call is silently
    // skipped.
    if (!extension || !extension->get("registerInstall").isFunction()) return;
    const auto config = globalTable("configGVFB");
    // Without the configuration table the extension is still called, with nil as the app id.
    extension->get("registerInstall").call({config ? config->get("appId") : Value()});
}

}  // namespace gv
