#pragma once

#include <memory>
#include <string>

#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"
#include "platform/runtime/TimerService.hpp"
#include "platform/services/AdPlugin.hpp"
#include "platform/services/StandInAdPanels.hpp"

namespace platform {

class Runtime;

// The desktop's stand-in for a native ad plugin, so that the ad stack can be seen at work: it
// answers every request after a delay, with an ad at a chance (the settings of AdStandIns), and
// draws its ads in the stage's native layer, labelled with its network's name (never an id).
// A banner is a panel at the point and size asked for; interstitials, more-games walls and
// rewarded ads cover the screen, with a close button, and raise the plugin's synthetic suspend.
// A rewarded ad counts down; closed after the countdown its outcome is {completed = true}, closed
// early {completed = false}.
class StandInAdPlugin final : public AdPlugin {
public:
    static constexpr int kRewardSeconds = 5;

    StandInAdPlugin(Runtime& runtime, std::string network, double delayMs, double fill);

    void init(const gv::Args&) override { initialised_ = true; }
    void registerAdsLoadedCallback(Loaded callback) override { loaded_ = std::move(callback); }
    void registerDidClickCallback(Callback callback) override { click_ = std::move(callback); }
    void registerDidCloseCallback(Callback callback) override { close_ = std::move(callback); }
    void registerFakeSuspend(Callback callback) override { fakeSuspend_ = std::move(callback); }
    void registerIncentivizedClosedCallback(OfferClosed callback) override {
        offerClosed_ = std::move(callback);
    }
    void setAutorefresh(bool) override {}

    // Arguments: the native x and y, then, where the plugin takes them, a phone flag and a size
    // name.
    void showBanner(const gv::Args& arguments) override;
    void hideBanner() override;
    void showInterstitial(const std::optional<std::string>& location) override;
    void cacheInterstitial(const std::optional<std::string>& location) override;
    void interstitialEnabled(bool enabled) override { enabled_ = enabled; }
    void showMoreGames() override;
    void showIncentivizedInterstitial(bool closeButton) override;
    bool hasOfferAvailable() override;

    const std::string& network() const { return network_; }
    // The banner panel on screen, or null.
    GroupPtr banner() const;
    // The full-screen ad on screen, or null.
    std::shared_ptr<standin::FullScreenPanel> fullScreen() const;
    // Where a banner asked for with these arguments lies, in content units.
    Bounds bannerFrame(const gv::Args& arguments) const;

private:
    TimerPtr later(double ms, std::function<void(StandInAdPlugin&)> action);
    bool filled();
    void cover(standin::FullScreenPanel::Kind kind, standin::FullScreenPanel::Handlers handlers,
               bool closeButton = true);
    void countDown(int secondsLeft);
    void closeOffer();

    Runtime& runtime_;
    std::string network_;
    double delayMs_;
    double fill_;
    bool initialised_ = false;
    bool enabled_ = true;
    bool cached_ = false;
    bool bannerWanted_ = false;
    bool offerCompleted_ = false;
    Loaded loaded_;
    Callback click_;
    Callback close_;
    Callback fakeSuspend_;
    OfferClosed offerClosed_;
    TimerPtr bannerAnswer_;
    TimerPtr countdown_;
    GroupPtr banner_;
    std::shared_ptr<standin::FullScreenPanel> fullScreen_;
};

}  // namespace platform
