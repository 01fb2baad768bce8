#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNFlurryAds` (`networkParams`: `bannerId`,
// `interstitialId`, `bannerPosition`, `testMode`, `autorefresh`). The plugin places banners by a
// position name and a height alone. No manager's table names it.
class GVFlurryAds : public NativeBannerAndInterstitialBridge {
public:
    GVFlurryAds() : NativeBannerAndInterstitialBridge("GVNFlurryAds", "flurryads") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;

private:
    std::string position_ = "TopBanner";
};

}  // namespace gv
