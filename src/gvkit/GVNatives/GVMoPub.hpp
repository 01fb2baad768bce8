#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNMoPub` (`networkParams`: the phone's and the
// tablet's `...BannerId` and `...InterstitialId`, `autorefresh`). The plugin is started only with
// an interstitial id; it takes the banner id with each banner.
class GVMoPub : public NativeBannerAndInterstitialBridge {
public:
    GVMoPub() : NativeBannerAndInterstitialBridge("GVNMoPub", "mopub") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
