/*
 * Wraps an HtmlView as the web view's page and connects its two listeners. Link clicks go to
 * request(), which announces the address before loading it, and load outcomes go to follow(),
 * which reports failures as the base class's error codes.
 */
#include "platform/web/DesktopWebView.hpp"

namespace platform {

std::shared_ptr<DesktopWebView> DesktopWebView::create(double width, double height) {
    // The constructor is private, out of reach of std::make_shared.
    auto view = std::shared_ptr<DesktopWebView>(new DesktopWebView(width, height));
    HtmlView::Settings settings;
    settings.width = width;
    settings.height = height;
    view->page_ = HtmlView::create(std::move(settings));
    view->insert(view->page_);
    // The view owns the page and the page owns these listeners, so a strong pointer would close a
    // cycle.
    const std::weak_ptr<DesktopWebView> weak = view;
    view->page_->setLinkListener([weak](const std::string& url) {
        if (auto self = weak.lock()) self->request(url);
    });
    view->page_->setLoadListener([weak](const HtmlView::LoadOutcome& outcome) {
        if (auto self = weak.lock()) self->follow(outcome);
    });
    return view;
}

void DesktopWebView::request(const std::string& url) {
    if (isRemoved()) return;
    // A listener may remove the view and let go of it.
    const auto keepAlive = sharedFromThis();
    // The second isRemoved() matters because announce() can run a listener that removes the view.
    if (announce(url) && !isRemoved()) page_->load(url);
}

void DesktopWebView::follow(const HtmlView::LoadOutcome& outcome) {
    using Kind = HtmlView::LoadOutcome::Kind;
    if (isRemoved()) return;
    switch (outcome.kind) {
        // A page that was shown needs no report; the other kinds each map to one error code.
        case Kind::Shown:
            return;
        case Kind::NoAnswer:
            return announceFailure(outcome.address, kNotConnected, outcome.message);
        case Kind::Cancelled:
            return announceFailure(outcome.address, kCancelled, outcome.message);
        case Kind::Refused:
            return announceFailure(outcome.address, kBadServerResponse, outcome.message);
    }
}

}  // namespace platform
