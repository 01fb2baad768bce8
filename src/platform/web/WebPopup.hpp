#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.hpp"

namespace platform {

class Runtime;

// What to open in the web popup.
struct WebPopupRequest {
    // The popup's rectangle in content units, from its top-left corner.
    Bounds frame;
    // A file name (with an optional "?query") in the base folder, or an http, https or file
    // address.
    std::string address;
    // The folder that file names are found in and that "file://" addresses must stay inside.
    std::optional<std::filesystem::path> baseDirectory;
    // A white background under the page; without it the page's own background shows alone.
    bool hasBackground = true;
    // Recorded for the phone's popup, which closes by itself when the application is suspended;
    // the desktop popup stays.
    bool autoCancel = true;
    // Hears every link the player taps, resolved against the page's address; the page loads only
    // when it answers true. Without a listener every link loads.
    std::function<bool(const std::string& url)> urlRequest;
};

// The platform's web popup: one page over everything else, at a rectangle of the screen. At most
// one is open; opening another replaces it.
class WebPopup {
public:
    virtual ~WebPopup() = default;

    // The desktop popup.
    static std::shared_ptr<WebPopup> createDefault(Runtime& runtime);

    virtual void show(WebPopupRequest request) = 0;
    // Closes the popup; nothing when none is open.
    virtual void cancel() = 0;
    virtual bool isOpen() const = 0;
};

// For tests: keeps every request and lets the test tap links in the open popup.
class RecordingWebPopup final : public WebPopup {
public:
    void show(WebPopupRequest request) override;
    void cancel() override;
    bool isOpen() const override { return open_; }

    const std::vector<WebPopupRequest>& shown() const { return shown_; }
    int cancelCount() const { return cancels_; }
    // The request of the open popup, or null.
    const WebPopupRequest* openPopup() const;
    // Taps a link of the open popup: its listener's answer (true without a listener); a link
    // that loads becomes the popup's address. False when no popup is open.
    bool tapLink(const std::string& url);
    // The addresses loaded in the popup after link taps.
    const std::vector<std::string>& loadedLinks() const { return loaded_; }

private:
    std::vector<WebPopupRequest> shown_;
    std::vector<std::string> loaded_;
    bool open_ = false;
    int cancels_ = 0;
};

}  // namespace platform
