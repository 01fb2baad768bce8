#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "gvkit/GVAds/AdNetworkModule.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace platform {
struct HttpResponse;
}

namespace gv {

class GVAdsMoreGames;
class GVBanner;
class GVCredits;
class GVIncentivizedInterstitial;
class GVInterstitial;

// The one entry point of the advertising stack. When it loads it fetches the store build's ad
// configuration document and hands its parts to the banner rotation, the per-screen
// interstitials, the more-games walls and the rewarded offers; which networks exist and how each
// is chosen is decided by the document. While the player holds the no-ads credit no banner or
// interstitial network is registered and the `IfNoCredits` operations do nothing. Published as
// `GVAds`.
class GVAds : public Module {
public:
    static constexpr const char* kIncentivizedInterstitialType =
        "kGVAdsIncentivizedInterstitialType";

    // Where the banner position lies on the banner.
    static constexpr BannerAnchor topLeft{0, 0};
    static constexpr BannerAnchor topCenter{0.5, 0};
    static constexpr BannerAnchor topRight{1, 0};
    static constexpr BannerAnchor centerLeft{0, 0.5};
    static constexpr BannerAnchor center{0.5, 0.5};
    static constexpr BannerAnchor centerRight{1, 0.5};
    static constexpr BannerAnchor bottomLeft{0, 1};
    static constexpr BannerAnchor bottomCenter{0.5, 1};
    static constexpr BannerAnchor bottomRight{1, 1};

    // Publishes the facade and its globals, loads the managers and the credits, then runs init.
    static std::shared_ptr<GVAds> load();
    GVAds(std::shared_ptr<GVBanner> banner, std::shared_ptr<GVInterstitial> interstitial,
          std::shared_ptr<GVAdsMoreGames> moreGames,
          std::shared_ptr<GVIncentivizedInterstitial> rewarded, std::shared_ptr<GVCredits> credits);

    // Requests the document; its answer registers the networks (again, at a further call).
    void init();

    void showBanner();
    void showBannerIfNoCredits();
    void hideBanner();
    // A shown banner is hidden and shown again, with a fresh choice of network, at the new place.
    void setBannerPosition(double x, double y);
    // Applies from the next banner shown.
    void setBannerAnchorPoint(std::optional<BannerAnchor> anchor);
    // Hides the banner, enables the interstitial networks and asks for the screen's interstitial.
    void showInterstitial(const std::string& screen);
    void showInterstitialIfNoCredits(const std::string& screen);
    // Disables the interstitial networks, so that one still loading is not shown.
    void ignorePendingInterstitial();

    // Whether `configGVAds` names a no-ads credit that the player holds above 0.
    bool hasNoAdsCredits() const;
    bool hasMoreGamesNetwork() const;
    void showMoreGames();
    std::vector<std::string> getIncentivizedOfferTypesAvaible() const;
    bool hasIncentivizedOfferAvailable() const;
    // A rewarded offer of the type; the callback (a function) hears the outcome. The close button
    // shows without options, else as the options' `showCloseButton` says.
    void showIncentivizedOffer(const Value& callback, const Value& offerType,
                               const TablePtr& options = nullptr);

    // A full-screen web ad in options.frame {x, y, width, height}, measured from the visible
    // area's top left: the page of the "html_interstitial" network, cached or fetched. hideFull
    // removes it.
    void showFullWebView(const TablePtr& options);
    void hideFull();

    // Whether the facade has asked the banner rotation to show and not yet to hide.
    bool showingBanner() const { return showingBanner_; }

    GVBanner& banner() { return *banner_; }
    GVInterstitial& interstitials() { return *interstitial_; }
    GVAdsMoreGames& moreGames() { return *moreGames_; }
    GVIncentivizedInterstitial& rewarded() { return *rewarded_; }

    // The document's address for the store build, when `configGVAds` gives one.
    static std::optional<std::string> adInfoAddress();
    // Hands a document's records to the managers, in their order.
    void apply(const AdInfoDocument& document);

private:
    void answered(const platform::HttpResponse& response);
    void registerEntry(const AdNetworkEntry& entry);

    std::shared_ptr<GVBanner> banner_;
    std::shared_ptr<GVInterstitial> interstitial_;
    std::shared_ptr<GVAdsMoreGames> moreGames_;
    std::shared_ptr<GVIncentivizedInterstitial> rewarded_;
    std::shared_ptr<GVCredits> credits_;
    bool showingBanner_ = false;
};

}  // namespace gv
