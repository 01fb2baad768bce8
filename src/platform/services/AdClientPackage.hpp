#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

namespace platform {

class Runtime;

// An ad network's client package: started with the application's ids by platform name, it makes
// banners at a centre point and size, and full-screen ads for placement ids, which start loading
// when they are made, stay hidden until shown and report what happens to them.
class AdClientPackage {
public:
    enum class Event { Received, NotReceived, Displayed, Clicked, Closed };
    // Ids by the platform name the package expects ("Android", "iPhone OS").
    using Ids = std::map<std::string, std::string>;

    class Banner : public gv::Object {
    public:
        // Takes the banner away; it reports nothing more.
        virtual void release() = 0;
    };
    class FullscreenAd : public gv::Object {
    public:
        virtual void show() = 0;
        virtual void release() = 0;
    };
    using BannerListener = std::function<void(Event)>;
    // Hears the ad that reports, as well as its report.
    using AdListener = std::function<void(const std::shared_ptr<FullscreenAd>& ad, Event)>;

    virtual ~AdClientPackage() = default;

    // On the desktop: the stand-in package when the setting `adStandIns` names "client" (or is
    // "all"), else a package that has no ad for anyone.
    static std::shared_ptr<AdClientPackage> createDefault(Runtime& runtime);

    static const char* eventName(Event event);

    virtual void start(const Ids& applicationIds) = 0;
    // The testing mode in which the package delivers ads.
    virtual void enableTestingWithAds() = 0;
    virtual std::shared_ptr<Banner> createBanner(double centreX, double centreY, double width,
                                                 double height, BannerListener listener) = 0;
    // Without a placement, the package's default one.
    virtual std::shared_ptr<FullscreenAd> createFullscreen(const std::optional<Ids>& placement,
                                                           AdListener listener) = 0;
};

// The desktop without stand-ins: every banner and full-screen ad reports not received on the
// next frame.
class EmptyAdClientPackage final : public AdClientPackage {
public:
    explicit EmptyAdClientPackage(Runtime& runtime) : runtime_(runtime) {}

    void start(const Ids&) override {}
    void enableTestingWithAds() override {}
    std::shared_ptr<Banner> createBanner(double centreX, double centreY, double width,
                                         double height, BannerListener listener) override;
    std::shared_ptr<FullscreenAd> createFullscreen(const std::optional<Ids>& placement,
                                                   AdListener listener) override;

private:
    Runtime& runtime_;
};

// For tests: keeps everything it is asked and lets the test report for any banner or ad.
class RecordingAdClientPackage final : public AdClientPackage {
public:
    struct RecordedBanner : Banner {
        double centreX = 0, centreY = 0, width = 0, height = 0;
        BannerListener listener;
        bool released = false;
        void release() override { released = true; }
        // Reports unless released; false when it was.
        bool report(Event event) const;
    };
    struct RecordedAd : FullscreenAd {
        std::optional<Ids> placement;
        AdListener listener;
        int shows = 0;
        bool released = false;
        void show() override { ++shows; }
        void release() override { released = true; }
        bool report(Event event);
    };

    void start(const Ids& applicationIds) override { starts_.push_back(applicationIds); }
    void enableTestingWithAds() override { testing_ = true; }
    std::shared_ptr<Banner> createBanner(double centreX, double centreY, double width,
                                         double height, BannerListener listener) override;
    std::shared_ptr<FullscreenAd> createFullscreen(const std::optional<Ids>& placement,
                                                   AdListener listener) override;

    const std::vector<Ids>& starts() const { return starts_; }
    bool testingWithAds() const { return testing_; }
    const std::vector<std::shared_ptr<RecordedBanner>>& banners() const { return banners_; }
    const std::vector<std::shared_ptr<RecordedAd>>& ads() const { return ads_; }

private:
    std::vector<Ids> starts_;
    bool testing_ = false;
    std::vector<std::shared_ptr<RecordedBanner>> banners_;
    std::vector<std::shared_ptr<RecordedAd>> ads_;
};

}  // namespace platform
