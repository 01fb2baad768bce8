#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Value.hpp"

namespace platform {

// One of the studio's native ad plugins, as the native extensions registry holds it under its
// name ("GVNMMedia", "GVNVungle" ...). Each plugin offers the operations its bridge uses; this
// class has all of them. `init` and `showBanner` take the arguments each plugin expects, in its
// order (ids, a native point, a phone flag, a size name ...).
class AdPlugin : public gv::Object {
public:
    // The plugin's report on an ad it was asked for: whether it loaded, and its kind ("banner"
    // or "interstitial").
    using Loaded = std::function<void(bool success, const std::string& kind)>;
    using Callback = std::function<void()>;
    // The outcome of a rewarded ad when it closes.
    using OfferClosed = std::function<void(const gv::Value& outcome)>;

    // A plugin's registered name and the name of its network in banner results.
    struct Name {
        std::string_view plugin;
        std::string_view network;
    };
    static std::span<const Name> names();

    virtual void init(const gv::Args& arguments) = 0;
    virtual void registerAdsLoadedCallback(Loaded callback) = 0;
    // When the player taps or closes a full-screen ad.
    virtual void registerDidClickCallback(Callback callback) = 0;
    virtual void registerDidCloseCallback(Callback callback) = 0;
    // When the application is to react as if it were suspended (a full-screen ad covers it).
    virtual void registerFakeSuspend(Callback callback) = 0;
    virtual void registerIncentivizedClosedCallback(OfferClosed callback) = 0;
    // Whether a shown banner refreshes itself.
    virtual void setAutorefresh(bool enabled) = 0;

    virtual void showBanner(const gv::Args& arguments) = 0;
    virtual void hideBanner() = 0;
    // Full-screen ads, for a location some plugins take.
    virtual void showInterstitial(const std::optional<std::string>& location) = 0;
    virtual void cacheInterstitial(const std::optional<std::string>& location) = 0;
    // False: an ad that loads later is not shown.
    virtual void interstitialEnabled(bool enabled) = 0;
    virtual void showMoreGames() = 0;
    virtual void showIncentivizedInterstitial(bool closeButton) = 0;
    virtual bool hasOfferAvailable() = 0;
};

// For tests: records every call as a line ("init A-1 nil", "showBanner 0 270 true smallBanner")
// and keeps the registered callbacks so that the test can fire them.
class RecordingAdPlugin final : public AdPlugin {
public:
    void init(const gv::Args& arguments) override { note("init", arguments); }
    void registerAdsLoadedCallback(Loaded callback) override;
    void registerDidClickCallback(Callback callback) override;
    void registerDidCloseCallback(Callback callback) override;
    void registerFakeSuspend(Callback callback) override;
    void registerIncentivizedClosedCallback(OfferClosed callback) override;
    void setAutorefresh(bool enabled) override { note("setAutorefresh", {enabled}); }
    void showBanner(const gv::Args& arguments) override { note("showBanner", arguments); }
    void hideBanner() override { note("hideBanner", {}); }
    void showInterstitial(const std::optional<std::string>& location) override;
    void cacheInterstitial(const std::optional<std::string>& location) override;
    void interstitialEnabled(bool enabled) override { note("interstitialEnabled", {enabled}); }
    void showMoreGames() override { note("showMoreGames", {}); }
    void showIncentivizedInterstitial(bool closeButton) override;
    bool hasOfferAvailable() override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    void setOfferAvailable(bool available) { offerAvailable_ = available; }

    // Fire what the plugin has been given; false when that callback was never registered.
    bool fireLoaded(bool success, const std::string& kind) const;
    bool fireClick() const;
    bool fireClose() const;
    bool fireFakeSuspend() const;
    bool fireOfferClosed(const gv::Value& outcome) const;

private:
    void note(const std::string& operation, const gv::Args& arguments);

    std::vector<std::string> calls_;
    Loaded loaded_;
    Callback click_;
    Callback close_;
    Callback fakeSuspend_;
    OfferClosed offerClosed_;
    bool offerAvailable_ = false;
};

}  // namespace platform
