/*
 * Shows a web page as an HtmlView placed in the stage's native layer. show() replaces any open
 * popup, wires up the link listener, inserts the view and then loads the address; cancel() and the
 * destructor take the view off the stage.
 */
#include "platform/web/DesktopWebPopup.hpp"

#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

DesktopWebPopup::~DesktopWebPopup() {
    if (view_ && !view_->isRemoved()) view_->removeSelf();
}

GroupPtr DesktopWebPopup::layer() const {
    return runtime_.service<Stage>().nativeLayer();
}

void DesktopWebPopup::show(WebPopupRequest request) {
    cancel();
    HtmlView::Settings settings;
    settings.width = request.frame.width();
    settings.height = request.frame.height();
    settings.background = request.hasBackground;
    settings.baseDirectory = request.baseDirectory;
    auto view = HtmlView::create(std::move(settings));
    view->setPosition(request.frame.xMin, request.frame.yMin);
    // The listener belongs to the view, so a strong pointer here would keep the view alive through
    // itself.
    const std::weak_ptr<HtmlView> weak = view;
    view->setLinkListener([weak, listener = std::move(request.urlRequest)](const std::string& url) {
        // Without a listener every link loads; with one, its answer decides, and it may itself
        // have closed the popup.
        const bool loads = listener ? listener(url) : true;
        if (auto self = weak.lock(); self && loads && !self->isRemoved()) self->load(url);
    });
    layer()->insert(view);
    view_ = view;
    view->load(request.address);
}

void DesktopWebPopup::cancel() {
    if (view_ && !view_->isRemoved()) view_->removeSelf();
    view_.reset();
}

}  // namespace platform
