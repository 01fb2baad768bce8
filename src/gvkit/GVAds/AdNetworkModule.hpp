#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Where the banner position lies on a banner, as fractions of its width and height (0 the left or
// top edge, 1 the right or bottom edge).
struct BannerAnchor {
    double dx = 0;
    double dy = 0;
};

// The weights and flags the ad managers write onto a network's module when they register it.
struct AdNetworkFields {
    // The banner rotation's.
    double bannerWeight = 0;
    double bannerBackfillPriority = 1;
    bool isQuorvex = false;  // a script adapter
    // The interstitial manager's.
    double interstitialWeight = 0;
    double interstitialBackfillPriority = 1;
    // The interstitial, more-games and rewarded managers' (the last one to register writes it).
    bool cache = false;
    // The more-games manager's.
    double moreGamesWeight = 1;
    // The rewarded manager's.
    double incentivizedInterWeight = 0;
};

// What an ad network module offers the ad managers: the banner rotation, the interstitial,
// rewarded-offer and more-games managers. A module path loads once, so the managers that register
// one network share its module, and each writes its own fields. Every operation does nothing
// until a module offers it.
class AdNetworkModule : public Module {
public:
    // A banner's outcome, with the name of the network reporting (none: the one asked last).
    using BannerResult = std::function<void(bool success, std::optional<std::string> network)>;
    // Whether a full-screen ad was received.
    using InterstitialResult = std::function<void(bool success)>;
    using AdCallback = std::function<void()>;
    // What the network reports when a rewarded ad closes.
    using OfferFinished = std::function<void(const Value& outcome)>;

    // Prepares the network with the entry's `networkParams` (nil when the entry has none). Every
    // manager calls it at each registration; only the interstitial manager passes the click and
    // close callbacks.
    virtual void init(const Value& networkParams, AdCallback onClick, AdCallback onClose);

    // Banners (native bridges): shows a banner whose anchor point lies at (x, y), then reports.
    virtual void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                            BannerResult result);
    virtual void hideBanner();
    // Banners (script adapters): fetches an ad and answers with the "quorvex_adResponse" event.
    virtual void requestAd();
    virtual void hideAd();

    // Full-screen ads for a screen; reports once it knows whether an ad was received.
    virtual void showInterstitial(const std::string& screen, InterstitialResult result);
    // False: an ad that arrives later is not shown.
    virtual void interstitialEnabled(bool enabled);
    // Pre-loads an ad for a screen.
    virtual void cacheScreen(const std::string& screen);

    virtual void showMoreGames();

    virtual void showIncentivizedInterstitial(OfferFinished finished, bool closeButton);
    virtual bool hasOfferAvailable();

    AdNetworkFields fields;
};

}  // namespace gv
