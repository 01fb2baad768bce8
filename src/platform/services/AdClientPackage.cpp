/*
 * Chooses the desktop's ad client package by settings and implements two of them. The empty one
 * answers each request with a deferred "not received" report, while the recording one stores
 * requests and reports only when a test tells it to. In both, releasing a banner or ad silences
 * it.
 */
#include "platform/services/AdClientPackage.hpp"

#include "platform/core/Function.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/AdStandIns.hpp"
#include "platform/services/StandInAdClientPackage.hpp"

namespace platform {

namespace {

// A banner or ad of the empty package: it only ever says that it has nothing.
struct EmptyBanner : AdClientPackage::Banner {
    bool released = false;
    void release() override { released = true; }
};
struct EmptyAd : AdClientPackage::FullscreenAd {
    bool released = false;
    void show() override {}
    void release() override { released = true; }
};

// Made needs a released member. The zero delay still waits for a later frame, as the timer service
// never fires a timer in the frame that started it, so the caller has the returned object before
// the report arrives. Only a weak pointer is held: an object dropped or released by then reports
// nothing.
template <class Made, class Report>
void onNextFrame(Runtime& runtime, const std::shared_ptr<Made>& made, Report report) {
    const std::weak_ptr<Made> weak = made;
    runtime.timers().performWithDelay(
        0, gv::Value(gv::makeProcedure([weak, report = std::move(report)](const gv::Args&) {
            if (auto alive = weak.lock(); alive && !alive->released) report(alive);
        })));
}

}  // namespace

std::shared_ptr<AdClientPackage> AdClientPackage::createDefault(Runtime& runtime) {
    const auto standIns = AdStandIns::read(runtime.service<ServiceSettings>());
    if (standIns.names(AdStandIns::kClientPackage)) {
        return std::make_shared<StandInAdClientPackage>(runtime, standIns.delayMs, standIns.fill);
    }
    return std::make_shared<EmptyAdClientPackage>(runtime);
}

const char* AdClientPackage::eventName(Event event) {
    switch (event) {
        case Event::Received:
            return "received";
        case Event::NotReceived:
            return "notReceived";
        case Event::Displayed:
            return "displayed";
        case Event::Clicked:
            return "clicked";
        case Event::Closed:
            return "closed";
    }
    // Reached only by a value outside the enumeration; the switch has no default case.
    return "";
}

// The position and size are ignored. The listener lives in the timer's closure, not in the banner,
// and may be empty.
std::shared_ptr<AdClientPackage::Banner> EmptyAdClientPackage::createBanner(
    double, double, double, double, BannerListener listener) {
    auto banner = std::make_shared<EmptyBanner>();
    onNextFrame(runtime_, banner, [listener](const std::shared_ptr<EmptyBanner>&) {
        if (listener) listener(Event::NotReceived);
    });
    return banner;
}

std::shared_ptr<AdClientPackage::FullscreenAd> EmptyAdClientPackage::createFullscreen(
    const std::optional<Ids>&, AdListener listener) {
    auto ad = std::make_shared<EmptyAd>();
    // The ad is passed on from the locked pointer, so it stays alive during the listener's call
    // even if the caller drops it there.
    onNextFrame(runtime_, ad, [listener](const std::shared_ptr<EmptyAd>& alive) {
        if (listener) listener(alive, Event::NotReceived);
    });
    return ad;
}

bool RecordingAdClientPackage::RecordedBanner::report(Event event) const {
    if (released || !listener) return false;
    listener(event);
    return true;
}

// The listener takes a shared pointer to the ad, so the ad must be owned by one, as those from
// createFullscreen are. Returns false, without a call, when released or without a listener.
bool RecordingAdClientPackage::RecordedAd::report(Event event) {
    if (released || !listener) return false;
    listener(std::static_pointer_cast<FullscreenAd>(shared_from_this()), event);
    return true;
}

std::shared_ptr<AdClientPackage::Banner> RecordingAdClientPackage::createBanner(
    double centreX, double centreY, double width, double height, BannerListener listener) {
    auto banner = std::make_shared<RecordedBanner>();
    banner->centreX = centreX;
    banner->centreY = centreY;
    banner->width = width;
    banner->height = height;
    banner->listener = std::move(listener);
    // The package shares ownership, so a test can still report for a banner its caller has
    // dropped, unlike with the empty package.
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<AdClientPackage::FullscreenAd> RecordingAdClientPackage::createFullscreen(
    const std::optional<Ids>& placement, AdListener listener) {
    auto ad = std::make_shared<RecordedAd>();
    ad->placement = placement;
    ad->listener = std::move(listener);
    ads_.push_back(ad);
    return ad;
}

}  // namespace platform
