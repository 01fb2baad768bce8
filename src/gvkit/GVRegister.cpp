/*
 * Sends the install ping and reports the install to the social network. load gathers the modules
 * that supply the settings and the user agent; registerInstall then looks up the store build's
 * address, skips the request when the settings flag is set and otherwise hands it to the HTTP
 * client. The answer arrives in a callback, the one place here that sets the flag.
 */
#include "gvkit/GVRegister.hpp"

#include <utility>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVNativeInfo.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/StoreBuild.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/SocialNetwork.hpp"

namespace gv {

namespace {
constexpr const char* kModule = "GVRegister";
}  // namespace

std::shared_ptr<GVRegister> GVRegister::load() {
    requireLibraryModule("GVDevices");
    auto module = std::make_shared<GVRegister>();
    module->settings_ = requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>();
    module->nativeInfo_ = requireLibraryModule("GVNativeInfo").toObject<GVNativeInfo>();
    return module;
}

std::optional<std::string> GVRegister::getRegisterURL() {
    const auto urls = globalTable("configGVRegister");
    check(urls != nullptr, kModule, "getRegisterURL", "configGVRegister not found!");
    const auto key = storeConfigKey();
    if (!key) return std::nullopt;
    auto url = urls->string(*key);
    // An empty address counts as none, so the caller has a single case to test.
    if (url && !url->empty()) return url;
    return std::nullopt;
}

void GVRegister::registerInstall() {
    auto& runtime = platform::Runtime::current();
    // Looked up before the flag is tested, so configGVRegister must exist even when the install is
    // already registered.
    const auto url = getRegisterURL();
    const bool registered = settings_ && settings_->read(kRegisteredKey).truthy();
    if (!registered && url) {
        platform::HttpRequest request;
        request.url = *url;
        request.headers = {{"User-Agent", nativeInfo_
                                              ? nativeInfo_->getUserAgent()
                                              : std::string(GVNativeInfo::kIPhoneFallback)}};
        // The callback holds its own share of the settings, so the flag can still be written if
        // this module is gone when the answer arrives.
        runtime.service<platform::HttpClient>().request(
            std::move(request), [settings = settings_](const platform::HttpResponse& response) {
                // Only a successful answer counts: a failure, a time-out or an error status
                // leaves the flag unset so that the next start tries again.
                if (response.hostUnset) {
                    platform::print(std::string(kModule) +
                                    " : no host is set; the install ping is off");
                    return;
                }
                if (response.isError) {
                    platform::print(
                        errorText(kModule, "registerListener", "Register network request error!"));
                    return;
                }
                if (settings) settings->write(kRegisteredKey, true);
            });
    } else if (!registered) {
        platform::print(warningText(kModule, "register", "no url found!"));
    }
    // Done whether or not a ping was sent; without configGVFB or its appId an empty id is passed.
    const auto social = globalTable("configGVFB");
    runtime.service<platform::SocialNetwork>().publishInstall(social ? social->stringOr("appId", "")
                                                                     : "");
}

}  // namespace gv
