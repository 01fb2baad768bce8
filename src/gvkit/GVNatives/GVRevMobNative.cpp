/*
 * Starts the plugin at the first init and sends banner points straight to it, without the id test
 * of requestBanner.
 */
#include "gvkit/GVNatives/GVRevMobNative.hpp"

namespace gv {

void GVRevMobNative::init(const Value& networkParams, AdCallback, AdCallback) {
    if (!plugin_) return;
    const auto params = parameters(networkParams);
    if (!initialised_) {
        initialised_ = true;
        sizeName_ = params->stringOr("tabletBannerSize", "smallBanner");
        // Other names keep the default 320 x 50, even on a tablet.
        if (tablet_ && sizeName_ == "largeBanner") setTabletBannerSize(768, 90);
        plugin_->init({params->get("applicationId"), sizeName_});
    }
    // Stands outside the guard, so each init registers the loaded callback again.
    registerLoaded(Reports::ByKind);
}

void GVRevMobNative::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                                BannerResult result) {
    if (!plugin_) return;
    // Replaced at every request, also by none.
    bannerResult_ = std::move(result);
    const auto point = nativePoint(anchored(x, y, anchor));
    plugin_->showBanner({point.x, point.y});
}

}  // namespace gv
