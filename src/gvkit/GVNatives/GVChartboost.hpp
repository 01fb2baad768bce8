#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Interstitials and the more-games wall of the native plugin `GVNChartboost` (`networkParams`:
// `appId`, `appSignature`), initialised again at every registration; the screen's name is the
// plugin's location.
class GVChartboost : public NativeAdBridge {
public:
    GVChartboost() : NativeAdBridge("GVNChartboost", "chartboost") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;
    void showMoreGames() override;
};

}  // namespace gv
