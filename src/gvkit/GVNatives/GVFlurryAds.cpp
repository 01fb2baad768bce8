/*
 * Sets up the Flurry plugin once and requests banners from it by position name and height. The
 * ids, position and tablet height recorded by `init` serve the later requests.
 */
#include "gvkit/GVNatives/GVFlurryAds.hpp"

#include "platform/core/Errors.hpp"

namespace gv {

void GVFlurryAds::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    // Runs before the early return, so a repeated `init` still registers the callbacks it was
    // given.
    registerClickAndClose(onClick, onClose);
    if (initialised_) return;
    const auto params = parameters(networkParams);
    // Either id is enough; the other may be nil and is passed to the plugin as it is.
    checkMessage(given(params, {"bannerId", "interstitialId"}).truthy(),
                 "GVAds :: Error :: GVFlurryAds requires at least a bannerId or an interstitialId");
    initialised_ = true;
    const bool autorefresh = params->boolean("autorefresh").value_or(false);
    // Only the height follows the tablet.
    if (tablet_) bannerHeight_ = tabletUnits(90);
    if (!plugin_) return;
    bannerId_ = params->get("bannerId");
    interstitialId_ = params->get("interstitialId");
    position_ = params->stringOr("bannerPosition", "TopBanner");
    plugin_->init({bannerId_, interstitialId_, params->boolean("testMode").value_or(false)});
    registerLoaded(Reports::ByKind);
    plugin_->setAutorefresh(autorefresh);
}

void GVFlurryAds::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                             BannerResult result) {
    // The plugin places the banner by its position name and a height alone.
    if (anchor) anchor->dx = 0;
    const auto point = nativePoint(anchored(x, y, anchor));
    requestBanner(std::move(result), {0, point.y, position_});
}

}  // namespace gv
