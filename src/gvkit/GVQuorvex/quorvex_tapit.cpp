/*
 * Requests ads from one server and sorts the answers by their content, not by the request that
 * caused them. request() builds the address and the sends all end in handle(), which reports to
 * the banner rotation through answer(), shows a native alert or opens a web popup with showPage().
 * state_, callback_ and the position belong to the interstitial: requestInterstitialAds() sets
 * them for the answer that comes later, and closeInterstitialAds() drops the state and the
 * callback. Links followed in the popup come back through onLink().
 */
#include "gvkit/GVQuorvex/quorvex_tapit.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "gvkit/GVTimer.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Stage.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/Url.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr const char* kPageBodyStyle = "margin:0; padding:0; text-align:center";

}  // namespace

quorvex_tapit::quorvex_tapit()
    : ScriptAdAdapter("quorvex_tapit"),
      viewportTag_(Quorvex::viewportMetaTagForPlatform()),
      platformCode_(hostPlatform()) {}

void quorvex_tapit::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    zone_ = params ? parameterText(params->get("zoneId")).value_or("") : "";
    test_ = params && params->truthy("test");
    // Only an explicit false turns alerts off; a missing key, or networkParams that are no table,
    // leaves them on.
    alertAds_ = !(params && params->get("enableAlertAds") == Value(false));
    swapButtons_ = params && params->truthy("swapButtons");
    if (test_) mode_ = "test";
    encodedUserAgent_ = platform::formEncode(hostUserAgent());
}

platform::HttpRequest quorvex_tapit::request(std::optional<int> adType) const {
    // platformCode_ may hold no value; the comparison is then false and the iOS parameters are
    // sent.
    const bool android = platformCode_ == Quorvex::PLATFORM_ANDROID;
    // clang-format off
    std::vector<std::pair<std::string, std::string>> query = {
        {"zone",             test_ ? setting(kTestZone) : zone_},
        {"ua",               encodedUserAgent_},
        {"udid",             ""},
        {"format",           "json"},
        {"carrier",          "unknown"},
        {"connection_speed", "1"},
        {"plugin",           std::string("tapitkestrumsdk-") + kVersion},
        {"mode",             mode_},
    };
    // clang-format on
    if (adType) query.emplace_back("adtype", std::to_string(*adType));
    if (android) {
        query.emplace_back("sdk", "android-v1.7.1");
    } else {
        query.emplace_back("client", "iOS-SDK");
        query.emplace_back("version", "2.0.0");
    }
    // Each pair ends in "&", the last one too: an alert request on Android closes with
    // "adtype=10&sdk=android-v1.7.1&".
    platform::HttpRequest request;
    request.url = endpoint(kServer, kPath) + "?";
    // The values go as they are: the user agent is encoded already.
    for (const auto& [key, value] : query) request.url += key + "=" + value + "&";
    return request;
}

void quorvex_tapit::requestAd() {
    send<quorvex_tapit>(request(), [](quorvex_tapit& self, const platform::HttpResponse& response) {
        self.handle(response);
    });
}

void quorvex_tapit::requestInterstitialAds(double x, double y, Callback callback) {
    // Kept for showPage(), which needs the position only once the answer has brought a tall ad.
    x_ = x;
    y_ = y;
    callback_ = std::move(callback);
    // Set before the send, so that handle() finds it however soon the answer comes.
    state_ = State::Requested;
    send<quorvex_tapit>(
        request(kInterstitialAdType),
        [](quorvex_tapit& self, const platform::HttpResponse& response) { self.handle(response); });
}

void quorvex_tapit::requestAlertAds() {
    send<quorvex_tapit>(
        request(kAlertAdType),
        [](quorvex_tapit& self, const platform::HttpResponse& response) { self.handle(response); });
}

void quorvex_tapit::closeInterstitialAds() {
    state_ = State::Idle;
    callback_ = nullptr;
    platform::nativeGlobal()->get("cancelWebPopup").call();
}

void quorvex_tapit::tell(const std::string& message) const {
    // A tall ad can also answer a plain banner request, when there may be no callback to tell.
    if (callback_) callback_(message);
}

// Answers -----------------------------------------------------------------------------------

void quorvex_tapit::handle(const platform::HttpResponse& response) {
    if (response.isError || response.body.empty()) return answer(false);
    const TapitAnswer ad = readTapitAnswer(response.body);
    switch (ad.kind) {
        case TapitAnswer::Kind::Error:
            if (state_ == State::Requested) {
                // The callback is taken out and the state reset before the call, so a callback
                // that starts a new interstitial request at once does not have its new state and
                // callback wiped afterwards.
                const auto callback = std::exchange(callback_, nullptr);
                state_ = State::Idle;
                if (callback) callback("notavailable");
            }
            return answer(false);
        case TapitAnswer::Kind::Unavailable:
            return answer(false);
        case TapitAnswer::Kind::Alert:
            if (!alertAds_) return answer(false);
            showAlert(ad);
            // The page is empty because the alert itself is the ad; true still tells the rotation
            // that there was one.
            return answer(true, "");
        case TapitAnswer::Kind::Markup:
            break;
    }
    std::string markup = ad.html;
    // HTML ignores the renamed attribute, so a link's wish for another window or frame has no
    // effect.
    replaceAll(markup, "target=", "target_disabled=");
    const std::string page = adPage(markup, viewportTag_, kPageBodyStyle);
    if (!ad.isTall()) return answer(true, page);
    // A tall ad is the adapter's own: the banner rotation hears nothing of it.
    showPage(page, ad.width, ad.height);
    state_ = State::Displaying;
    tell("displaying");
}

void quorvex_tapit::showAlert(const TapitAnswer& ad) {
    platform::NativeAlerts::Alert alert;
    alert.message = ad.title;
    alert.buttons = swapButtons_ ? std::vector<std::string>{ad.callToAction, ad.decline}
                                 : std::vector<std::string>{ad.decline, ad.callToAction};
    // Buttons count from 1: unswapped, the call to action stands second and is 2. Any other number
    // opens nothing.
    const int callToAction = swapButtons_ ? 1 : 2;
    platform::Runtime::current().service<platform::NativeAlerts>().show(
        alert, [callToAction, url = ad.clickUrl](int button) {
            if (button == callToAction) {
                platform::Runtime::current().service<platform::SystemServices>().openURL(url);
            }
        });
}

// The adapter's own popup ---------------------------------------------------------------------

void quorvex_tapit::showPage(const std::string& page, double width, double height) {
    auto& runtime = platform::Runtime::current();
    const auto& folders = runtime.service<platform::Folders>();
    const auto file =
        platform::Files::pathIn(folders, kPageFile, platform::Folders::Base::Temporary);
    // The popup loads the page by its file name, so it has to be written first.
    if (const auto problem = platform::Files::writeText(file, page)) {
        platform::print("GVAds :: Warning :: The tapit page could not be written: " + *problem);
        return;
    }
    // Pixels per content unit. On Android a page of very fine pixels shows at half that scale,
    // kept centred on the rectangle asked for.
    const double scale = runtime.service<platform::Stage>().metrics().pixelScale;
    double x = x_;
    double y = y_;
    // At scale 4 an ad of 320 x 53 becomes 320 / 2 + 1 = 161 wide and 53 / 2 + 2 = 28.5 high,
    // while x moves by (320 - 161) / 2 = 79.5 and y by (53 - 28.5) / 2 = 12.25. The shifts need
    // the old width and height, so these are overwritten last.
    if (platformCode_ == Quorvex::PLATFORM_ANDROID && scale > 2) {
        const double half = scale / 2;
        const double smallerWidth = width / half + 1;
        const double smallerHeight = height / half + 2;
        x += (width - smallerWidth) / 2;
        y += (height - smallerHeight) / 2;
        width = smallerWidth;
        height = smallerHeight;
    }
    if (scale > 4) {
        width *= 2;
        height *= 2;
    }
    // The popup's listener may outlive the adapter, so it holds it weakly; once the adapter is
    // gone it returns false for every address.
    const std::weak_ptr<quorvex_tapit> weak =
        std::static_pointer_cast<quorvex_tapit>(shared_from_this());
    auto options =
        Table::of({{"baseUrl", folders.temporaryDirectory().string()}, {"hasBackground", false}});
    options->set("urlRequest", makeFunction([weak](const Args& args) {
                     auto self = weak.lock();
                     const auto event = arg(args, 0).toTable();
                     return Value(self && event && self->onLink(event->stringOr("url", "")));
                 }));
    const auto native = platform::nativeGlobal();
    // Closes a popup left from an earlier ad before the new one opens.
    native->get("cancelWebPopup").call();
    // The file name is the same for each ad; the seconds make the address differ, so that a cache
    // does not take it for an earlier page.
    const std::string address =
        std::string(kPageFile) + "?" + std::to_string(runtime.epochSeconds());
    native->get("showWebPopup").call({x, y, width, height, address, options});
}

bool quorvex_tapit::onLink(const std::string& url) {
    // The popup's own page has a file address and gets true. Any other address counts as a tap on
    // the ad and gets false, because it is opened outside the popup.
    if (url.starts_with("file://")) return true;
    tell("adclicked");
    const auto timers = platform::requireAs<GVTimer>(libraryModulePath("GVTimer"));
    // The delay lets the popup's listener return before the popup is closed. The procedure holds
    // only the address, so it does not depend on the adapter still being there.
    const auto later = makeProcedure([url](const Args&) {
        platform::Runtime::current().service<platform::SystemServices>().openURL(url);
        platform::nativeGlobal()->get("cancelWebPopup").call();
    });
    if (timers) timers->performWithDelay(kLinkDelayMs, Value(later));
    return false;
}

}  // namespace gv
