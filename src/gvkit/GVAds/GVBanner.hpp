#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "gvkit/GVAds/AdNetworks.hpp"
#include "gvkit/GVPausableTimer.hpp"
#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"

namespace gv {

class GVTimer;

// The banner rotation: keeps one banner on screen by drawing a banner network by weight, asking
// it for a banner, giving up after 15 s, keeping a banner that arrived for the cycling period
// before drawing again, and replacing a network that failed by the untried network of smallest
// backfill priority. Native modules show their banners themselves; script adapters answer with
// "quorvex_adResponse", whose page is shown in a 320 x 50 web popup. Loaded by the ad facade.
class GVBanner : public Module {
public:
    static constexpr double kRequestTimeOutMs = 15000;
    static constexpr double kDefaultCyclingPeriod = 30;
    static constexpr const char* kAnswerEvent = "quorvex_adResponse";
    static constexpr const char* kPageFile = "webview.html";

    // The network names of the document and their modules; the script adapters' lie in the
    // folder GVQuorvex.
    static std::span<const AdNetworkRow> networkTable();
    // A further network name that entries of the document may use.
    void addNetworkType(const std::string& name, const std::string& modulePath,
                        bool scriptAdapter) {
        types_.add(name, modulePath, scriptAdapter);
    }

    enum class RequestState { Waiting, Canceled };

    // Reads the user agent, publishes the host `Quorvex`.
    static std::shared_ptr<GVBanner> load();
    GVBanner(std::shared_ptr<GVTimer> timers, std::string userAgent);

    void addNetwork(const AdNetworkEntry& entry);
    // Starts a banner request: with a network's name, or a fresh draw.
    void showBanner(std::optional<std::string> network = std::nullopt);
    void hideBanner();
    // Where banners are placed: the point a native module receives with the next request, and
    // where a script answer is placed when it arrives.
    void setBannerPosition(double x, double y);
    void setAnchorPoint(std::optional<BannerAnchor> anchor);
    void setConfiguration(const BannerConfiguration& configuration);

    // What the rotation holds, for the facade and for tests.
    const RegisteredNetworks& networks() const { return networks_; }
    std::optional<RequestState> requestState(const std::string& network) const;
    const std::string& currentNetwork() const { return current_; }
    const std::optional<std::string>& pendingRequest() const { return pending_; }
    const std::vector<std::string>& triedNetworks() const { return tried_; }
    double cyclingPeriod() const { return cyclingPeriod_; }
    bool isShown() const { return shown_; }
    bool isPopupOpen() const { return popupOpen_; }
    bool hasQuorvexListeners() const { return static_cast<bool>(answerListener_); }
    const std::shared_ptr<Quorvex>& host() const { return host_; }

private:
    std::string draw() const;
    void startTimeOut(const std::string& network);
    void handleResult(bool success, const std::optional<std::string>& network);
    void handleFailure(const std::string& network, std::optional<RequestState> state);
    void backfill();
    void cycle();
    void onAnswer(const TablePtr& answer);
    void showPage(const std::string& page, double left, double top);
    bool onLink(const std::string& url);
    void installAnswerListener();
    std::shared_ptr<GVBanner> self();
    PausableTimerPtr after(double ms, std::function<void(GVBanner&)> action, bool tracked);

    std::shared_ptr<GVTimer> timers_;
    std::shared_ptr<Quorvex> host_;
    AdNetworkTable types_{networkTable()};
    RegisteredNetworks networks_;
    std::map<std::string, RequestState> states_;
    std::string current_;
    std::vector<std::string> tried_;
    std::optional<std::string> pending_;
    double x_ = 0;
    double y_ = 0;
    std::optional<BannerAnchor> anchor_;
    double cyclingPeriod_ = kDefaultCyclingPeriod;
    PausableTimerPtr timeOut_;
    std::string timeOutOwner_;
    PausableTimerPtr cycleTimer_;
    bool shown_ = false;
    bool scriptHidden_ = true;
    bool popupOpen_ = false;
    FunctionPtr answerListener_;
};

}  // namespace gv
