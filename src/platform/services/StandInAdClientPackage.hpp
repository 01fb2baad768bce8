#pragma once

#include <memory>

#include "platform/services/AdClientPackage.hpp"

namespace platform {

// The desktop's stand-in for the ad client package (network "revmob"): banners and full-screen
// ads answer after a delay with an ad at a chance (the settings of AdStandIns) and are drawn in
// the stage's native layer, as the stand-in plugins draw theirs. A shown full-screen ad reports
// displayed, a tap on it clicked and its close button closed.
class StandInAdClientPackage final : public AdClientPackage {
public:
    static constexpr const char* kNetwork = "revmob";

    StandInAdClientPackage(Runtime& runtime, double delayMs, double fill);

    void start(const Ids&) override {}
    void enableTestingWithAds() override {}
    std::shared_ptr<Banner> createBanner(double centreX, double centreY, double width,
                                         double height, BannerListener listener) override;
    std::shared_ptr<FullscreenAd> createFullscreen(const std::optional<Ids>& placement,
                                                   AdListener listener) override;

private:
    Runtime& runtime_;
    double delayMs_;
    double fill_;
};

}  // namespace platform
