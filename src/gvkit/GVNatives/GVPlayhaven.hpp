#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVNatives/NativeAdBridge.hpp"

namespace gv {

// Interstitials of the native plugin `GVNPlayhaven` (`networkParams`: `appToken`, `appSecret`),
// initialised again at every registration; the screen's name in lower case is the location.
class GVPlayhaven : public NativeAdBridge {
public:
    GVPlayhaven() : NativeAdBridge("GVNPlayhaven", "playhaven") {}

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;
};

}  // namespace gv
