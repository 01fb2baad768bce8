#pragma once

#include <memory>

#include "platform/web/HtmlView.hpp"
#include "platform/web/WebView.hpp"

namespace platform {

// On the desktop the page is drawn by an HtmlView, the web popup's renderer, filling the view.
class DesktopWebView final : public WebView {
public:
    static std::shared_ptr<DesktopWebView> create(double width, double height);

    void request(const std::string& url) override;

    const std::shared_ptr<HtmlView>& page() const { return page_; }

private:
    DesktopWebView(double width, double height) : WebView(width, height) {}
    void follow(const HtmlView::LoadOutcome& outcome);

    std::shared_ptr<HtmlView> page_;
};

class DesktopWebViews final : public WebViews {
public:
    explicit DesktopWebViews(Runtime&) {}

protected:
    WebViewPtr create(double width, double height) override {
        return DesktopWebView::create(width, height);
    }
};

}  // namespace platform
