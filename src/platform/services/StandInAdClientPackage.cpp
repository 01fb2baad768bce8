/*
 * Plays an ad network with drawn panels and timers. A create method returns its object at once and
 * sets a timer; when that fires, a random draw against fill_ decides between an ad and none, and
 * the object's answer() reports the result to its listener. Timers and panel callbacks hold weak
 * pointers, so the caller's reference is what keeps a banner or ad alive until it answers. After
 * release() an object reports nothing and does not draw again.
 */
#include "platform/services/StandInAdClientPackage.hpp"

#include "platform/core/Function.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/StandInAdPanels.hpp"

namespace platform {

namespace {

using Event = AdClientPackage::Event;

// Runs the action after the delay unless the object has gone by then.
template <class Object>
TimerPtr afterDelay(Runtime& runtime, double delayMs, const std::shared_ptr<Object>& object,
                    std::function<void(Object&)> action) {
    // A strong pointer here would keep a dropped banner or ad alive until the timer fired, and
    // then let it answer.
    const std::weak_ptr<Object> weak = object;
    return runtime.timers().performWithDelay(
        delayMs, gv::Value(gv::makeProcedure([weak, action = std::move(action)](const gv::Args&) {
            if (auto alive = weak.lock()) action(*alive);
        })));
}

class StandInBanner final : public AdClientPackage::Banner {
public:
    StandInBanner(Runtime& runtime, Bounds frame, AdClientPackage::BannerListener listener)
        : runtime_(runtime), frame_(frame), listener_(std::move(listener)) {}
    ~StandInBanner() override { release(); }

    void answer(bool filled) {
        if (released_) return;
        if (filled)
            panel_ = standin::drawBanner(runtime_, frame_, StandInAdClientPackage::kNetwork);
        if (listener_) listener_(filled ? Event::Received : Event::NotReceived);
    }
    void release() override {
        released_ = true;
        // The panel may already have been removed elsewhere, so it is asked first. Resetting it
        // lets release() run twice, as happens when the destructor follows an explicit call.
        if (panel_ && !panel_->isRemoved()) panel_->removeSelf();
        panel_.reset();
    }

private:
    Runtime& runtime_;
    Bounds frame_;
    AdClientPackage::BannerListener listener_;
    GroupPtr panel_;
    bool released_ = false;
};

class StandInAd final : public AdClientPackage::FullscreenAd {
public:
    StandInAd(Runtime& runtime, AdClientPackage::AdListener listener)
        : runtime_(runtime), listener_(std::move(listener)) {}

    void answer(bool filled) {
        if (released_) return;
        // Set before the report, so a listener that calls show() on Received opens the panel right
        // there; the isOpen() check then keeps the show() below from opening a second one.
        received_ = filled;
        report(filled ? Event::Received : Event::NotReceived);
        if (filled && showWhenReceived_) show();
    }
    // Before the ad has arrived it shows when it does.
    void show() override {
        if (released_ || (panel_ && panel_->isOpen())) return;
        if (!received_) {
            showWhenReceived_ = true;
            return;
        }
        // The ad owns the panel, so strong pointers in the panel's callbacks would form a cycle
        // and keep both alive.
        const std::weak_ptr<StandInAd> weak =
            std::static_pointer_cast<StandInAd>(shared_from_this());
        const auto reportOf = [weak](Event event) {
            return [weak, event] {
                if (auto self = weak.lock()) self->report(event);
            };
        };
        panel_ = standin::FullScreenPanel::open(
            runtime_, standin::FullScreenPanel::Kind::Interstitial,
            StandInAdClientPackage::kNetwork, {reportOf(Event::Clicked), reportOf(Event::Closed)});
        report(Event::Displayed);
    }
    void release() override {
        // Set first, so an event raised while the panel is being removed is not reported.
        released_ = true;
        if (panel_) panel_->remove();
    }

private:
    void report(Event event) {
        if (released_ || !listener_) return;
        listener_(std::static_pointer_cast<FullscreenAd>(shared_from_this()), event);
    }

    Runtime& runtime_;
    AdClientPackage::AdListener listener_;
    std::shared_ptr<standin::FullScreenPanel> panel_;
    bool received_ = false;
    bool showWhenReceived_ = false;
    bool released_ = false;
};

}  // namespace

StandInAdClientPackage::StandInAdClientPackage(Runtime& runtime, double delayMs, double fill)
    : runtime_(runtime), delayMs_(delayMs), fill_(fill) {}

std::shared_ptr<AdClientPackage::Banner> StandInAdClientPackage::createBanner(
    double centreX, double centreY, double width, double height, BannerListener listener) {
    // The caller gives a centre and Bounds takes edges: centre 160, 25 with size 320 by 50 gives
    // 0, 0 to 320, 50.
    const auto frame = Bounds::of(centreX - width / 2, centreY - height / 2, centreX + width / 2,
                                  centreY + height / 2);
    auto banner = std::make_shared<StandInBanner>(runtime_, frame, std::move(listener));
    afterDelay<StandInBanner>(runtime_, delayMs_, banner,
                              [&runtime = runtime_, fill = fill_](StandInBanner& made) {
                                  made.answer(runtime.random().real() < fill);
                              });
    return banner;
}

std::shared_ptr<AdClientPackage::FullscreenAd> StandInAdClientPackage::createFullscreen(
    const std::optional<Ids>&, AdListener listener) {
    auto ad = std::make_shared<StandInAd>(runtime_, std::move(listener));
    afterDelay<StandInAd>(runtime_, delayMs_, ad,
                          [&runtime = runtime_, fill = fill_](StandInAd& made) {
                              made.answer(runtime.random().real() < fill);
                          });
    return ad;
}

}  // namespace platform
