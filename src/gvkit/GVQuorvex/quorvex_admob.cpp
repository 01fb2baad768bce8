/*
 * Requests HTML banners, rewrites the pages that come back and decides what happens to links
 * tapped in them. The constructor and init gather the device and account values, requestAd puts
 * them into the query with its running counters, and the response goes through answerPage and
 * rewrittenPage to the answer event. Links arrive separately through the popup listener, which
 * asks onLink. The last click and the last opened address are remembered between links, and
 * requestAd clears both for the next ad.
 */
#include "gvkit/GVQuorvex/quorvex_admob.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVQuorvex/AdAnswers.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "gvkit/GVTimer.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/net/Url.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr int kSkipCycle = 4;

// Writes "_disabled" after "viewport" wherever a meta start tag begins with a name attribute
// whose value begins with it.
std::string disableViewports(const std::string& page) {
    // The page is copied in pieces, with `from` at the first character not yet copied. A tag with
    // name="viewport" comes out with name="viewport_disabled", so a browser no longer takes it as
    // a viewport setting; the rest of the page stays as it is.
    std::string out;
    out.reserve(page.size());
    std::size_t from = 0;
    for (auto at = page.find("<meta"); at != std::string::npos; at = page.find("<meta", at + 1)) {
        std::size_t i = at + 5;
        while (i < page.size() && (page[i] == ' ' || page[i] == '\t' || page[i] == '\n')) ++i;
        // The index can reach the end of the page here but not pass it. compare accepts that
        // position and reports a mismatch, whereas a larger one would throw.
        if (page.compare(i, 5, "name=") != 0) continue;
        i += 5;
        if (i < page.size() && (page[i] == '"' || page[i] == '\'')) ++i;
        if (page.compare(i, 8, "viewport") != 0) continue;
        i += 8;
        out.append(page, from, i - from);
        out += "_disabled";
        from = i;
    }
    out.append(page, from, std::string::npos);
    return out;
}

std::string hostOf(const std::string& address) {
    // The result is a string of its own, so it stays valid when the address was a temporary, as
    // with the endpoint passed in onLink.
    return std::string(platform::SystemServices::hostOf(address));
}

}  // namespace

// The host's values are read once, here. If the host is not published or has no platform code yet,
// platformCode_ stays empty for the life of the adapter and init keeps the default script version.
quorvex_admob::quorvex_admob()
    : ScriptAdAdapter("quorvex_admob"), platformCode_(hostPlatform()), userAgent_(hostUserAgent()) {
    const auto& device = platform::Runtime::current().service<platform::DeviceInfo>().profile();
    model_ = device.model;
    architecture_ = device.architecture;
}

void quorvex_admob::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    publisherId_ = params ? parameterText(params->get("publisherId")).value_or("") : "";
    test_ = params && params->truthy("test");
    appIdentifier_ =
        params ? params->stringOr("appIdentifier", kDefaultAppIdentifier) : kDefaultAppIdentifier;
    // The encoded forms are made here and used by requestAd, so init has to run before the first
    // request; until then both are empty.
    encodedModel_ = platform::formEncode(model_);
    encodedArchitecture_ = platform::formEncode(architecture_);
    if (platformCode_ == Quorvex::PLATFORM_ANDROID) scriptVersion_ = "afma-sdk-a-v4.3.1";
}

void quorvex_admob::requestAd() {
    lastClick_.reset();
    lastOpened_.reset();
    if (test_) publisherId_ = setting(kTestPublisher);
    auto& runtime = platform::Runtime::current();
    const std::int64_t now = runtime.epochSeconds();
    if (++requests_ == 1) firstRequest_ = now;
    // The count is raised before it is sent: the first four requests carry 1 to 4, the fifth
    // reaches 5 and wraps to 0.
    if (++skips_ > kSkipCycle) skips_ = 0;
    std::string extra;
    std::string pageTime = "1";
    // The first request has no earlier one to measure from and sends the fixed time "1". Later
    // ones send the time since the first in milliseconds, at whole-second precision: 30 seconds
    // give 30000.
    if (requests_ > 1) {
        extra = "&prl=" + std::to_string(runtime.random().integer(500, 600)) + "&net=wi";
        pageTime = std::to_string((now - firstRequest_) * 1000);
    }
    platform::HttpRequest request;
    request.url =
        endpoint(kServer, "/mads/gma") + "?u_audio=1&hl=en&preqs=" + std::to_string(requests_) +
        "&app_name=" + appIdentifier_ + "&u_h=480&cap_bs=1&u_so=p&u_w=320&ptime=" + pageTime +
        "&js=" + scriptVersion_ + "&slotname=" + publisherId_ + "&platform=" + encodedModel_ +
        "&submodel=" + encodedArchitecture_ +
        "&u_sd=2&format=320x50_mb&output=html&region=mobile_app&u_tz=-120&ex=1&"
        "client_sdk=1&askip=" +
        std::to_string(skips_) + "&caps=SdkAdmobApiForAds&jsv=3" + extra +
        (test_ ? "&adtest=on" : "");
    request.headers = {{"User-Agent", userAgent_}};
    send<quorvex_admob>(
        std::move(request), [](quorvex_admob& self, const platform::HttpResponse& response) {
            const auto page = response.isError ? std::nullopt : answerPage(response.body);
            if (!page) return self.answer(false);
            self.answer(true, *page);
        });
}

std::optional<std::string> quorvex_admob::answerPage(std::string_view body) {
    // The test is for the bare lower-case tag anywhere in the body; an html tag with attributes
    // does not match, and the answer then counts as no ad.
    if (body.find("<html>") == std::string_view::npos) return std::nullopt;
    return rewrittenPage(std::string(body));
}

std::string quorvex_admob::rewrittenPage(std::string body) {
    // The page's own viewport tags must be disabled before the host's tag goes in. In the other
    // order the host's tag would be disabled as well, since it has the same form.
    std::string page = disableViewports(body);
    replaceAll(page, "<head>",
               "<head>" + Quorvex::viewportMetaTagForPlatform() + "<meta charset='utf-8'>");
    return page;
}

// Links ----------------------------------------------------------------------------------------

FunctionPtr quorvex_admob::customWebPopupListener() {
    if (!listener_) {
        // The adapter owns the listener, so the listener holds it weakly; a strong pointer would
        // make a cycle and keep both alive.
        const std::weak_ptr<quorvex_admob> weak =
            std::static_pointer_cast<quorvex_admob>(shared_from_this());
        listener_ = makeFunction([weak](const Args& args) {
            auto self = weak.lock();
            const auto event = arg(args, 0).toTable();
            // When the adapter is gone or the event is no table, the answer is true and the popup
            // loads the address.
            return Value(!self || !event || self->onLink(event->stringOr("url", "")));
        });
    }
    return listener_;
}

void quorvex_admob::openLater(const std::string& url) {
    const auto timers = platform::requireAs<GVTimer>(libraryModulePath("GVTimer"));
    // The address is captured by value because the procedure runs after onLink has returned. The
    // browser is opened first, then the popup is cancelled; without the timer module neither
    // happens.
    const auto later = makeProcedure([url](const Args&) {
        platform::Runtime::current().service<platform::SystemServices>().openURL(url);
        platform::nativeGlobal()->get("cancelWebPopup").call();
    });
    if (timers) timers->performWithDelay(kLinkDelayMs, Value(later));
}

bool quorvex_admob::onLink(const std::string& url) {
    if (url.find("file://") != std::string::npos) return true;
    if (url.find("gmsg://") != std::string::npos) {
        const auto link = readGmsgLink(url);
        if (!link.target) return true;
        const std::string& target = *link.target;
        // The click address is fetched in the background and its response ignored. The same target
        // directly after itself is not fetched again.
        if (link.path == "/click" && lastClick_ != target) {
            platform::HttpRequest ping;
            ping.url = target;
            platform::Runtime::current().service<platform::HttpClient>().request(
                std::move(ping), [](const platform::HttpResponse&) {});
            lastClick_ = target;
        } else if (link.path == "/open") {
            // lastOpened_ is shared with the plain web links below, so a target opened here and
            // then reported as a web link opens once.
            if (lastOpened_ != target) {
                openLater(target);
                lastOpened_ = target;
            } else {
                lastOpened_.reset();
            }
        }
        return true;
    }
    const bool web =
        url.find("http://") != std::string::npos || url.find("https://") != std::string::npos ||
        url.find("tel:") != std::string::npos || url.find("mailto:") != std::string::npos;
    if (!web) return true;
    const std::string host = hostOf(url);
    const std::string clickHost = setting(kClickHost);
    // Addresses on the ad server or the click host stay in the popup. The click host setting may
    // be a bare host name, which is compared as it stands, or an address, whose host is taken
    // first.
    if (host == hostOf(endpoint(kServer, "")) ||
        host == (clickHost.find("://") == std::string::npos ? clickHost : hostOf(clickHost))) {
        return true;
    }
    // A link reported twice in a row opens once; a third report opens it again.
    if (lastOpened_ != url) {
        openLater(url);
        lastOpened_ = url;
    } else {
        lastOpened_.reset();
    }
    // False keeps the address out of the popup, also for the repeated report that opened nothing.
    return false;
}

}  // namespace gv
