/*
 * Fetches a picture banner with its parameters in the query string and carries an id from one
 * answer into the next request. init() supplies the key, request() reads clientId_, and the
 * handler in requestAd() replaces it. A second request sent before the first answer arrives
 * therefore repeats the old id.
 */
#include "gvkit/GVQuorvex/quorvex_inneractive.hpp"

#include "gvkit/GVQuorvex/AdAnswers.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"

namespace gv {

quorvex_inneractive::quorvex_inneractive()
    : ScriptAdAdapter("quorvex_inneractive"),
      viewportTag_(Quorvex::viewportMetaTagForPlatform()),
      userAgent_(hostUserAgent()) {}

void quorvex_inneractive::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    clientKey_ = params ? parameterText(params->get("clientKey")).value_or("") : "";
}

platform::HttpRequest quorvex_inneractive::request() const {
    platform::HttpRequest request;
    request.url = endpoint(kServer, kPath) + "?aid=" + clientKey_ + "&v=" + kProtocolVersion +
                  "&cid=" + clientId_ + "&ow=320&oh=53";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"User-Agent", userAgent_}};
    return request;
}

void quorvex_inneractive::requestAd() {
    send<quorvex_inneractive>(
        request(), [](quorvex_inneractive& self, const platform::HttpResponse& response) {
            // A failed request leaves clientId_ as it was, so the next one sends the same id
            // again.
            if (response.isError) return self.answer(false);
            const auto answer = readInneractiveAnswer(response.body);
            // Every answer the server gives names the client id of the next request.
            self.clientId_ = answer.clientId;
            // Tested before the two addresses are dereferenced, but after the id is stored, so an
            // answer without an ad still renews the id.
            if (!answer.available()) return self.answer(false);
            self.answer(true, adPage(imageLinkContent(*answer.imageUrl, *answer.clickUrl),
                                     self.viewportTag_));
        });
}

}  // namespace gv
