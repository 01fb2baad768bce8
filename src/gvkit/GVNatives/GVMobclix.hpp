#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners of the native plugin `GVNMobclix` (`networkParams`: `applicationId`, `ipadBannerSize`,
// `tabletBannerSize`, `autorefresh`), initialised again at every registration.
class GVMobclix : public NativeBannerBridge {
public:
    GVMobclix() : NativeBannerBridge("GVNMobclix", "mobclix") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
