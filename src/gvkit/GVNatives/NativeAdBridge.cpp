/*
 * Carries requests to a native plugin and its reports back to the kept result callbacks. The
 * constructor finds the plugin, a bridge's init sets ids and sizes and registers the loaded
 * callback, and later requests store a result callback that onLoaded calls. A request refused for
 * a missing id also ends in onLoaded, so it is answered like a plugin's failure. registerLoaded
 * and registerFakeSuspend use the plugin without a test, so a bridge must test it before calling
 * them.
 */
#include "gvkit/GVNatives/NativeAdBridge.hpp"

#include "gvkit/GVDevices.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeExtensions.hpp"

namespace gv {

namespace {

// Content units per device pixel.
double contentScale() {
    return 1 / platform::Runtime::current().service<platform::Stage>().metrics().pixelScale;
}

// A pixel scale of 4 gives a content scale of 0.25, which counts as fine; a pixel scale of 2 gives
// 0.5, which does not.
bool isFineIPad() {
    return GVDevices::has("iPad") && contentScale() < 0.3;
}

}  // namespace

NativeAdBridge::NativeAdBridge(const std::string& pluginName, std::string network)
    : network_(std::move(network)), tablet_(GVDevices::has("tablet")) {
    const Value found =
        platform::Runtime::current().service<platform::NativeExtensions>().find(pluginName);
    plugin_ = found.toObject<platform::AdPlugin>();
    if (!plugin_) platform::print("Kestrum Enterprise: " + pluginName + " missing.");
}

// Never returns null, so the bridges can read fields without a test of their own.
TablePtr NativeAdBridge::parameters(const Value& networkParams) {
    const auto table = networkParams.toTable();
    return table ? table : Table::make();
}

Value NativeAdBridge::given(const TablePtr& parameters, std::initializer_list<const char*> fields) {
    for (const char* field : fields) {
        // A field whose value is not truthy is passed over as if it were absent.
        if (const Value value = parameters->get(field); value.truthy()) return value;
    }
    return {};
}

void NativeAdBridge::checkDeviceIds(const TablePtr& parameters, const std::string& bridge) {
    checkMessage(
        given(parameters,
              {"phoneBannerId", "phoneInterstitialId", "tabletBannerId", "tabletInterstitialId"})
            .truthy(),
        "GVAds :: Error :: " + bridge + " requires at least one bannerId or one interstitialId");
}

Value NativeAdBridge::deviceId(const TablePtr& parameters, const std::string& kind) const {
    // A tablet does not fall back to the phone's id: given only phoneBannerId, it passes
    // checkDeviceIds but gets nil here.
    return parameters->get((tablet_ ? "tablet" : "phone") + kind);
}

void NativeAdBridge::registerLoaded(Reports reports) {
    reports_ = reports;
    // Needs a bridge already owned by a shared pointer, so this cannot run in a constructor. The
    // weak pointer makes a report that arrives after the bridge is gone do nothing.
    const std::weak_ptr<NativeAdBridge> weak =
        std::static_pointer_cast<NativeAdBridge>(shared_from_this());
    plugin_->registerAdsLoadedCallback([weak](bool success, const std::string& kind) {
        if (auto self = weak.lock()) self->onLoaded(success, kind);
    });
}

void NativeAdBridge::registerFakeSuspend() {
    // Every listener of a real suspend reacts: the documents save, the play scene pauses.
    plugin_->registerFakeSuspend(
        [] { platform::Runtime::current().raiseSystemEvent("applicationSuspend"); });
}

void NativeAdBridge::registerClickAndClose(const AdCallback& onClick, const AdCallback& onClose) {
    if (!plugin_) return;
    // An empty callback is skipped rather than passed on to the plugin.
    if (onClick) plugin_->registerDidClickCallback(onClick);
    if (onClose) plugin_->registerDidCloseCallback(onClose);
}

void NativeAdBridge::onLoaded(bool success, const std::string& kind) {
    // Under ByKind, a kind other than banner or interstitial reaches no callback. The callbacks
    // stay in place after a call, so a further report calls them again.
    const bool banner =
        reports_ == Reports::BannerOnly || (reports_ == Reports::ByKind && kind == "banner");
    const bool interstitial = reports_ == Reports::InterstitialOnly ||
                              (reports_ == Reports::ByKind && kind == "interstitial");
    if (banner && bannerResult_) bannerResult_(success, network_);
    if (interstitial && interstitialResult_) interstitialResult_(success);
}

void NativeAdBridge::requestBanner(BannerResult result, const Args& arguments, bool needsId) {
    if (!plugin_) return;
    // Kept before the id test so that an immediate failure reaches the new callback. A request
    // without one leaves the earlier callback to receive the report.
    if (result) bannerResult_ = std::move(result);
    if (needsId && !bannerId_.truthy()) return onLoaded(false, "banner");
    plugin_->showBanner(arguments);
}

void NativeAdBridge::requestInterstitial(InterstitialResult result,
                                         const std::optional<std::string>& location, bool needsId) {
    if (!plugin_) return;
    // Unlike a banner's, an empty callback here does replace the earlier one.
    interstitialResult_ = std::move(result);
    if (needsId && !interstitialId_.truthy()) return onLoaded(false, "interstitial");
    plugin_->showInterstitial(location);
}

void NativeAdBridge::cacheInterstitial(const std::optional<std::string>& location, bool needsId) {
    if (plugin_ && (!needsId || interstitialId_.truthy())) plugin_->cacheInterstitial(location);
}

void NativeAdBridge::hidePluginBanner() {
    if (plugin_) plugin_->hideBanner();
}

void NativeAdBridge::enablePluginInterstitials(bool enabled) {
    if (plugin_) plugin_->interstitialEnabled(enabled);
}

double NativeAdBridge::tabletUnits(double pixels, bool doubleOnFineIPad) {
    // On an iPad, 728 pixels give 364 units at a content scale of 0.5, and also at 0.25, where 182
    // is doubled.
    return pixels * contentScale() * (doubleOnFineIPad && isFineIPad() ? 2 : 1);
}

void NativeAdBridge::setTabletBannerSize(double pixelWidth, double pixelHeight,
                                         bool doubleOnFineIPad) {
    bannerWidth_ = tabletUnits(pixelWidth, doubleOnFineIPad);
    bannerHeight_ = tabletUnits(pixelHeight, doubleOnFineIPad);
}

NativeAdBridge::Point NativeAdBridge::anchored(double x, double y,
                                               const std::optional<BannerAnchor>& anchor) const {
    if (!anchor) return {x, y};
    // For a 320 x 50 banner with dx 0.5 and dy 1, the position (160, 480) becomes (0, 430).
    return {x - anchor->dx * bannerWidth_, y - anchor->dy * bannerHeight_};
}

NativeAdBridge::Point NativeAdBridge::nativePoint(Point content) const {
    // The corner is subtracted while both values are still content units, before any scaling. With
    // screenLeft at -20 and a content scale of 0.25, x = 100 becomes 120, then 480 pixels, and 240
    // on an iPad.
    Point point{content.x - globalNumber("screenLeft", 0),
                content.y - globalNumber("screenTop", 0)};
    if (GVDevices::has("android") || GVDevices::has("iPad")) {
        const double scale = contentScale();
        point.x /= scale;
        point.y /= scale;
        if (isFineIPad()) {
            point.x /= 2;
            point.y /= 2;
        }
    }
    return point;
}

void NativeBannerBridge::hideBanner() {
    hidePluginBanner();
}

void NativeBannerAndInterstitialBridge::showInterstitial(const std::string&,
                                                         InterstitialResult result) {
    requestInterstitial(std::move(result), std::nullopt, needsIds_);
}

void NativeBannerAndInterstitialBridge::interstitialEnabled(bool enabled) {
    enablePluginInterstitials(enabled);
}

void NativeBannerAndInterstitialBridge::cacheScreen(const std::string&) {
    cacheInterstitial(std::nullopt, needsIds_);
}

}  // namespace gv
