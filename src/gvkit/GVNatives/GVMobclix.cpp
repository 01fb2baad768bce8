/*
 * Chooses the tablet's banner size, starts the plugin and forwards banner points to it.
 */
#include "gvkit/GVNatives/GVMobclix.hpp"

#include "gvkit/GVDevices.hpp"

namespace gv {

void GVMobclix::init(const Value& networkParams, AdCallback, AdCallback) {
    if (!plugin_) return;
    const auto params = parameters(networkParams);
    const Value appId = params->get("applicationId");
    // Not doubled here, unlike the large size below: at a content scale of 0.25, 468 x 60 pixels
    // become 117 x 15 units, but 728 x 90 become 364 x 45.
    if (GVDevices::has("iPad")) setTabletBannerSize(468, 60, false);
    const Value sizeName = given(params, {"ipadBannerSize", "tabletBannerSize"});
    if (tablet_ && sizeName.truthy()) {
        plugin_->init({appId, sizeName});
        if (sizeName == Value("largeBanner")) setTabletBannerSize(728, 90);
    } else {
        plugin_->init({appId});
    }
    initialised_ = true;
    registerLoaded(Reports::BannerOnly);
    plugin_->setAutorefresh(params->boolean("autorefresh").value_or(false));
}

void GVMobclix::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                           BannerResult result) {
    const auto point = nativePoint(anchored(x, y, anchor));
    // False because init stores no banner id; with the default, each request would fail at once.
    requestBanner(std::move(result), {point.x, point.y}, false);
}

}  // namespace gv
