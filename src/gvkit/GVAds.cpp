/*
 * Ties remote ad configuration to the managers that show ads. `load` requires the managers,
 * publishes the facade and runs `init`, whose HTTP answer goes through `answered` and `readAdInfo`
 * to `apply`, which configures the managers and registers the networks. The show and hide calls
 * then delegate to those managers. Two pieces of state steer them: `showingBanner_`, which records
 * what was asked of the banner rotation, and the no-ads credit, which is read at the moment of
 * use.
 */
#include "gvkit/GVAds.hpp"

#include <exception>

#include "gvkit/GVAds/GVAdsMoreGames.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "gvkit/GVInterstitial/GVInterstitialHTML.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ReservedHosts.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr const char* kDownloadFailed = "GVAds :: Error ::  Download of ads information failed";
constexpr const char* kNoAddress =
    "GVAds :: Error :: No ad info address: configGVAds or the store build is missing";
constexpr const char* kAdsOff = "GVAds: ads are off, no storage host is set";

template <class T>
std::shared_ptr<T> requireManager(const char* module) {
    // A module of another type or a failed load gives null here, and the assertion names the
    // module, so the facade's managers can be used without null tests.
    auto manager = platform::requireAs<T>(libraryModulePath(module));
    checkMessage(static_cast<bool>(manager),
                 std::string("GVAds :: Error :: ") + module + " could not be loaded");
    return manager;
}

}  // namespace

std::shared_ptr<GVAds> GVAds::load() {
    const auto config = globalTable("configGV");
    // With a `libPath` of "lib." this publishes "lib.GVQuorvex."; without `configGV` it is just
    // "GVQuorvex.". Both globals are set before the managers are required, so code that runs while
    // they load can already read them.
    setGlobal("quorvexLibPath", (config ? config->stringOr("libPath", "") : "") + "GVQuorvex.");
    setGlobal("kGVAdsIncentivizedInterstitialType", kIncentivizedInterstitialType);
    // The credits module is the one dependency taken without the assertion: a null one is
    // accepted, and `hasNoAdsCredits` then answers false.
    auto ads = std::make_shared<GVAds>(
        requireManager<GVBanner>("GVAds.GVBanner"),
        requireManager<GVInterstitial>("GVInterstitial.GVInterstitial"),
        requireManager<GVAdsMoreGames>("GVAds.GVAdsMoreGames"),
        requireManager<GVIncentivizedInterstitial>("GVAds.GVIncentivizedInterstitial"),
        platform::requireAs<GVCredits>(libraryModulePath("GVCredits")));
    setGlobal("GVAds", ads);
    ads->init();
    return ads;
}

GVAds::GVAds(std::shared_ptr<GVBanner> banner, std::shared_ptr<GVInterstitial> interstitial,
             std::shared_ptr<GVAdsMoreGames> moreGames,
             std::shared_ptr<GVIncentivizedInterstitial> rewarded,
             std::shared_ptr<GVCredits> credits)
    : banner_(std::move(banner)),
      interstitial_(std::move(interstitial)),
      moreGames_(std::move(moreGames)),
      rewarded_(std::move(rewarded)),
      credits_(std::move(credits)) {}

// The document
// -------------------------------------------------------------------------------------

std::optional<std::string> GVAds::adInfoAddress() {
    const auto config = globalTable("configGVAds");
    if (!config) return std::nullopt;
    const std::pair<const char*, const char*> builds[] = {
        {"google", "urlAndroid"}, {"apple", "urliOS"}, {"amazon", "urlAmazon"}};
    const auto store = globalTable("GVStore");
    // The first truthy flag decides, in the order of the list. With both `apple` and `amazon` set,
    // `urliOS` is read, and if that key is missing the result is none; `urlAmazon` is not tried.
    for (const auto& [flag, key] : builds) {
        if (store && store->truthy(flag)) return config->string(key);
    }
    return std::nullopt;
}

void GVAds::init() {
    const auto address = adInfoAddress();
    if (!address) {
        platform::print(kNoAddress);
        return;
    }
    // An unset storage host points at a reserved name that never resolves: nothing is asked.
    if (platform::isReservedInvalidHost(platform::SystemServices::hostOf(*address))) {
        platform::print(kAdsOff);
        return;
    }
    platform::HttpRequest request;
    request.url = *address;
    // The answer may arrive after the facade is gone; the weak pointer lets it be dropped then,
    // instead of keeping the facade alive for the length of the request.
    const std::weak_ptr<GVAds> weak = std::static_pointer_cast<GVAds>(shared_from_this());
    platform::Runtime::current().service<platform::HttpClient>().request(
        request, [weak](const platform::HttpResponse& response) {
            if (auto self = weak.lock()) self->answered(response);
        });
}

void GVAds::answered(const platform::HttpResponse& response) {
    // An empty body counts as a failed download, so it is reported as such and not as invalid
    // JSON. The managers stay as they were.
    if (response.isError || response.body.empty()) {
        platform::print(kDownloadFailed);
        return;
    }
    const AdInfoReading reading = readAdInfo(response.body);
    for (const auto& message : reading.messages) platform::print(message);
    // Messages do not rule out a document: one with a few wrong members is reported and still
    // applied.
    if (reading.document) apply(*reading.document);
}

void GVAds::apply(const AdInfoDocument& document) {
    // The cut-off reaches the screen records only when it is configured before they are built.
    if (document.banner) banner_->setConfiguration(*document.banner);
    // A part missing from the document makes no call, so after a further `init` the manager keeps
    // the setting it had.
    if (document.interstitial) interstitial_->setConfiguration(*document.interstitial);
    if (document.incentivizedInterstitial) {
        rewarded_->setConfiguration(*document.incentivizedInterstitial);
    }
    for (const auto& entry : document.networks) registerEntry(entry);
    // After the networks: screens ask the registered networks that cache to pre-load.
    if (document.interstitials) interstitial_->addScreensInfo(*document.interstitials);
}

void GVAds::registerEntry(const AdNetworkEntry& entry) {
    // A module that refuses its parameters (ids missing from the document, say) is left out; the
    // other registrations go on.
    const auto attempt = [&entry](const char* kind, auto&& registration) {
        // Each kind is attempted on its own: an entry that serves banners and interstitials can
        // fail for the first and still register for the second. The `enabled` flag is not looked
        // at here; the managers receive the whole entry.
        if (!entry.serves(kind)) return;
        try {
            registration();
        } catch (const std::exception& error) {
            platform::print(std::string(error.what()));
            // The name comes from the downloaded document, so it is made printable before it
            // reaches the console.
            platform::print("GVAds :: Warning :: network \"" + printableName(entry.name) +
                            "\" was not registered for " + kind);
        }
    };
    // The kinds in this order, whatever the order of the entry's list; the credit is read afresh
    // for every entry.
    attempt("banner", [&] {
        if (!hasNoAdsCredits()) banner_->addNetwork(entry);
    });
    attempt("interstitial", [&] {
        if (!hasNoAdsCredits()) interstitial_->addNetwork(entry);
    });
    // More-games walls and rewarded offers are registered even while the player holds the no-ads
    // credit.
    attempt("moreGames", [&] { moreGames_->addNetwork(entry); });
    attempt("incentivizedInterstitial", [&] { rewarded_->addNetwork(entry); });
    // These two kinds reach no manager; an entry that lists them only leaves a console line.
    if (entry.serves("alert")) platform::print("alert network");
    if (entry.serves("sound")) platform::print("sound network");
}

// Banners
// --------------------------------------------------------------------------------------------

void GVAds::showBanner() {
    // The flag tells what was asked for, not whether an ad is on screen, so a repeated call does
    // not disturb the rotation.
    if (showingBanner_) return;
    showingBanner_ = true;
    banner_->showBanner();
}

void GVAds::showBannerIfNoCredits() {
    // The configuration needs its own test, because `hasNoAdsCredits` also answers false when
    // `configGVAds` is missing.
    if (!globalTable("configGVAds") || hasNoAdsCredits()) return;
    showingBanner_ = true;
    banner_->showBanner();
}

void GVAds::hideBanner() {
    if (!showingBanner_) return;
    banner_->hideBanner();
    showingBanner_ = false;
}

void GVAds::setBannerPosition(double x, double y) {
    if (!showingBanner_) {
        banner_->setBannerPosition(x, y);
        return;
    }
    // Hiding comes first because `showBanner` returns at once while `showingBanner_` is set;
    // without it the banner would not be asked for again at the new position.
    hideBanner();
    banner_->setBannerPosition(x, y);
    showBanner();
}

void GVAds::setBannerAnchorPoint(std::optional<BannerAnchor> anchor) {
    banner_->setAnchorPoint(anchor);
}

// Interstitials -----------------------------------------------------------------------------------

void GVAds::showInterstitial(const std::string& screen) {
    // The banner is not brought back when the interstitial ends; the caller has to show it again.
    if (showingBanner_) hideBanner();
    // Undoes an earlier `ignorePendingInterstitial`, which otherwise stays in force. It has to
    // precede the request for the screen.
    interstitial_->interstitialEnabled(true);
    interstitial_->showInterstitial(screen);
}

void GVAds::showInterstitialIfNoCredits(const std::string& screen) {
    if (!globalTable("configGVAds") || hasNoAdsCredits()) return;
    showInterstitial(screen);
}

void GVAds::ignorePendingInterstitial() {
    interstitial_->interstitialEnabled(false);
}

// Credits, walls and offers ----------------------------------------------------------------------

bool GVAds::hasNoAdsCredits() const {
    const auto config = globalTable("configGVAds");
    const auto credit = config ? config->string("noAdsCredit") : std::nullopt;
    // A missing configuration, credit name or credits module all count as not holding the credit,
    // as does an amount that is no number. An amount of 0 gives false, 1 gives true.
    if (!credit || !credits_) return false;
    const auto held = credits_->getCredits(*credit).toNumber();
    return held && *held > 0;
}

bool GVAds::hasMoreGamesNetwork() const {
    return moreGames_->hasMoreGamesNetwork();
}

void GVAds::showMoreGames() {
    moreGames_->showMoreGames();
}

std::vector<std::string> GVAds::getIncentivizedOfferTypesAvaible() const {
    // The list holds one type or none, and `hasIncentivizedOfferAvailable` relies on its being
    // empty when no offer is ready.
    if (!rewarded_->hasOfferAvailable()) return {};
    return {kIncentivizedInterstitialType};
}

bool GVAds::hasIncentivizedOfferAvailable() const {
    return !getIncentivizedOfferTypesAvaible().empty();
}

void GVAds::showIncentivizedOffer(const Value& callback, const Value& offerType,
                                  const TablePtr& options) {
    checkMessage(callback.isFunction(),
                 "GVAds :: Error :: showIncentivizedInterstitial requires a callback function");
    checkMessage(!offerType.isNil(), "GVAds :: Error must specify and incentivedOffer type");
    // An unknown type ends here without an error, and the callback is not called.
    if (offerType != Value(kIncentivizedInterstitialType)) return;
    // Null options show the button, but an options table without `showCloseButton` hides it, since
    // a missing value is not truthy.
    const bool closeButton = options ? options->truthy("showCloseButton") : true;
    rewarded_->showIncentivizedInterstitial(
        [callback](const Value& outcome) { callback.call({outcome}); }, closeButton);
}

// Full web ads ----------------------------------------------------------------------------------

namespace {
std::shared_ptr<GVInterstitialHTML> fullWebAdNetwork(const GVInterstitial& interstitials) {
    // The cast gives null both when no network is registered under that name and when the one
    // found is of another class; callers must test for it.
    return std::dynamic_pointer_cast<GVInterstitialHTML>(
        interstitials.networks().find("html_interstitial"));
}
}  // namespace

void GVAds::showFullWebView(const TablePtr& options) {
    const auto network = fullWebAdNetwork(*interstitial_);
    if (!network) {
        platform::print("GVAds :: Warning :: No full web ad available");
        return;
    }
    const auto frame = options ? options->table("frame") : nullptr;
    // The frame is an offset from the visible area's corner: with `screenLeft` at -20, an `x` of
    // 30 and a `width` of 100, the ad runs from 10 to 110. Each missing member falls back alone,
    // the position to 0 and the size to 320.
    const double left = globalNumber("screenLeft", 0) + (frame ? frame->numberOr("x", 0) : 0);
    const double top = globalNumber("screenTop", 0) + (frame ? frame->numberOr("y", 0) : 0);
    const double width = frame ? frame->numberOr("width", 320) : 320;
    const double height = frame ? frame->numberOr("height", 320) : 320;
    network->showFull(platform::Bounds::of(left, top, left + width, top + height));
}

void GVAds::hideFull() {
    // Without such a network there is nothing to remove, so this stays silent where
    // `showFullWebView` warns.
    if (const auto network = fullWebAdNetwork(*interstitial_)) network->hideFull();
}

}  // namespace gv
