#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gvkit/GVAds/AdNetworkModule.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"
#include "platform/net/HttpClient.hpp"

namespace gv {

// The interstitial network "html_interstitial": fetches a page over HTTP (`requestUrl`, with
// `requestType` "GET" or "POST" and `requestParams`) and shows it full-screen in the web popup
// over a grey screen, with a close button. A page pre-loaded for a screen is kept and shown at
// every later request.
class GVInterstitialHTML : public AdNetworkModule {
public:
    static constexpr const char* kPageFile = "interstitialHTML.html";
    static constexpr double kCloseButtonSize = 44;
    static constexpr double kLinkDelayMs = 10;

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void showInterstitial(const std::string& screen, InterstitialResult result) override;
    // Stored; the network shows whatever arrives.
    void interstitialEnabled(bool enabled) override { enabled_ = enabled; }
    void cacheScreen(const std::string& screen) override;

    // Shows the page in the web popup at a frame of content units, over whatever is on screen
    // (the cached page, else a fresh one); hideFull removes it, also while it is still on its way.
    void showFull(const platform::Bounds& frame);
    void hideFull();
    bool isShowingFull() const { return fullShown_; }

    // The request this network sends (its parameters in the table's order).
    platform::HttpRequest request() const;
    bool isCached() const { return cached_; }
    bool isEnabled() const { return enabled_; }
    // The full-screen layer while an interstitial shows.
    const platform::GroupPtr& layer() const { return layer_; }
    const std::filesystem::path& pageFile() const { return pageFile_; }

private:
    void send(std::function<void(const std::string* page)> done);
    bool writePage(const std::string& page);
    void display();
    bool onLink(const std::string& url);
    void close(bool clicked);
    void openFull(const platform::Bounds& frame);

    std::string url_;
    std::string method_ = "GET";
    TablePtr params_;
    std::filesystem::path pageFile_;
    AdCallback onClick_;
    AdCallback onClose_;
    bool cached_ = false;
    bool enabled_ = true;
    platform::GroupPtr layer_;
    // A full web ad: shown, and the number of its latest request (an older answer is dropped).
    bool fullShown_ = false;
    int fullRequest_ = 0;
};

}  // namespace gv
