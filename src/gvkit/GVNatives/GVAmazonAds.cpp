/*
 * Sets up the Amazon banner plugin once and forwards banner requests to it. Size and position
 * handling come from the base class, and the click and close callbacks are not used.
 */
#include "gvkit/GVNatives/GVAmazonAds.hpp"

#include "platform/core/Errors.hpp"

namespace gv {

void GVAmazonAds::init(const Value& networkParams, AdCallback, AdCallback) {
    if (initialised_) return;
    const auto params = parameters(networkParams);
    const Value appId = given(params, {"appId"});
    checkMessage(appId.truthy(), "GVAds :: Error :: GVAmazonAds requires an appId");
    // Set before the plugin check, so a missing plugin still counts as initialised, with its
    // banner size recorded.
    initialised_ = true;
    sizeName_ = params->stringOr("tabletBannerSize", "smallBanner");
    // On tablets "smallBanner" means 600 by 90; any other name means 728 by 90.
    if (tablet_) setTabletBannerSize(sizeName_ == "smallBanner" ? 600 : 728, 90);
    if (!plugin_) return;
    plugin_->init({appId});
    registerFakeSuspend();
    registerLoaded(Reports::ByKind);
}

void GVAmazonAds::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                             BannerResult result) {
    // The plugin takes content units as they are.
    const auto point = anchored(x, y, anchor);
    requestBanner(std::move(result), {point.x, point.y, !tablet_, sizeName_}, false);
}

}  // namespace gv
