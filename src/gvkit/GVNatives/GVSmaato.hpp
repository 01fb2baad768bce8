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
class GVSmaato : public NativeAdBridge {
public:
    static constexpr platform::SettingDefinition kPublisherId{"adSmaatoPublisherId", "0000000000",
                                                              true};

    GVSmaato() : NativeAdBridge("GVNSmaato", "smaato") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
    void hideBanner() override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;
};

}  // namespace gv
