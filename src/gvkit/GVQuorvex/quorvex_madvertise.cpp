/*
 * Posts the user agent to an address that names the site token and shows the returned HTML as the
 * banner. init() prepares the token and the agent, request() combines them, and requestAd() passes
 * the body through answerPage(), which decides whether there is an ad at all.
 */
#include "gvkit/GVQuorvex/quorvex_madvertise.hpp"

#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/net/Url.hpp"

namespace gv {

quorvex_madvertise::quorvex_madvertise()
    : ScriptAdAdapter("quorvex_madvertise"), viewportTag_(Quorvex::viewportMetaTagForPlatform()) {}

void quorvex_madvertise::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    token_ = params ? parameterText(params->get("clientToken")).value_or("") : "";
    test_ = params && params->truthy("test");
    // Encoded here once, since request() puts it into the form body unchanged.
    encodedUserAgent_ = platform::formEncode(hostUserAgent());
}

platform::HttpRequest quorvex_madvertise::request() const {
    platform::HttpRequest request;
    request.method = "POST";
    // The token is the last part of the path: "abc" gives "/site/abc". In test mode token_ is not
    // used.
    request.url = endpoint(kServer, "/site/" + (test_ ? setting(kTestToken) : token_));
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Accept", "text/html"}};
    request.body = "ua=" + encodedUserAgent_;
    return request;
}

void quorvex_madvertise::requestAd() {
    send<quorvex_madvertise>(
        request(), [](quorvex_madvertise& self, const platform::HttpResponse& response) {
            const auto page =
                response.isError ? std::nullopt : answerPage(response.body, self.viewportTag_);
            // A failed request and an empty body both arrive here as nothing.
            if (!page) return self.answer(false);
            self.answer(true, *page);
        });
}

std::optional<std::string> quorvex_madvertise::answerPage(std::string_view body,
                                                          std::string_view viewportTag) {
    if (body.empty()) return std::nullopt;
    return adPage(body, viewportTag);
}

}  // namespace gv
