#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"
#include "platform/core/Function.hpp"

namespace gv {

// HTML banners of the admob server (`networkParams`: `publisherId`, `test`, `appIdentifier`).
// Each request counts itself and says how long the pages have been shown; the answer's own
// viewport is switched off for the host's. Its link listener (`customWebPopupListener`) keeps
// the server's links in the popup, hands "gmsg://" clicks and opens to the server and the
// browser, and opens other links in the browser once each.
class quorvex_admob : public ScriptAdAdapter {
public:
    static constexpr platform::SettingDefinition kServer{"adAdmobServer",
                                                         "http://admob.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kClickHost{"adAdmobClickHost",
                                                            "admob-click.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kTestPublisher{"adAdmobTestPublisher",
                                                                "a000000000000000", true};
    static constexpr const char* kDefaultAppIdentifier = "com.yourcompany.yourapp";
    static constexpr double kLinkDelayMs = 10;

    quorvex_admob();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    // The listener for a web popup that shows this adapter's pages: called with {url}, true lets
    // the address load in the popup.
    FunctionPtr customWebPopupListener();
    bool onLink(const std::string& url);

    // The requests of the run, and the skip count, which runs 1, 2, 3, 4, 0, 1 ...
    int requestCount() const { return requests_; }
    int skipCount() const { return skips_; }
    // The answer's page as the adapter shows it.
    static std::string rewrittenPage(std::string body);
    // The page of an answer's body, or nothing when the body is no HTML page.
    static std::optional<std::string> answerPage(std::string_view body);

private:
    void openLater(const std::string& url);

    std::string model_;
    std::string architecture_;
    std::string encodedModel_;
    std::string encodedArchitecture_;
    std::optional<int> platformCode_;
    std::string userAgent_;
    std::string scriptVersion_ = "afma-sdk-i-v5.0.5";
    std::string publisherId_;
    bool test_ = false;
    std::string appIdentifier_ = kDefaultAppIdentifier;
    int requests_ = 0;
    int skips_ = 0;
    std::int64_t firstRequest_ = 0;
    std::optional<std::string> lastClick_;
    std::optional<std::string> lastOpened_;
    FunctionPtr listener_;
};

}  // namespace gv
