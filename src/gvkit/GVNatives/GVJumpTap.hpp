#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNJumpTap` (`networkParams`: `appId`, the
// phone's and the tablet's `...BannerId` and `...InterstitialId`, `bannerSize`, `autorefresh`),
// started with the network's publisher alias, a setting.
class GVJumpTap : public NativeBannerAndInterstitialBridge {
public:
    static constexpr platform::SettingDefinition kPublisherAlias{"adJumpTapPublisherAlias",
                                                                 "placeholder-alias", true};

    GVJumpTap() : NativeBannerAndInterstitialBridge("GVNJumpTap", "jumptap") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
