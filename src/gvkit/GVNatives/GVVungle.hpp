#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Interstitials and rewarded ads of the native plugin `GVNVungle` (`networkParams`: `appId`); the
// screen's name is the location. A rewarded ad's outcome reaches the finished callback as the
// plugin gives it.
class GVVungle : public NativeAdBridge {
public:
    GVVungle() : NativeAdBridge("GVNVungle", "vungle") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;
    void showIncentivizedInterstitial(OfferFinished finished, bool closeButton) override;
    bool hasOfferAvailable() override;

private:
    OfferFinished finished_;
};

}  // namespace gv
