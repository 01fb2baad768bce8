#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "gvkit/GVAds/AdNetworks.hpp"
#include "platform/core/Module.hpp"

namespace gv {

class GVTimer;

// Per-screen interstitials: a screen's record says how likely an interstitial is, which networks
// may serve it and whether the screen is exempt from the cut-off (the least time between two
// interstitials across all screens). A network is drawn by weight; one that fails is replaced by
// the untried network of smallest backfill priority. Clicks and closes are announced as the
// engine-wide events "clickedInterstitial" and "closedInterstitial". Published as the global
// `GVInterstitial`.
class GVInterstitial : public Module {
public:
    static constexpr const char* kClickedEvent = "clickedInterstitial";
    static constexpr const char* kClosedEvent = "closedInterstitial";
    static constexpr const char* kDefaultScreen = "defaultScreen";
    static constexpr double kDefaultProbability = 0.3;

    struct ScreenRecord {
        double probability = 1;
        Value enabled;  // kept, used by nothing
        std::vector<std::string> networks;
        double cutOffTimer = -1;  // seconds; -1 none
    };

    static std::span<const AdNetworkRow> networkTable();
    // A further network name that entries of the document may use.
    void addNetworkType(const std::string& name, const std::string& modulePath) {
        types_.add(name, modulePath);
    }
    // Every interstitial network but "html_interstitial", in the order screens list them.
    static const std::vector<std::string>& defaultNetworks();

    // Makes the manager and publishes it with the two event names.
    static std::shared_ptr<GVInterstitial> load();
    explicit GVInterstitial(std::shared_ptr<GVTimer> timers);

    void addNetwork(const AdNetworkEntry& entry);
    void addScreensInfo(const std::vector<std::pair<std::string, AdScreenEntry>>& screens);
    // Reaches only the screen records built afterwards.
    void setConfiguration(const InterstitialConfiguration& configuration);
    // A screen's interstitial (the default screen's without a name); backfill forces a network.
    void showInterstitial(const std::optional<std::string>& screen = std::nullopt,
                          const std::optional<std::string>& forcedNetwork = std::nullopt);
    void interstitialEnabled(bool enabled);

    // What the manager holds, for the facade and for tests.
    const RegisteredNetworks& networks() const { return networks_; }
    const ScreenRecord& screenRecord(const std::string& screen) const;
    // Seconds on the platform's clock; minus infinity before the first.
    double lastInterstitialTime() const { return lastInterstitial_; }
    const std::vector<std::string>& triedNetworks() const { return tried_; }
    bool isPending(const std::string& network) const;

private:
    void onResult(const std::string& network, const std::string& screen, bool success);
    void backfill(const std::string& screen, const std::string& failed);

    std::shared_ptr<GVTimer> timers_;
    AdNetworkTable types_{networkTable()};
    RegisteredNetworks networks_;
    std::map<std::string, ScreenRecord> screens_;
    double configuredCutOff_ = -1;
    double lastInterstitial_;
    std::vector<std::string> tried_;
    std::map<std::string, bool> pending_;
};

}  // namespace gv
