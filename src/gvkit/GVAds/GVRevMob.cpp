/*
 * Requests banners and full-screen ads from the client package and turns its events into result,
 * click and close callbacks. init starts the package and fills the placements that later requests
 * look up. An interstitial then takes one of two paths: an ad kept by preload is shown at once, or
 * a fresh one is requested and shown by onFreshAd when it arrives. onPreloadedAd keeps the first
 * path supplied by loading the same placement again after a click or close.
 */
#include "gvkit/GVAds/GVRevMob.hpp"

#include "gvkit/GVDevices.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// An id of the document as the package takes it.
std::string idText(const Value& id) {
    // Numbers go through formatNumber; an id that converts to neither a number nor text becomes an
    // empty string.
    if (const auto number = id.toNumber()) return formatNumber(*number);
    return id.toString().value_or("");
}

}  // namespace

// The name is settled once because it is the key of each id map handed to the package.
GVRevMob::GVRevMob() : platformName_(GVDevices::has("android") ? "Android" : "iPhone OS") {}

platform::AdClientPackage& GVRevMob::package() const {
    return platform::Runtime::current().service<platform::AdClientPackage>();
}

std::shared_ptr<GVRevMob> GVRevMob::self() {
    // shared_from_this needs an object already owned by a shared_ptr, so full-screen ads cannot be
    // requested from the constructor.
    return std::static_pointer_cast<GVRevMob>(shared_from_this());
}

void GVRevMob::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    const auto params = networkParams.toTable();
    // On later calls networkParams is ignored, placements and test mode included; just the two
    // callbacks below change.
    if (!started_) {
        started_ = true;
        package().start({{platformName_, idText(params ? params->get("applicationId") : Value())}});
        if (const auto locations = params ? params->table("locationsIDs") : nullptr) {
            for (const auto& [screen, id] : locations->entries()) {
                if (const auto name = screen.toString()) {
                    placements_[*name] = {{platformName_, idText(id)}};
                }
            }
        }
        if (params && params->get("testMode") == Value(true)) package().enableTestingWithAds();
    }
    // The banner manager passes none and the interstitial manager, after it, both.
    onClick_ = std::move(onClick);
    onClose_ = std::move(onClose);
}

std::optional<platform::AdClientPackage::Ids> GVRevMob::placementOf(
    const std::string& screen) const {
    const auto it = placements_.find(screen);
    // An unknown screen is no error: the request still goes out, without a placement.
    if (it == placements_.end()) return std::nullopt;
    return it->second;
}

// Banners ----------------------------------------------------------------------------------------

void GVRevMob::showBanner(double x, double y, std::optional<BannerAnchor> anchor,
                          BannerResult result) {
    // Turns the anchored point into the top left corner. With dx 0.5 and dy 1, the point (160,
    // 480) becomes (0, 430), and the centre passed below is (160, 455).
    if (anchor) {
        x -= anchor->dx * kBannerWidth;
        y -= anchor->dy * kBannerHeight;
    }
    // A banner still up would otherwise stay for good.
    hideBanner();
    // The handler captures the result callback and not this object, so a late event does not
    // depend on the module's lifetime.
    banner_ = package().createBanner(x + kBannerWidth / 2, y + kBannerHeight / 2, kBannerWidth,
                                     kBannerHeight, [result = std::move(result)](Event event) {
                                         if (!result) return;
                                         if (event == Event::Received) result(true, "revmob");
                                         if (event == Event::NotReceived) result(false, "revmob");
                                     });
}

void GVRevMob::hideBanner() {
    if (banner_) banner_->release();
    banner_.reset();
}

// Full-screen ads ------------------------------------------------------------------------------

void GVRevMob::showInterstitial(const std::string& screen, InterstitialResult result) {
    // Copied before the fresh path moves it away: a pre-loaded ad's handler was made before this
    // caller existed and finds the callback here.
    latestResult_ = result;
    // While interstitials are disabled, even a waiting pre-loaded ad is passed over and a fresh
    // one is requested.
    if (preloaded_ && enabled_) {
        current_ = preloaded_;
        current_->show();
        return;
    }
    // A weak pointer keeps the handler from prolonging the module's life; events after its end are
    // dropped.
    const std::weak_ptr<GVRevMob> weak = self();
    current_ = package().createFullscreen(
        placementOf(screen), [weak, result = std::move(result)](const AdPtr& ad, Event event) {
            if (auto revmob = weak.lock()) revmob->onFreshAd(ad, event, result);
        });
}

void GVRevMob::onFreshAd(const AdPtr& ad, Event event, const InterstitialResult& result) {
    switch (event) {
        case Event::Received:
            if (result) result(true);
            // The flag is read on arrival, so disabling interstitials during loading keeps the ad
            // off the screen.
            if (enabled_) ad->show();
            break;
        case Event::NotReceived:
            if (result) result(false);
            break;
        case Event::Clicked:
        case Event::Closed:
            // A newer request may already have replaced current_; an older ad's late event must
            // not drop it.
            if (current_ == ad) current_.reset();
            break;
        case Event::Displayed:
            break;
    }
    forward(event);
}

void GVRevMob::cacheScreen(const std::string& screen) {
    if (std::exchange(cacheAsked_, true)) return;
    preload(placementOf(screen));
}

void GVRevMob::preload(const std::optional<platform::AdClientPackage::Ids>& placement) {
    const std::weak_ptr<GVRevMob> weak = self();
    // The placement travels with the handler so that the reload after a click or close asks for
    // the same one.
    loading_ =
        package().createFullscreen(placement, [weak, placement](const AdPtr& ad, Event event) {
            if (auto revmob = weak.lock()) revmob->onPreloadedAd(ad, event, placement);
        });
}

void GVRevMob::onPreloadedAd(const AdPtr& ad, Event event,
                             const std::optional<platform::AdClientPackage::Ids>& placement) {
    switch (event) {
        case Event::Displayed:
            if (latestResult_) latestResult_(true);
            break;
        case Event::NotReceived:
            // With nothing kept, the next interstitial falls back to a fresh ad.
            preloaded_.reset();
            break;
        case Event::Clicked:
        case Event::Closed:
            // The used ad is dropped before the reload, so requests made in the meantime take the
            // fresh path.
            preloaded_.reset();
            if (current_ == ad) current_.reset();
            preload(placement);
            break;
        case Event::Received:
            preloaded_ = ad;
            break;
    }
    forward(event);
}

void GVRevMob::forward(Event event) const {
    if (event == Event::Clicked && onClick_) onClick_();
    if (event == Event::Closed && onClose_) onClose_();
}

}  // namespace gv
