#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNMoPub` (`networkParams`: the phone's and the
// tablet's `...BannerId` and `...InterstitialId`, `autorefresh`). The plugin is started only with
// an interstitial id; it takes the banner id with each banner.
class GVMoPub : public NativeAdBridge {
public:
    GVMoPub() : NativeAdBridge("GVNMoPub", "mopub") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
    void hideBanner() override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;
};

}  // namespace gv
