/*
 * Checks both credentials, then starts the plugin and connects its reports and callbacks. Showing
 * and pre-loading lower the screen name in the same way, so both use the same location.
 */
#include "gvkit/GVNatives/GVPlayhaven.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/TextCase.hpp"

namespace gv {

void GVPlayhaven::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    const auto params = parameters(networkParams);
    const Value token = given(params, {"appToken"});
    const Value secret = given(params, {"appSecret"});
    checkMessage(token.truthy() && secret.truthy(), "GVPlayhaven - missing app info");
    initialised_ = true;
    if (!plugin_) return;
    plugin_->init({token, secret});
    // Each loaded report goes to the interstitial callback, whatever kind it names.
    registerLoaded(Reports::InterstitialOnly);
    registerClickAndClose(onClick, onClose);
}

void GVPlayhaven::showInterstitial(const std::string& screen, InterstitialResult result) {
    // No interstitial id is stored in this class, so asking for one would fail each request.
    requestInterstitial(std::move(result), platform::lowerCase(screen), false);
}

void GVPlayhaven::interstitialEnabled(bool enabled) {
    enablePluginInterstitials(enabled);
}

void GVPlayhaven::cacheScreen(const std::string& screen) {
    cacheInterstitial(platform::lowerCase(screen), false);
}

}  // namespace gv
