/*
 * Asks an ad server for a picture banner with an XML request and turns the answer into an ad page.
 * The constructor fixes the user agent, viewport tag and conversation id, init stores the channel,
 * zone and test flag, and request joins them with values read at the time of the call. The
 * response handler then answers with a page or with no ad, and in one case also fetches a beacon
 * picture.
 */
#include "gvkit/GVQuorvex/quorvex_herewead.hpp"

#include "gvkit/GVQuorvex/AdAnswers.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

std::string element(const std::string& name, const std::string& content) {
    return "<" + name + ">" + content + "</" + name + ">";
}

std::string cdata(const std::string& content) {
    // The opening is 9 characters long and the closing 3, the same lengths that are cut off the
    // values of an answer.
    return "<![CDATA[" + content + "]]>";
}

}  // namespace

quorvex_herewead::quorvex_herewead()
    : ScriptAdAdapter("quorvex_herewead"),
      userAgent_(hostUserAgent()),
      viewportTag_(Quorvex::viewportMetaTagForPlatform()) {
    auto& runtime = platform::Runtime::current();
    // A random number from 1 to 1000000 and the start time in seconds are joined by "_". The id
    // goes out as SessionID and stays the same for all requests of this adapter.
    conversation_ = std::to_string(runtime.random().integer(1, 1000000)) + "_" +
                    std::to_string(runtime.epochSeconds());
}

void quorvex_herewead::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    // Ids may be configured as text or number; a missing one, or one of another type, becomes an
    // empty element in the request.
    channel_ = params ? parameterText(params->get("channelId")).value_or("") : "";
    zone_ = params ? parameterText(params->get("zoneId")).value_or("") : "";
    test_ = params && params->truthy("test");
}

platform::HttpRequest quorvex_herewead::request() const {
    // The host is looked up for each request, unlike the user agent, which was kept at
    // construction. Without a host the client address is empty, and its elements are still sent.
    const auto host = global<Quorvex>("Quorvex");
    const std::string ip = host ? host->clientIPAddress() : std::string();
    const std::string site = setting(kSiteAddress);
    const auto now = std::to_string(platform::Runtime::current().epochSeconds());
    platform::HttpRequest request;
    request.method = "POST";
    request.url = endpoint(kServer, kPath);
    request.headers = {{"User-Agent", userAgent_}};
    // No white space between the elements; the values go in as they are.
    request.body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
        element("Parameters",
                element("CodeVersion", "PHP-20100920") +
                    element("RequestType", test_ ? "TEST" : "LIVE") +
                    element("ResponseType", "XML") + element("ChannelID", channel_) +
                    element("ZoneID", zone_) + element("UserIP", ip) + element("Url", cdata(site)) +
                    element("ReferrerUrl", cdata(site)) + element("SessionID", conversation_) +
                    element("UserAgent", cdata(userAgent_)) + element("Random", now) +
                    element("UserID", userId_) +
                    element("Headers", cdata("Client-IP=" + ip + " |")));
    return request;
}

void quorvex_herewead::requestAd() {
    send<quorvex_herewead>(request(), [](quorvex_herewead& self,
                                         const platform::HttpResponse& response) {
        if (response.isError) return self.answer(false);
        const auto ad = readHereweadAnswer(response.body);
        // This test has to come before the one for an available ad. An answer marked "0" is not
        // available either, so in the other order it would be turned down without its beacon being
        // fetched. The mark also requires both addresses, so the picture address can be read here.
        if (ad.noAdMark()) {
            self.fetchBeacon(*ad.imageUrl);
            return self.answer(false);
        }
        // Past this point both addresses are present. An answer that lacks the existence mark
        // still counts as an ad.
        if (!ad.available()) return self.answer(false);
        self.answer(true, adPage(imageLinkContent(*ad.imageUrl, *ad.clickUrl), self.viewportTag_));
    });
}

void quorvex_herewead::fetchBeacon(const std::string& address) const {
    auto& runtime = platform::Runtime::current();
    platform::HttpRequest request;
    request.url = address;
    // The file name ends in the time in seconds, so beacons fetched within the same second share
    // one name.
    request.downloadTo = platform::Files::pathIn(
        runtime.service<platform::Folders>(),
        kBeaconPrefix + std::to_string(runtime.epochSeconds()), platform::Folders::Base::Temporary);
    // The request goes straight to the client, not through send, because its handler does nothing
    // and needs no living adapter. The answer to the rotation does not wait for it.
    runtime.service<platform::HttpClient>().request(std::move(request),
                                                    [](const platform::HttpResponse&) {});
}

}  // namespace gv
