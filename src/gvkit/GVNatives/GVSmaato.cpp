/*
 * Starts the plugin with the publisher setting and the device's banner id. The interstitial id is
 * not sent along; it is kept so that the base class can tell whether an interstitial request may
 * go ahead. Banner requests carry only the point and the phone flag.
 */
#include "gvkit/GVNatives/GVSmaato.hpp"

#include "platform/runtime/Runtime.hpp"

namespace gv {

void GVSmaato::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    registerClickAndClose(onClick, onClose);
    if (initialised_) return;
    const auto params = parameters(networkParams);
    checkDeviceIds(params, "GVSmaato");
    initialised_ = true;
    const bool autorefresh = params->boolean("autorefresh").value_or(false);
    // Done before the plugin test, so the size getters give the tablet's size even without a
    // plugin.
    if (tablet_) setTabletBannerSize(728, 90);
    if (!plugin_) return;
    bannerId_ = deviceId(params, "BannerId");
    interstitialId_ = deviceId(params, "InterstitialId");
    const std::string publisher =
        platform::Runtime::current().service<platform::ServiceSettings>().value(kPublisherId);
    plugin_->init({publisher, bannerId_});
    registerFakeSuspend();
    plugin_->setAutorefresh(autorefresh);
    registerLoaded(Reports::ByKind);
}

void GVSmaato::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                          BannerResult result) {
    const auto point = nativePoint(anchored(x, y, anchor));
    requestBanner(std::move(result), {point.x, point.y, !tablet_});
}

}  // namespace gv
