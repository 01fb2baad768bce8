#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace gv {

// Banners and interstitials of the native plugin `GVNSmaato` (`networkParams`: the phone's and
// the tablet's `...BannerId` and `...InterstitialId`, `autorefresh`), started with the network's
// publisher id, a setting.
class GVSmaato : public NativeBannerAndInterstitialBridge {
public:
    static constexpr platform::SettingDefinition kPublisherId{"adSmaatoPublisherId", "0000000000",
                                                              true};

    GVSmaato() : NativeBannerAndInterstitialBridge("GVNSmaato", "smaato") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
};

}  // namespace gv
