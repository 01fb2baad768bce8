#include "Screens/Advertising.hpp"

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"

namespace zorvane::advertising {

namespace {

void call(const char* operation, const gv::Args& args = {}) {
    const auto facade = gv::globalTable("GVAds");
    if (!facade) return;
    if (const auto function = facade->function(operation)) (*function)(args);
}

}  // namespace

void setBannerPosition(double x, double y) {
    call("setBannerPosition", {x, y});
}

void showBannerIfNoCredits() {
    call("showBannerIfNoCredits");
}

void hideBanner() {
    call("hideBanner");
}

void showInterstitialIfNoCredits(const std::string& screenName) {
    call("showInterstitialIfNoCredits", {screenName});
}

void ignorePendingInterstitial() {
    call("ignorePendingInterstitial");
}

}  // namespace zorvane::advertising
