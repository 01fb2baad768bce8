#pragma once

#include <memory>
#include <span>

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "gvkit/GVAds/AdNetworks.hpp"
#include "platform/core/Module.hpp"

namespace gv {

// More-games walls of the ad networks: shows the wall of a network drawn by weight. Loaded by
// the ad facade.
class GVAdsMoreGames : public Module {
public:
    static std::span<const AdNetworkRow> networkTable();
    // A further network name that entries of the document may use.
    void addNetworkType(const std::string& name, const std::string& modulePath) {
        types_.add(name, modulePath);
    }

    void addNetwork(const AdNetworkEntry& entry);
    // Nothing when no registered network has a weight above 0.
    void showMoreGames();
    bool hasMoreGamesNetwork() const;

    const RegisteredNetworks& networks() const { return networks_; }

private:
    std::vector<WeightedNetwork> candidates() const;

    AdNetworkTable types_{networkTable()};
    RegisteredNetworks networks_;
};

}  // namespace gv
