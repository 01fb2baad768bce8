#include "gvkit/GVNatives/GVSmaato.hpp"

#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

void GVSmaato::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    registerClickAndClose(onClick, onClose);
    if (initialised_) return;
    const auto params = parameters(networkParams);
    checkMessage(given(params, {"phoneBannerId", "phoneInterstitialId", "tabletBannerId",
                                "tabletInterstitialId"})
                     .truthy(),
                 "GVAds :: Error :: GVSmaato requires at least one bannerId or one interstitialId");
    initialised_ = true;
    const bool autorefresh = params->boolean("autorefresh").value_or(false);
    if (tablet_) setTabletBannerSize(728, 90);
    if (!plugin_) return;
    bannerId_ = params->get(tablet_ ? "tabletBannerId" : "phoneBannerId");
    interstitialId_ = params->get(tablet_ ? "tabletInterstitialId" : "phoneInterstitialId");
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
