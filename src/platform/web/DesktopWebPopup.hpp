#pragma once

#include <memory>

#include "platform/display/Group.hpp"
#include "platform/web/HtmlView.hpp"
#include "platform/web/WebPopup.hpp"

namespace platform {

// On the desktop: the page is drawn in the game by an HtmlView in the stage's native layer, above
// every scene and overlay, and it takes the touches inside it before the stage does.
class DesktopWebPopup final : public WebPopup {
public:
    explicit DesktopWebPopup(Runtime& runtime) : runtime_(runtime) {}
    ~DesktopWebPopup() override;

    void show(WebPopupRequest request) override;
    void cancel() override;
    bool isOpen() const override { return view_ && !view_->isRemoved(); }

    // The open popup's view, or null.
    std::shared_ptr<HtmlView> view() const { return isOpen() ? view_ : nullptr; }

private:
    GroupPtr layer() const;

    Runtime& runtime_;
    std::shared_ptr<HtmlView> view_;
};

}  // namespace platform
