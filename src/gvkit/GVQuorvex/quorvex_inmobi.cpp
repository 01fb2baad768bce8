/*
 * Asks an ad server for one picture banner by form POST and wraps the answer in an HTML page. The
 * constructor and init() gather what stays the same between requests, request() builds the POST
 * from it, and requestAd() sends it and reports a page or false through answer(). init() has to
 * come first, since the site id and the SDK text are empty until then.
 */
#include "gvkit/GVQuorvex/quorvex_inmobi.hpp"

#include "gvkit/GVQuorvex/AdAnswers.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/net/Url.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kAndroidSdk = "InMobi_AndroidSDK=1.1 (Specs)";
constexpr const char* kIosSdk = "inmobi_iossdk=3.0.2 (iPhone; iPhone OS 4.2; HW iPhone3,1)";
constexpr const char* kBannerSlot = "9";

}  // namespace

quorvex_inmobi::quorvex_inmobi()
    : ScriptAdAdapter("quorvex_inmobi"),
      userAgent_(hostUserAgent()),
      viewportTag_(Quorvex::viewportMetaTagForPlatform()) {}

void quorvex_inmobi::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    siteId_ = params ? parameterText(params->get("clientKey")).value_or("") : "";
    test_ = params && params->truthy("test");
    const auto& device = platform::Runtime::current().service<platform::DeviceInfo>().profile();
    // Any platform name other than "Android" gets the iOS text.
    sdk_ = device.platformName == "Android" ? kAndroidSdk : kIosSdk;
    encodedSdk_ = platform::formEncode(sdk_);
}

platform::HttpRequest quorvex_inmobi::request() const {
    const std::string site = test_ ? setting(kTestSiteId) : siteId_;
    platform::HttpRequest request;
    request.method = "POST";
    request.url = endpoint(test_ ? kSandboxServer : kLiveServer, kPath);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"X-Mkhoj-SiteID", site},
                       {"User-Agent", sdk_},
                       {"X-Inmobi-Phone-Useragent", userAgent_},
                       {"Mk-Banner-Size", kBannerSlot}};
    // The SDK text holds spaces and an equals sign, so the form body takes its encoded copy while
    // the User-Agent header takes it raw.
    request.body =
        "mk-siteid=" + site +
        "&u-id=&mk-carrier=&mk-version=pr-SPEC-ATATA-20090521&h-user-agent=" + encodedSdk_ +
        "&d-localization=en_US&d-netType=wifi&mk-ad-slot=" + kBannerSlot;
    return request;
}

void quorvex_inmobi::requestAd() {
    send<quorvex_inmobi>(request(), [](quorvex_inmobi& self,
                                       const platform::HttpResponse& response) {
        // A failed request ends like an answer without an ad, and its body is not parsed.
        const auto ad = response.isError ? std::nullopt : readInmobiAnswer(response.body);
        if (!ad) return self.answer(false);
        self.answer(true, adPage(imageLinkContent(ad->imageUrl, ad->clickUrl), self.viewportTag_));
    });
}

}  // namespace gv
