/*
 * Forwards interstitial, caching and more-games calls to the Chartboost plugin, mostly through the
 * base class's helpers. `init` has no early return for a repeated call, so each one checks the
 * parameters, starts the plugin and registers the callbacks again.
 */
#include "gvkit/GVNatives/GVChartboost.hpp"

#include "platform/core/Errors.hpp"

namespace gv {

void GVChartboost::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    const auto params = parameters(networkParams);
    const Value appId = given(params, {"appId"});
    const Value signature = given(params, {"appSignature"});
    // Both values are required, and they are checked even when the plugin is absent.
    checkMessage(appId.truthy() && signature.truthy(), "GVChartboost - missing app info");
    initialised_ = true;
    if (!plugin_) return;
    plugin_->init({appId, signature});
    registerLoaded(Reports::InterstitialOnly);
    registerClickAndClose(onClick, onClose);
}

void GVChartboost::showInterstitial(const std::string& screen, InterstitialResult result) {
    requestInterstitial(std::move(result), screen, false);
}

void GVChartboost::interstitialEnabled(bool enabled) {
    enablePluginInterstitials(enabled);
}

void GVChartboost::cacheScreen(const std::string& screen) {
    cacheInterstitial(screen, false);
}

void GVChartboost::showMoreGames() {
    // Does not go through a base helper, so it needs its own check for a missing plugin.
    if (plugin_) plugin_->showMoreGames();
}

}  // namespace gv
