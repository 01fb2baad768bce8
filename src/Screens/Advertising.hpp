#pragma once

#include <string>

// The five operations of the ad facade that the scenes use. The facade is the global `GVAds` (the
// library's, or a table of operations standing in for it); while it is not published (or lacks an
// operation) a call does nothing, so the scenes run unchanged without advertising.
namespace zorvane::advertising {

// Where banners are placed from then on (their top-left corner).
void setBannerPosition(double x, double y);
// Shows the banner unless the no-ads credit is held.
void showBannerIfNoCredits();
void hideBanner();
// Shows the screen's interstitial unless the no-ads credit is held.
void showInterstitialIfNoCredits(const std::string& screenName);
// Drops an interstitial still being fetched.
void ignorePendingInterstitial();

}  // namespace zorvane::advertising
