/*
 * Takes the ids for the current device at the first init and sends the banner id with each banner
 * request. The click and close callbacks are not registered with the plugin. Later calls of init
 * change nothing.
 */
#include "gvkit/GVNatives/GVMoPub.hpp"

namespace gv {

void GVMoPub::init(const Value& networkParams, AdCallback, AdCallback) {
    if (initialised_) return;
    const auto params = parameters(networkParams);
    checkDeviceIds(params, "GVMoPub");
    initialised_ = true;
    const bool autorefresh = params->boolean("autorefresh").value_or(false);
    if (tablet_) setTabletBannerSize(728, 90);
    if (!plugin_) return;
    bannerId_ = deviceId(params, "BannerId");
    // The plugin is started for interstitials; banners bring their id along.
    if (const Value id = deviceId(params, "InterstitialId"); id.truthy()) {
        // Without this id interstitialId_ stays nil, and the base class answers interstitial
        // requests with a failure.
        interstitialId_ = id;
        plugin_->init({interstitialId_});
    }
    registerLoaded(Reports::ByKind);
    plugin_->setAutorefresh(autorefresh);
}

void GVMoPub::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                         BannerResult result) {
    const auto point = nativePoint(anchored(x, y, anchor));
    requestBanner(std::move(result), {point.x, point.y, bannerId_, !tablet_});
}

}  // namespace gv
