#pragma once

#include <functional>
#include <optional>
#include <string>

#include "gvkit/GVQuorvex/AdAnswers.hpp"
#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// Banners, tall ads and alert ads of the tapit server (`networkParams`: `zoneId`, `test`,
// `enableAlertAds` (true unless false), `swapButtons`). A short ad is a page for the banner
// rotation; a tall one (53 units or more) the adapter shows itself in its own web popup at the
// interstitial position, and it tells the interstitial caller "displaying", "adclicked" or
// "notavailable". An alert ad is a native alert whose call to action opens the ad's address.
class quorvex_tapit : public ScriptAdAdapter {
public:
    static constexpr platform::SettingDefinition kServer{"adTapitServer",
                                                         "http://tapit.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kTestZone{"adTapitTestZone", "0000", true};
    static constexpr const char* kPath = "/adrequest.php";
    static constexpr const char* kVersion = "1.0";
    static constexpr const char* kPageFile = "webview_tapit.html";
    static constexpr double kLinkDelayMs = 10;
    static constexpr int kInterstitialAdType = 2;
    static constexpr int kAlertAdType = 10;

    enum class State { Idle, Requested, Displaying };
    using Callback = std::function<void(const std::string& message)>;

    quorvex_tapit();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;
    // A tall ad at (x, y), whose course the callback hears.
    void requestInterstitialAds(double x, double y, Callback callback);
    void requestAlertAds();
    // Back to idle: the callback is forgotten and the popup closed.
    void closeInterstitialAds();

    // The request for an ad type (none for a banner).
    platform::HttpRequest request(std::optional<int> adType = std::nullopt) const;
    State state() const { return state_; }
    const std::string& mode() const { return mode_; }

private:
    void handle(const platform::HttpResponse& response);
    void showAlert(const TapitAnswer& answer);
    void showPage(const std::string& page, double width, double height);
    bool onLink(const std::string& url);
    void tell(const std::string& message) const;

    std::string viewportTag_;
    std::optional<int> platformCode_;
    std::string zone_;
    bool test_ = false;
    bool alertAds_ = true;
    bool swapButtons_ = false;
    std::string mode_;
    std::string encodedUserAgent_;
    State state_ = State::Idle;
    Callback callback_;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace gv
