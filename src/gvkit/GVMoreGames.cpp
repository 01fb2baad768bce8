/*
 * Shows either an ad network's more-games wall or a web page built over the game. `open` picks
 * between them, and `build` lays out the grey screen, label, web view and close button. The web
 * view then reports its requests to `urlRequest`, which lets them load, hands store links to the
 * system or schedules a close. `page_` marks whether a page is open and also identifies it, so
 * delayed closes can tell one page from the next. Callbacks hold the module weakly and do nothing
 * to it once it is gone.
 */
#include "gvkit/GVMoreGames.hpp"

#include "gvkit/CloseButton.hpp"
#include "gvkit/GVAds.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVUI.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "gvkit/StoreBuild.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr const char* kNoAddress = "GVMoreGames :: Warning :: No address for the more-games page";

// The host of a store's web address setting.
std::string storeHost(const platform::SettingDefinition& setting) {
    const auto& settings = platform::Runtime::current().service<platform::ServiceSettings>();
    return std::string(platform::SystemServices::hostOf(settings.value(setting)));
}

// Matches the scheme and host at the very start of the address, so a host that appears later, such
// as in a query, does not count. `after` is the text that must follow the host; with "/" a longer
// host name with the same beginning is refused.
bool startsWithWebHost(const std::string& url, const std::string& host, const char* after) {
    for (const char* scheme : {"http://", "https://"}) {
        if (url.starts_with(scheme + host + after)) return true;
    }
    return false;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as an empty text is found at every position.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A link to the App Store's page: rewritten for the store application.
std::optional<std::string> appStoreAddress(const std::string& url) {
    const std::string host = storeHost(platform::SystemServices::kAppStoreHost);
    if (!startsWithWebHost(url, host, "/") && !url.starts_with("itms-apps://" + host)) {
        return std::nullopt;
    }
    return replacedAll(replacedAll(url, "https://", "itms-apps://"), "http://", "itms-apps://");
}

// A link to a Google Play page of a package: the store application's address of the package.
std::optional<std::string> googlePlayAddress(const std::string& url) {
    const std::string host = storeHost(platform::SystemServices::kGooglePlayHost);
    if (!startsWithWebHost(url, host, "") && !url.starts_with("market://")) return std::nullopt;
    const auto id = url.find("?id=");
    // A store page without a package id is no match, so `urlRequest` lets it load in the page like
    // an ordinary address.
    if (id == std::string::npos) return std::nullopt;
    const auto start = id + 4;
    const auto end = url.find('?', start);
    return "market://details?id=" + url.substr(start, end == std::string::npos ? end : end - start);
}

}  // namespace

std::shared_ptr<GVMoreGames> GVMoreGames::load() {
    // Loaded for its effect alone; `build` calls GVUI through its static function.
    requireLibraryModule("GVUI");
    auto ads = requireLibraryModule("GVAds").toObject<GVAds>();
    auto timers = platform::requireAs<GVTimer>(libraryModulePath("GVTimer"));
    auto module = std::make_shared<GVMoreGames>(std::move(ads), std::move(timers));
    setGlobal("GVMoreGames", module);
    return module;
}

GVMoreGames::GVMoreGames(std::shared_ptr<GVAds> ads, std::shared_ptr<GVTimer> timers)
    : ads_(std::move(ads)), timers_(std::move(timers)) {}

std::optional<std::string> GVMoreGames::address(const std::optional<std::string>& url) const {
    std::optional<std::string> address = url;
    // Only an absent address falls back to the configuration; an empty text counts as given. With
    // neither, the result stays empty and `open` prints the warning.
    if (!address) {
        const auto config = globalTable("configGVMoreGames");
        if (config) address = config->string("url");
    }
    // The suffix starts with "&", so it continues a query the address already has: "page?a=1"
    // becomes "page?a=1&store=amz".
    if (address && storeBuildIs("amazon")) *address += "&store=amz";
    return address;
}

void GVMoreGames::open(const std::optional<std::string>& url) {
    if (ads_ && ads_->hasMoreGamesNetwork()) {
        ads_->showMoreGames();
        return;
    }
    const auto page = address(url);
    if (!page) {
        platform::print(kNoAddress);
        return;
    }
    // The old page goes only once a new address is known; a call that ends in the network's wall
    // or the warning leaves an open page as it was.
    close();
    build(*page);
}

void GVMoreGames::build(const std::string& address) {
    const double left = globalNumber("screenLeft", 0);
    const double top = globalNumber("screenTop", 0);
    const double width = globalNumber("screenWidth", 480);
    const double height = globalNumber("screenHeight", 320);
    // The fallback follows the values read above: with none of the globals set, 0 + 480 gives 480.
    const double right = globalNumber("screenRight", left + width);

    page_ = platform::display::newGroup();
    auto screen = platform::display::newRect(page_, left, top, width, height);
    screen->setFillColour(45, 45, 45, 255);
    swallowTouches(screen);

    auto label = GVUI::newLabel(Table::of({{"bounds", Table::list({0, 0, 0, 0})},
                                           {"text", "More Games"},
                                           {"font", "Helvetica-Bold"},
                                           {"size", 20},
                                           {"textColor", Table::list({255, 255, 255, 255})},
                                           {"shadow", true},
                                           {"shadowOffSetY", -1}}));
    page_->insert(label);
    label->setPosition(globalNumber("centerX", left + width / 2), top + 23);

    // The module owns the listener and the button, so a strong pointer captured in them would form
    // a cycle and keep the module alive.
    const std::weak_ptr<GVMoreGames> weak =
        std::static_pointer_cast<GVMoreGames>(shared_from_this());
    // The web view fills what the band leaves: at top 0 and height 320 it starts at 44 and is 276
    // high. It is not inserted into `page_`, which is why `close` removes it separately.
    webView_ = platform::nativeGlobal()
                   ->get("newWebView")
                   .call({left, top + kBandHeight, width, height - kBandHeight})
                   .toObject<platform::WebView>();
    requestListener_ = makeFunction([weak](const Args& args) {
        auto self = weak.lock();
        const auto event = arg(args, 0).toTable();
        // Answers true, letting the address load, when the module is gone or the event is not a
        // table.
        return Value(!self || !event || self->urlRequest(event));
    });
    if (webView_)
        webView_->addEventListener(platform::WebView::kRequestEvent, Value(requestListener_));

    closeButton_ = newCloseButton([weak] {
        if (auto self = weak.lock()) self->close();
    });
    page_->insert(closeButton_);
    closeButton_->setPosition(right - closeButton_->width() / 2, top + closeButton_->height() / 2);

    // Requested last, when the listener is in place to hear about this first address too.
    if (webView_) webView_->request(address);
}

void GVMoreGames::close() {
    if (webView_) webView_->removeSelf();
    if (page_) page_->removeSelf();
    // Resetting the pointers makes `isOpen` false and a second `close` harmless, and it stops a
    // pending delayed close from matching this page.
    webView_.reset();
    page_.reset();
    closeButton_.reset();
}

void GVMoreGames::closeLater(double delayMs) {
    if (!timers_ || !page_) return;
    const std::weak_ptr<GVMoreGames> weak =
        std::static_pointer_cast<GVMoreGames>(shared_from_this());
    const std::weak_ptr<platform::Group> page = page_;
    timers_->performWithDelay(delayMs, Value(makeProcedure([weak, page](const Args&) {
                                  auto self = weak.lock();
                                  const auto shown = page.lock();
                                  // The timer acts only if the page it was set for is still the
                                  // current one. If the player closes that page and opens another
                                  // within the delay, the pointers differ and the new page stays.
                                  if (self && shown && self->page_ == shown) self->close();
                              })));
}

bool GVMoreGames::urlRequest(const TablePtr& event) {
    const std::string url = event->stringOr("url", "");
    if (const auto code = event->number("errorCode")) {
        // A cancelled load is no failure: the page stays open and no close is scheduled.
        if (*code == platform::WebView::kCancelled) return true;
        if (*code == platform::WebView::kNotConnected) {
            platform::Runtime::current().service<platform::NativeAlerts>().show(
                {"Error", event->stringOr("errorMessage", ""), {"Ok"}}, {});
        }
        // Any other error closes the page after a second, with or without the alert. The address
        // is still checked below, so a failed store link can also schedule the shorter close;
        // whichever timer fires second finds the page gone.
        closeLater(kErrorCloseDelayMs);
    }
    if (url.starts_with("kestrum:close")) {
        // Closing through the timer lets this handler return its answer before the web view that
        // is calling it is removed.
        closeLater(kCloseDelayMs);
        return false;
    }
    auto& system = platform::Runtime::current().service<platform::SystemServices>();
    if (const auto store = appStoreAddress(url)) {
        closeLater(kCloseDelayMs);
        system.openURL(*store);
        return false;
    }
    if (const auto store = googlePlayAddress(url)) {
        closeLater(kCloseDelayMs);
        system.openURL(*store);
        return false;
    }
    return true;
}

}  // namespace gv
