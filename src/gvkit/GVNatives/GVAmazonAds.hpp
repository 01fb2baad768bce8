#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners of the native plugin `GVNAmazonAds` (`networkParams`: `appId`, `tabletBannerSize`),
// which takes the anchored banner position in content units.
class GVAmazonAds : public NativeBannerBridge {
public:
    GVAmazonAds() : NativeBannerBridge("GVNAmazonAds", "amazon") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
