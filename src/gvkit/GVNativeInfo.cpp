/*
 * Finds the native extension once at load and asks it for the user agent at each call, falling
 * back to a fixed text.
 */
#include "gvkit/GVNativeInfo.hpp"

#include "gvkit/GVDevices.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeExtensions.hpp"

namespace gv {

std::shared_ptr<GVNativeInfo> GVNativeInfo::load() {
    Value extension =
        platform::Runtime::current().service<platform::NativeExtensions>().find("GVNNativeInfo");
    if (extension.isNil()) platform::print("Kestrum Enterprise: GVNNativeInfo missing.");
    return std::make_shared<GVNativeInfo>(std::move(extension));
}

std::string GVNativeInfo::getUserAgent() const {
    const auto extension = extension_.toTable();
    // Without an extension the iPhone text is returned on every device; the Android text is
    // reached only when an extension is present but its answer is missing or empty.
    if (!extension) return kIPhoneFallback;
    const Value answer = extension->get("getUserAgent").isFunction()
                             ? extension->get("getUserAgent").call()
                             : Value();
    if (auto text = answer.toString(); text && !text->empty()) return *text;
    return GVDevices::has("android") ? kAndroidFallback : kIPhoneFallback;
}

}  // namespace gv
