/*
 * Starts the plugin with one banner id and one interstitial id, used on phones and tablets alike.
 * Init settles the banner size before any request, because the anchor shift in showBanner is a
 * share of that size. Either id may be absent, and requests of that kind then fail at once.
 */
#include "gvkit/GVNatives/GVMMedia.hpp"

#include "platform/core/Errors.hpp"

namespace gv {

void GVMMedia::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    registerClickAndClose(onClick, onClose);
    if (initialised_) return;
    const auto params = parameters(networkParams);
    checkMessage(given(params, {"bannerId", "interstitialId"}).truthy(),
                 "GVAds :: Error :: GVMMedia requires at least a bannerId or an interstitialId");
    initialised_ = true;
    const bool autorefresh = params->boolean("autorefresh").value_or(false);
    sizeName_ = params->stringOr("tabletBannerSize", "smallBanner");
    if (tablet_) {
        // Any name other than smallBanner gets 728 x 90 pixels on a tablet, while the plugin still
        // receives the name as written.
        const bool small = sizeName_ == "smallBanner";
        setTabletBannerSize(small ? 480 : 728, small ? 60 : 90);
    }
    if (!plugin_) return;
    bannerId_ = params->get("bannerId");
    interstitialId_ = params->get("interstitialId");
    plugin_->init({bannerId_, interstitialId_});
    registerFakeSuspend();
    registerLoaded(Reports::ByKind);
    plugin_->setAutorefresh(autorefresh);
}

void GVMMedia::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                          BannerResult result) {
    const auto point = nativePoint(anchored(x, y, anchor));
    requestBanner(std::move(result), {point.x, point.y, !tablet_, sizeName_});
}

}  // namespace gv
