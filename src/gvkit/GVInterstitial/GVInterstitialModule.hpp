#pragma once

#include <memory>
#include <string>

#include "gvkit/GVAds/AdNetworkModule.hpp"

namespace gv {

// The starting point of a further interstitial network: every operation does nothing. It is in
// no network table.
class GVInterstitialModule : public AdNetworkModule {
public:
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void cacheScreen(const std::string& screen) override;
    // The interstitial manager enables and disables every network it holds.
    void interstitialEnabled(bool enabled) override;
    // Called by no manager.
    void adsEnabled(bool enabled);
};

}  // namespace gv
