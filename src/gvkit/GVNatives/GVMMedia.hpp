#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNMMedia` (`networkParams`: `bannerId`,
// `interstitialId`, `tabletBannerSize`, `autorefresh`). It initialises the plugin once; later
// calls only register the click and close callbacks they bring.
class GVMMedia : public NativeBannerAndInterstitialBridge {
public:
    GVMMedia() : NativeBannerAndInterstitialBridge("GVNMMedia", "mmedia") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
