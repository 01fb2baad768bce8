#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/ImageButton.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/web/WebView.hpp"

namespace gv {

class GVAds;
class GVTimer;

// The studio's more-games page, full screen inside the game: a grey screen that takes every
// touch, a "More Games" band with a close button and a web view under it. Taps on store links
// go to the store application, "kestrum:close" closes the page. When the ad configuration has a
// more-games network, that network's wall is shown instead. Loading it also loads `GVUI` and
// `GVAds`; published as `GVMoreGames`.
class GVMoreGames : public Module {
public:
    static constexpr double kBandHeight = 44;
    static constexpr double kCloseDelayMs = 1;
    static constexpr double kErrorCloseDelayMs = 1000;

    static std::shared_ptr<GVMoreGames> load();
    GVMoreGames(std::shared_ptr<GVAds> ads, std::shared_ptr<GVTimer> timers);

    // Shows the page at the address (else `url` of `configGVMoreGames`), or the network's wall.
    // A page already open is replaced.
    void open(const std::optional<std::string>& url = std::nullopt);
    // Removes the page; nothing when none is open.
    void close();

    // Handles a request the web view reports: true when the address may load in the page.
    bool urlRequest(const TablePtr& event);

    bool isOpen() const { return static_cast<bool>(page_); }
    // The open page's group (grey screen, label, close button) and web view, or null.
    const platform::GroupPtr& page() const { return page_; }
    const platform::WebViewPtr& webView() const { return webView_; }
    const std::shared_ptr<ImageButton>& closeButton() const { return closeButton_; }

private:
    std::optional<std::string> address(const std::optional<std::string>& url) const;
    void build(const std::string& address);
    // Closes this page (not one opened after it) once the delay has passed.
    void closeLater(double delayMs);

    std::shared_ptr<GVAds> ads_;
    std::shared_ptr<GVTimer> timers_;
    platform::GroupPtr page_;
    platform::WebViewPtr webView_;
    std::shared_ptr<ImageButton> closeButton_;
    FunctionPtr requestListener_;
};

}  // namespace gv
