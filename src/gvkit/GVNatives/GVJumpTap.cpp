/*
 * Readies the plugin once and then sends it banner requests. Init keeps the ids, the size name and
 * the tablet's banner size, and showBanner draws on them, so a banner asked for before init fails
 * for want of an id. Interstitials go through the base class with the id stored here.
 */
#include "gvkit/GVNatives/GVJumpTap.hpp"

#include "platform/runtime/Runtime.hpp"

namespace gv {

void GVJumpTap::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    registerClickAndClose(onClick, onClose);
    if (initialised_) return;
    const auto params = parameters(networkParams);
    checkDeviceIds(params, "GVJumpTap");
    // Set ahead of the plugin test, so isInitialised can be true with no plugin behind it.
    initialised_ = true;
    const bool autorefresh = params->boolean("autorefresh").value_or(false);
    sizeName_ = params->stringOr("bannerSize", "smallBanner");
    if (tablet_) {
        const bool large = sizeName_ == "largeBanner";
        // At 0.5 content units per pixel, 728 x 90 is kept as 364 x 45.
        setTabletBannerSize(large ? 728 : 468, large ? 90 : 60);
    }
    if (!plugin_) return;
    bannerId_ = deviceId(params, "BannerId");
    interstitialId_ = deviceId(params, "InterstitialId");
    const std::string alias =
        platform::Runtime::current().service<platform::ServiceSettings>().value(kPublisherAlias);
    plugin_->init({alias, params->get("appId"), bannerId_, interstitialId_});
    registerLoaded(Reports::ByKind);
    registerFakeSuspend();
    plugin_->setAutorefresh(autorefresh);
}

void GVJumpTap::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                           BannerResult result) {
    const auto point = nativePoint(anchored(x, y, anchor));
    requestBanner(std::move(result), {point.x, point.y, !tablet_, sizeName_});
}

}  // namespace gv
