#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/GVAds/AdNetworkModule.hpp"
#include "platform/core/Table.hpp"
#include "platform/services/AdPlugin.hpp"

namespace gv {

// What the bridges to the studio's native ad plugins share. A bridge looks its plugin up by name
// when it loads and says once when it is missing ("Kestrum Enterprise: GVNMMedia missing."); then
// it passes nothing to a plugin and reports nothing, though its `init` still checks its
// parameters. It keeps the managers' result callbacks (a plugin's report reaches the callback
// kept at that moment), the banner size in content units (320 x 50 unless a tablet's rules
// change it) and turns the banner position into the plugin's native point.
class NativeAdBridge : public AdNetworkModule {
public:
    // The plugin, or null when it is missing.
    const std::shared_ptr<platform::AdPlugin>& plugin() const { return plugin_; }
    bool isInitialised() const { return initialised_; }
    bool isTablet() const { return tablet_; }
    double bannerWidth() const { return bannerWidth_; }
    double bannerHeight() const { return bannerHeight_; }

protected:
    // How the plugin's loaded report is read: by the kind it names, or as the report of the one
    // kind the network serves.
    enum class Reports { ByKind, BannerOnly, InterstitialOnly };

    struct Point {
        double x = 0;
        double y = 0;
    };

    // Looks the plugin up, and reads the tablet flag; `network` is the name of banner results.
    NativeAdBridge(const std::string& pluginName, std::string network);

    // The plugin calls the bridge's loaded callback.
    void registerLoaded(Reports reports);
    // The plugin raises the engine-wide "applicationSuspend" through the bridge.
    void registerFakeSuspend();
    // Registers the callbacks that are given.
    void registerClickAndClose(const AdCallback& onClick, const AdCallback& onClose);

    // A length of a tablet's banner in device pixels as content units: times the display's content
    // scale, and doubled on an iPad whose content scale is below 0.3 unless told not to.
    static double tabletUnits(double pixels, bool doubleOnFineIPad = true);
    void setTabletBannerSize(double pixelWidth, double pixelHeight, bool doubleOnFineIPad = true);
    // The banner position less the anchor's share of the banner's size.
    Point anchored(double x, double y, const std::optional<BannerAnchor>& anchor) const;
    // A content point as the plugin takes it: from the visible area's top-left corner, and on
    // Android and an iPad in device pixels (halved again on an iPad whose content scale is below
    // 0.3).
    Point nativePoint(Point content) const;

    // A report as the plugin would give it: to the kept banner or interstitial callback.
    void onLoaded(bool success, const std::string& kind);

    // The common forms of the operations. With the plugin: the banner's result callback is kept
    // when one is given, and the plugin shows the banner with the arguments, or, where the
    // network needs a banner id and has none, the request fails at once.
    void requestBanner(BannerResult result, const Args& arguments, bool needsId = true);
    // With the plugin: keeps the result callback; shows an interstitial (at the location), or,
    // where the network needs an interstitial id and has none, fails at once.
    void requestInterstitial(InterstitialResult result,
                             const std::optional<std::string>& location = std::nullopt,
                             bool needsId = true);
    // With the plugin (and an interstitial id where the network needs one): pre-loads one.
    void cacheInterstitial(const std::optional<std::string>& location = std::nullopt,
                           bool needsId = true);
    void hidePluginBanner();
    void enablePluginInterstitials(bool enabled);

    // The entry's parameters, an empty record when there are none.
    static TablePtr parameters(const Value& networkParams);
    // The first of the fields that the parameters give (nil when none).
    static Value given(const TablePtr& parameters, std::initializer_list<const char*> fields);
    // Asserts that the phone's or the tablet's banner or interstitial id is given: "GVAds ::
    // Error :: <bridge> requires at least one bannerId or one interstitialId".
    static void checkDeviceIds(const TablePtr& parameters, const std::string& bridge);
    // The phone's or, on a tablet, the tablet's id of a kind ("BannerId", "InterstitialId").
    Value deviceId(const TablePtr& parameters, const std::string& kind) const;

    std::shared_ptr<platform::AdPlugin> plugin_;
    std::string network_;
    BannerResult bannerResult_;
    InterstitialResult interstitialResult_;
    bool tablet_ = false;
    bool initialised_ = false;
    double bannerWidth_ = 320;
    double bannerHeight_ = 50;
    Value bannerId_;
    Value interstitialId_;
    std::string sizeName_ = "smallBanner";

private:
    Reports reports_ = Reports::ByKind;
};

// A bridge that shows banners: the plugin takes its banner away.
class NativeBannerBridge : public NativeAdBridge {
public:
    void hideBanner() override;

protected:
    using NativeAdBridge::NativeAdBridge;
};

// A bridge of banners and interstitials (the six operations): an interstitial is shown, and
// pre-loaded, without a location, and where the network needs an interstitial id and has none a
// request fails at once.
class NativeBannerAndInterstitialBridge : public NativeBannerBridge {
public:
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    void interstitialEnabled(bool enabled) override;
    void cacheScreen(const std::string& screen) override;

protected:
    NativeBannerAndInterstitialBridge(const std::string& pluginName, std::string network,
                                      bool needsIds = true)
        : NativeBannerBridge(pluginName, std::move(network)), needsIds_(needsIds) {}

private:
    bool needsIds_;
};

}  // namespace gv
