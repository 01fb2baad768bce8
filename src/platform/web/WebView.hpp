#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"

namespace platform {

class Runtime;

// A web page in a rectangle of the screen, in the stage's native layer, as a phone's web view
// is: placed by its top-left corner, it loads the addresses it is asked for and those of the
// links the player taps, and it scrolls by dragging and by the mouse wheel.
//
// Its listeners hear a "urlRequest" event {url} before each load (the first one and every tapped
// link); when one of them answers false, nothing loads. A load that fails is told by a further
// "urlRequest" event {url, errorCode, errorMessage}, whose answer does not matter.
class WebView : public Group {
public:
    static constexpr const char* kRequestEvent = "urlRequest";
    // No answer came: the server could not be reached, or its host is not set.
    static constexpr int kNotConnected = -1009;
    // A new load replaced one that had not arrived yet.
    static constexpr int kCancelled = -999;
    // An answer outside 2xx, or a page the view refuses to show.
    static constexpr int kBadServerResponse = -1011;

    // Asks the listeners about the address and, unless one refuses it, loads it.
    virtual void request(const std::string& url) = 0;

    double width() const override { return width_; }
    double height() const override { return height_; }
    Bounds localBounds() const override { return Bounds::of(0, 0, width_, height_); }

protected:
    WebView(double width, double height) : width_(width), height_(height) {}

    // Tells the listeners of a load about to start; false when one of them answered false.
    bool announce(const std::string& url);
    // Tells the listeners that a load failed.
    void announceFailure(const std::string& url, int code, const std::string& message);

private:
    double width_;
    double height_;
};

using WebViewPtr = std::shared_ptr<WebView>;

// Makes the platform's web views: `newWebView` puts one into the stage's native layer, above
// every scene and overlay.
class WebViews {
public:
    virtual ~WebViews() = default;

    // The desktop views.
    static std::shared_ptr<WebViews> createDefault(Runtime& runtime);

    // A view at a rectangle of content units, inserted into the native layer.
    WebViewPtr newWebView(const Bounds& frame);

protected:
    virtual WebViewPtr create(double width, double height) = 0;
};

// For tests: a view that loads nothing by itself. It records what it was asked for and what it
// let load, and lets the test tap links and make loads fail.
class RecordingWebView final : public WebView {
public:
    RecordingWebView(double width, double height) : WebView(width, height) {}

    void request(const std::string& url) override;

    // Every address it was asked for, refused or not.
    const std::vector<std::string>& requests() const { return requests_; }
    // The addresses that loaded (asked for or tapped, and let through by the listeners).
    const std::vector<std::string>& loaded() const { return loaded_; }
    // Taps a link: the listeners' answer (true when none refused it).
    bool tapLink(const std::string& url);
    // Fails the load of an address with an error code and message.
    void fail(const std::string& url, int code, const std::string& message);

private:
    std::vector<std::string> requests_;
    std::vector<std::string> loaded_;
};

class RecordingWebViews final : public WebViews {
public:
    // The views made so far, oldest first (those that are gone are null).
    std::vector<std::shared_ptr<RecordingWebView>> views() const;
    // The latest view still in the native layer, or null.
    std::shared_ptr<RecordingWebView> openView() const;

protected:
    WebViewPtr create(double width, double height) override;

private:
    std::vector<std::weak_ptr<RecordingWebView>> made_;
};

}  // namespace platform
