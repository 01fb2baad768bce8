/*
 * Forwards every ad call to whatever is published as the global GVAds, looked up afresh each time,
 * so the facade may appear or change while the game runs. The library's object is tried first and
 * called directly; failing that, a table under the same global is searched for a function with the
 * operation's name.
 */
#include "Screens/Advertising.hpp"

#include "gvkit/GVAds.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"

namespace zorvane::advertising {

namespace {

std::shared_ptr<gv::GVAds> facade() {
    return gv::global<gv::GVAds>("GVAds");
}

// A facade of another kind (a table of the operations) is called by name.
void callByName(const char* operation, const gv::Args& args = {}) {
    const auto table = gv::globalTable("GVAds");
    if (!table) return;
    if (const auto function = table->function(operation)) (*function)(args);
}

}  // namespace

void setBannerPosition(double x, double y) {
    // Returning here keeps the operation from being run a second time through the table.
    if (const auto ads = facade()) return ads->setBannerPosition(x, y);
    callByName("setBannerPosition", {x, y});
}

void showBannerIfNoCredits() {
    if (const auto ads = facade()) return ads->showBannerIfNoCredits();
    callByName("showBannerIfNoCredits");
}

void hideBanner() {
    if (const auto ads = facade()) return ads->hideBanner();
    callByName("hideBanner");
}

void showInterstitialIfNoCredits(const std::string& screenName) {
    if (const auto ads = facade()) return ads->showInterstitialIfNoCredits(screenName);
    callByName("showInterstitialIfNoCredits", {screenName});
}

void ignorePendingInterstitial() {
    if (const auto ads = facade()) return ads->ignorePendingInterstitial();
    callByName("ignorePendingInterstitial");
}

}  // namespace zorvane::advertising
