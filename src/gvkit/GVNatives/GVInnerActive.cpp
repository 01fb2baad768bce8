/*
 * Starts the InnerActive plugin and requests banners at a converted native position. Without the
 * plugin `init` returns at once, leaving the size and the initialised flag untouched.
 */
#include "gvkit/GVNatives/GVInnerActive.hpp"

namespace gv {

void GVInnerActive::init(const Value& networkParams, AdCallback, AdCallback) {
    if (!plugin_) return;
    const auto params = parameters(networkParams);
    const Value appId = params->get("appID");
    if (tablet_) {
        sizeName_ = params->stringOr("tabletBannerSize", "smallBanner");
        const bool small = sizeName_ == "smallBanner";
        // "smallBanner" gives 468 by 60 and any other name 728 by 90. The name is sent to the
        // plugin on tablets only.
        setTabletBannerSize(small ? 468 : 728, small ? 60 : 90);
        plugin_->init({appId, sizeName_});
    } else {
        plugin_->init({appId});
    }
    initialised_ = true;
    registerLoaded(Reports::ByKind);
    plugin_->setAutorefresh(params->boolean("autorefresh").value_or(false));
}

void GVInnerActive::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                               BannerResult result) {
    // The anchor is applied first, in the caller's units, and the result is then converted for the
    // plugin.
    const auto point = nativePoint(anchored(x, y, anchor));
    requestBanner(std::move(result), {point.x, point.y}, false);
}

}  // namespace gv
