/*
 * Gives each ad operation an empty default, so a network module overrides just what its network
 * supports. Result callbacks handed to these defaults are dropped uncalled, and the false from
 * hasOfferAvailable keeps such a network out of the rewarded draw.
 */
#include "gvkit/GVAds/AdNetworkModule.hpp"

namespace gv {

void AdNetworkModule::init(const Value&, AdCallback, AdCallback) {}
void AdNetworkModule::showBanner(double, double, std::optional<BannerAnchor>, BannerResult) {}
void AdNetworkModule::hideBanner() {}
void AdNetworkModule::requestAd() {}
void AdNetworkModule::hideAd() {}
void AdNetworkModule::showInterstitial(const std::string&, InterstitialResult) {}
void AdNetworkModule::interstitialEnabled(bool) {}
void AdNetworkModule::cacheScreen(const std::string&) {}
void AdNetworkModule::showMoreGames() {}
void AdNetworkModule::showIncentivizedInterstitial(OfferFinished, bool) {}
bool AdNetworkModule::hasOfferAvailable() {
    return false;
}

}  // namespace gv
