/*
 * Runs plain interstitials and rewarded ads over separate callbacks. Plain ones use the shared
 * request and loaded report, while a rewarded outcome comes through the callback registered in
 * init and ends in finished_.
 */
#include "gvkit/GVNatives/GVVungle.hpp"

#include "platform/core/Errors.hpp"

namespace gv {

void GVVungle::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    const Value appId = given(parameters(networkParams), {"appId"});
    checkMessage(appId.truthy(), "GVVungle - missing app info");
    if (plugin_ && !initialised_) {
        initialised_ = true;
        plugin_->init({appId});
        registerLoaded(Reports::InterstitialOnly);
        // A strong pointer would let a plugin that stores the callback keep the bridge alive,
        // since the bridge in turn holds the plugin.
        const std::weak_ptr<GVVungle> weak = std::static_pointer_cast<GVVungle>(shared_from_this());
        plugin_->registerIncentivizedClosedCallback([weak](const Value& outcome) {
            if (auto self = weak.lock(); self && self->finished_) self->finished_(outcome);
        });
    }
    registerClickAndClose(onClick, onClose);
}

void GVVungle::showInterstitial(const std::string& screen, InterstitialResult result) {
    requestInterstitial(std::move(result), screen, false);
}

void GVVungle::interstitialEnabled(bool enabled) {
    enablePluginInterstitials(enabled);
}

void GVVungle::cacheScreen(const std::string&) {}

void GVVungle::showIncentivizedInterstitial(OfferFinished finished, bool closeButton) {
    if (!plugin_) return;
    // Stored before the plugin is called, so an outcome reported during the call finds it. A newer
    // request replaces it, even while an earlier outcome is pending.
    finished_ = std::move(finished);
    plugin_->showIncentivizedInterstitial(closeButton);
}

bool GVVungle::hasOfferAvailable() {
    return plugin_ && plugin_->hasOfferAvailable();
}

}  // namespace gv
