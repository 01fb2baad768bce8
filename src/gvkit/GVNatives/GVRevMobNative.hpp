#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNRevMob` (`networkParams`: `applicationId`,
// `tabletBannerSize`). Without the plugin it does nothing at all.
class GVRevMobNative : public NativeBannerAndInterstitialBridge {
public:
    GVRevMobNative() : NativeBannerAndInterstitialBridge("GVNRevMob", "revmob_native", false) {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
