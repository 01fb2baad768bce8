#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNRevMob` (`networkParams`: `applicationId`,
// `tabletBannerSize`). Without the plugin it does nothing at all.
class GVRevMobNative : public NativeAdBridge {
public:
    GVRevMobNative() : NativeAdBridge("GVNRevMob", "revmob_native") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
    void hideBanner() override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;
};

}  // namespace gv
