#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Banners of the native plugin `GVNInneractive` (`networkParams`: `appID`, `tabletBannerSize`,
// `autorefresh`), initialised again at every registration.
class GVInnerActive : public NativeBannerBridge {
public:
    GVInnerActive() : NativeBannerBridge("GVNInneractive", "inneractive_native") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
