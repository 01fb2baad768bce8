/*
 * Makes the desktop popup the default and implements the recording one, whose open popup is the
 * last request in its list as long as the open flag is set.
 */
#include "platform/web/WebPopup.hpp"

#include "platform/web/DesktopWebPopup.hpp"

namespace platform {

std::shared_ptr<WebPopup> WebPopup::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopWebPopup>(runtime);
}

void RecordingWebPopup::show(WebPopupRequest request) {
    shown_.push_back(std::move(request));
    open_ = true;
}

void RecordingWebPopup::cancel() {
    ++cancels_;
    open_ = false;
}

const WebPopupRequest* RecordingWebPopup::openPopup() const {
    return open_ && !shown_.empty() ? &shown_.back() : nullptr;
}

bool RecordingWebPopup::tapLink(const std::string& url) {
    if (!open_ || shown_.empty()) return false;
    // The listener may close or replace the popup: call a copy.
    const std::size_t index = shown_.size() - 1;
    const auto listener = shown_[index].urlRequest;
    const bool loads = listener ? listener(url) : true;
    // The address changes only if the same popup is still open: a show() from the listener would
    // have lengthened the list.
    if (loads && open_ && shown_.size() == index + 1) {
        shown_[index].address = url;
        loaded_.push_back(url);
    }
    return loads;
}

}  // namespace platform
