/*
 * Plays the part of an ad network with timers and a random draw. Requests for ads go through
 * later, which runs their work after the set delay if the plugin still exists; that work draws and
 * reports through the registered callbacks. Full-screen ads share cover, which keeps one panel in
 * fullScreen_ and raises the suspend callback. Banners have their own state: a pending answer, a
 * panel and a wanted flag. A rewarded ad adds a chain of one-second timers that sets
 * offerCompleted_, which closeOffer reports. The plugin must be owned by a shared_ptr, because
 * later calls shared_from_this.
 */
#include "platform/services/StandInAdPlugin.hpp"

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

constexpr double kPhoneWidth = 320;
constexpr double kPhoneHeight = 50;

// Content units per native unit: the bridges hand Android devices and iPads native points in
// device pixels (halved again on an iPad of very fine pixels), every other device content units.
double nativeUnit(Runtime& runtime) {
    const auto& profile = runtime.service<DeviceInfo>().profile();
    const bool iPad = profile.model == "iPad" || profile.model == "iPad Simulator";
    if (profile.platformName != "Android" && !iPad) return 1;
    // A pixel scale of 2 gives 0.5 content units per device pixel. On an iPad with a scale of 4
    // the 0.25 falls below 0.3 and is doubled to 0.5.
    const double contentScale = 1 / runtime.service<Stage>().metrics().pixelScale;
    return iPad && contentScale < 0.3 ? 2 * contentScale : contentScale;
}

}  // namespace

StandInAdPlugin::StandInAdPlugin(Runtime& runtime, std::string network, double delayMs, double fill)
    : runtime_(runtime), network_(std::move(network)), delayMs_(delayMs), fill_(fill) {}

// The timer holds the plugin weakly: a pending request neither keeps it alive nor touches it once
// it is gone. The returned timer matters only to callers that may cancel it.
TimerPtr StandInAdPlugin::later(double ms, std::function<void(StandInAdPlugin&)> action) {
    const std::weak_ptr<StandInAdPlugin> weak =
        std::static_pointer_cast<StandInAdPlugin>(shared_from_this());
    const auto listener = gv::makeProcedure([weak, action = std::move(action)](const gv::Args&) {
        if (auto self = weak.lock()) action(*self);
    });
    return runtime_.timers().performWithDelay(ms, gv::Value(listener));
}

bool StandInAdPlugin::filled() {
    // With draws from 0 up to 1, a fill of 0.25 succeeds about one time in four, and a fill of 0
    // does not succeed.
    return runtime_.random().real() < fill_;
}

GroupPtr StandInAdPlugin::banner() const {
    return banner_ && !banner_->isRemoved() ? banner_ : nullptr;
}

std::shared_ptr<standin::FullScreenPanel> StandInAdPlugin::fullScreen() const {
    return fullScreen_ && fullScreen_->isOpen() ? fullScreen_ : nullptr;
}

// Banners -----------------------------------------------------------------------------------

Bounds StandInAdPlugin::bannerFrame(const gv::Args& arguments) const {
    const double unit = nativeUnit(runtime_);
    const auto& metrics = runtime_.service<Stage>().metrics();
    // A missing or non-numeric coordinate counts as 0, the corner of the visible area.
    const double left = metrics.screenOriginX + gv::arg(arguments, 0).toNumber().value_or(0) * unit;
    const double top = metrics.screenOriginY + gv::arg(arguments, 1).toNumber().value_or(0) * unit;
    // A phone's banner unless the arguments say it is for a tablet: then a leaderboard, or the
    // smaller banner when the size name asks for it, in device pixels.
    bool phone = true;
    std::string sizeName;
    // The flag and the name are told apart by type, so either may be absent or come first; of
    // several, the last one wins. The name has an effect only when the flag is false.
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (const auto flag = arguments[i].toBoolean()) phone = *flag;
        if (const auto name = arguments[i].toString()) sizeName = *name;
    }
    double width = kPhoneWidth;
    double height = kPhoneHeight;
    if (!phone) {
        // At a pixel scale of 2 the leaderboard measures 364 by 45 content units and the smaller
        // banner 234 by 30.
        const double contentScale = 1 / metrics.pixelScale;
        width = (sizeName == "smallBanner" ? 468 : 728) * contentScale;
        height = (sizeName == "smallBanner" ? 60 : 90) * contentScale;
    }
    return Bounds::of(left, top, left + width, top + height);
}

void StandInAdPlugin::showBanner(const gv::Args& arguments) {
    // A new request replaces one still waiting, so a single answer comes, for the newest frame.
    // The frame is worked out now and copied into the timer's action.
    if (bannerAnswer_) runtime_.timers().cancel(bannerAnswer_);
    if (banner_) banner_->removeSelf();
    banner_.reset();
    bannerWanted_ = true;
    const Bounds frame = bannerFrame(arguments);
    bannerAnswer_ = later(delayMs_, [frame](StandInAdPlugin& self) {
        self.bannerAnswer_.reset();
        const bool filled = self.filled();
        // Hidden meanwhile: the answer still comes, but nothing shows.
        if (filled && self.bannerWanted_) {
            self.banner_ = standin::drawBanner(self.runtime_, frame, self.network_);
        }
        // Reported after the drawing, so that a listener asking for banner() already finds the
        // panel.
        if (self.loaded_) self.loaded_(filled, "banner");
    });
}

void StandInAdPlugin::hideBanner() {
    // The pending timer is left running; clearing the flag is what keeps its answer from drawing a
    // panel.
    bannerWanted_ = false;
    if (banner_) banner_->removeSelf();
    banner_.reset();
}

// Full-screen ads ---------------------------------------------------------------------------

void StandInAdPlugin::cover(standin::FullScreenPanel::Kind kind,
                            standin::FullScreenPanel::Handlers handlers, bool closeButton) {
    // An ad already on screen goes without its close handler being run, since remove makes no
    // callback.
    if (fullScreen_) fullScreen_->remove();
    fullScreen_ =
        standin::FullScreenPanel::open(runtime_, kind, network_, std::move(handlers), closeButton);
    // Covered, the application behaves as on a suspend: it saves and pauses.
    if (fakeSuspend_) fakeSuspend_();
}

void StandInAdPlugin::showInterstitial(const std::optional<std::string>&) {
    later(delayMs_, [](StandInAdPlugin& self) {
        // A cached ad is used up here and spares the draw; without one the chance is drawn now.
        const bool filled = std::exchange(self.cached_, false) || self.filled();
        if (self.loaded_) self.loaded_(filled, "interstitial");
        // The enabled flag is read when the answer comes, not at the request, and after the
        // report: a disabled plugin still says that an ad was loaded.
        if (!filled || !self.enabled_) return;
        // The plugin owns the panel and the panel owns these handlers, so a strong pointer in them
        // would close a cycle.
        const std::weak_ptr<StandInAdPlugin> weak =
            std::static_pointer_cast<StandInAdPlugin>(self.shared_from_this());
        self.cover(standin::FullScreenPanel::Kind::Interstitial,
                   {[weak] {
                        if (auto plugin = weak.lock(); plugin && plugin->click_) plugin->click_();
                    },
                    [weak] {
                        if (auto plugin = weak.lock(); plugin && plugin->close_) plugin->close_();
                    }});
    });
}

void StandInAdPlugin::cacheInterstitial(const std::optional<std::string>&) {
    // Only the newest draw counts, and no callback tells of it. A failed draw does not rule out an
    // ad, because showInterstitial then draws again: at a fill of 0.5 the two together give 0.75.
    later(delayMs_, [](StandInAdPlugin& self) { self.cached_ = self.filled(); });
}

// No chance is drawn and nothing is reported as loaded: the wall always comes. Its close handler
// is empty, so closing it just removes the panel.
void StandInAdPlugin::showMoreGames() {
    later(delayMs_, [](StandInAdPlugin& self) {
        const std::weak_ptr<StandInAdPlugin> weak =
            std::static_pointer_cast<StandInAdPlugin>(self.shared_from_this());
        self.cover(standin::FullScreenPanel::Kind::MoreGames, {[weak] {
                                                                   if (auto plugin = weak.lock();
                                                                       plugin && plugin->click_)
                                                                       plugin->click_();
                                                               },
                                                               {}});
        self.fullScreen_->setCaption("Tap to see the games");
    });
}

// Rewarded ads ------------------------------------------------------------------------------

bool StandInAdPlugin::hasOfferAvailable() {
    // Any fill above 0 counts as an offer, as showing a rewarded ad draws no chance. An ad on
    // screen blocks a further offer until it is gone.
    return initialised_ && fill_ > 0 && !fullScreen();
}

void StandInAdPlugin::showIncentivizedInterstitial(bool closeButton) {
    later(delayMs_, [closeButton](StandInAdPlugin& self) {
        const std::weak_ptr<StandInAdPlugin> weak =
            std::static_pointer_cast<StandInAdPlugin>(self.shared_from_this());
        // Cleared before the panel opens, so that a reward from an earlier ad cannot be reported
        // for this one. The empty click handler makes finish ignore taps on the card.
        self.offerCompleted_ = false;
        self.cover(standin::FullScreenPanel::Kind::Rewarded,
                   {{},
                    [weak] {
                        if (auto plugin = weak.lock()) plugin->closeOffer();
                    }},
                   closeButton);
        self.countDown(kRewardSeconds);
    });
}

// Starting from 5, the caption counts 5, 4, 3, 2, 1 at one-second steps, and the call with 0 marks
// the reward as earned and reveals the close button. If no panel is open the chain ends, as no
// further timer is set.
void StandInAdPlugin::countDown(int secondsLeft) {
    if (!fullScreen()) return;
    if (secondsLeft <= 0) {
        offerCompleted_ = true;
        fullScreen_->setCaption("Reward earned");
        fullScreen_->showCloseButton();
        return;
    }
    fullScreen_->setCaption("Reward in " + std::to_string(secondsLeft) + " s");
    countdown_ =
        later(1000, [secondsLeft](StandInAdPlugin& self) { self.countDown(secondsLeft - 1); });
}

void StandInAdPlugin::closeOffer() {
    // An early close leaves a step pending, which is cancelled here. Closing while the caption
    // still shows 2 s reports false, since only the step at 0 sets offerCompleted_.
    if (countdown_) runtime_.timers().cancel(countdown_);
    countdown_.reset();
    const auto outcome = gv::Table::of({{"completed", offerCompleted_}});
    if (offerClosed_) offerClosed_(gv::Value(outcome));
}

}  // namespace platform
