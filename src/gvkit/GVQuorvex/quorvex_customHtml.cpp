/*
 * Fetches a banner from a configured address and answers with its HTML. init stores the address,
 * method, parameters and raw flag, request builds the call from them, and the response handler
 * passes the body with the raw flag and the viewport tag to answerPage.
 */
#include "gvkit/GVQuorvex/quorvex_customHtml.hpp"

#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"

namespace gv {

// The viewport tag is made once here and reused for each answer.
quorvex_customHtml::quorvex_customHtml()
    : ScriptAdAdapter("quorvex_customHtml"), viewportTag_(Quorvex::viewportMetaTagForPlatform()) {}

void quorvex_customHtml::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto params = networkParams.toTable();
    url_ = params ? params->stringOr("requestUrl", "") : "";
    method_ = params ? params->stringOr("requestType", "GET") : "GET";
    // A null table is allowed, since formRequest treats it as having no parameters.
    params_ = params ? params->table("requestParams") : nullptr;
    raw_ = params && params->get("rawResponse") == Value(true);
}

platform::HttpRequest quorvex_customHtml::request() const {
    return formRequest(url_, method_, params_);
}

void quorvex_customHtml::requestAd() {
    send<quorvex_customHtml>(
        request(), [](quorvex_customHtml& self, const platform::HttpResponse& response) {
            const auto page = response.isError
                                  ? std::nullopt
                                  : answerPage(response.body, self.raw_, self.viewportTag_);
            if (!page) return self.answer(false);
            self.answer(true, *page);
        });
}

std::optional<std::string> quorvex_customHtml::answerPage(std::string_view body, bool raw,
                                                          std::string_view viewportTag) {
    // An empty body is refused before the raw flag is looked at, so raw mode does not answer with
    // an empty page either.
    if (body.empty()) return std::nullopt;
    return raw ? std::string(body) : adPage(body, viewportTag);
}

}  // namespace gv
