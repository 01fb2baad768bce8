#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// A banner from any address that answers with HTML (`networkParams`: `requestUrl`,
// `requestType` "GET" or "POST", `requestParams`, and `rawResponse` to show the answer as it is
// instead of inside an ad page).
class quorvex_customHtml : public ScriptAdAdapter {
public:
    quorvex_customHtml();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    // The request `requestAd` sends.
    platform::HttpRequest request() const;

    // The page of an answer's body: the body itself when raw, else an ad page around it; nothing
    // for an empty body.
    static std::optional<std::string> answerPage(std::string_view body, bool raw,
                                                 std::string_view viewportTag);

private:
    std::string viewportTag_;
    std::string url_;
    std::string method_ = "GET";
    TablePtr params_;
    bool raw_ = false;
};

}  // namespace gv
