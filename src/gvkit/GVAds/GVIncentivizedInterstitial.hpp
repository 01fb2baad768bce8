#pragma once

#include <memory>
#include <span>

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "gvkit/GVAds/AdNetworks.hpp"
#include "platform/core/Module.hpp"

namespace gv {

// Rewarded offers (incentivized interstitials): shows one from a ready network drawn by weight
// and tells whether any network has one ready. Loaded by the ad facade.
class GVIncentivizedInterstitial : public Module {
public:
    static std::span<const AdNetworkRow> networkTable();
    // A further network name that entries of the document may use.
    void addNetworkType(const std::string& name, const std::string& modulePath) {
        types_.add(name, modulePath);
    }

    void addNetwork(const AdNetworkEntry& entry);
    // The finished callback hears the network's outcome when the ad closes.
    void showIncentivizedInterstitial(AdNetworkModule::OfferFinished finished, bool closeButton);
    // Whether any registered network has an offer ready, whatever its weight.
    bool hasOfferAvailable() const;
    // The document's settings for rewarded offers have no effect yet.
    void setConfiguration(const Value& configuration);

    const RegisteredNetworks& networks() const { return networks_; }

private:
    AdNetworkTable types_{networkTable()};
    RegisteredNetworks networks_;
};

}  // namespace gv
