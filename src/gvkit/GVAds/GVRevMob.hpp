#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVAds/AdNetworkModule.hpp"
#include "platform/services/AdClientPackage.hpp"

namespace gv {

// The network "revmob" over the ad network's client package (`networkParams`: `applicationId`,
// `locationsIDs` from screen name to placement id, `testMode`): banners of 320 x 50 and
// full-screen ads, fresh or pre-loaded. A fresh ad reports success as soon as it is received,
// shown or not; a pre-loaded one only when it is displayed. Once an ad has been pre-loaded every
// interstitial shows that placement's ads.
class GVRevMob : public AdNetworkModule {
public:
    static constexpr double kBannerWidth = 320;
    static constexpr double kBannerHeight = 50;

    GVRevMob();

    // The first call starts the package; every call keeps the click and close callbacks it is
    // given and clears those it is not.
    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                    BannerResult result) override;
    void hideBanner() override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override { enabled_ = enabled; }
    // Only the first call of a run pre-loads.
    void cacheScreen(const std::string& screen) override;

    bool isEnabled() const { return enabled_; }
    bool hasPreloadedAd() const { return static_cast<bool>(preloaded_); }
    bool hasCurrentAd() const { return static_cast<bool>(current_); }

private:
    using Event = platform::AdClientPackage::Event;
    using AdPtr = std::shared_ptr<platform::AdClientPackage::FullscreenAd>;

    platform::AdClientPackage& package() const;
    std::optional<platform::AdClientPackage::Ids> placementOf(const std::string& screen) const;
    std::shared_ptr<GVRevMob> self();
    void preload(const std::optional<platform::AdClientPackage::Ids>& placement);
    void onFreshAd(const AdPtr& ad, Event event, const InterstitialResult& result);
    void onPreloadedAd(const AdPtr& ad, Event event,
                       const std::optional<platform::AdClientPackage::Ids>& placement);
    void forward(Event event) const;

    std::string platformName_;
    bool started_ = false;
    bool cacheAsked_ = false;
    bool enabled_ = false;
    AdCallback onClick_;
    AdCallback onClose_;
    InterstitialResult latestResult_;
    std::map<std::string, platform::AdClientPackage::Ids> placements_;
    std::shared_ptr<platform::AdClientPackage::Banner> banner_;
    AdPtr current_;
    // The ad being pre-loaded, and the one that arrived.
    AdPtr loading_;
    AdPtr preloaded_;
};

}  // namespace gv
