/*
 * Carries the question "may this address load?" from a view to its listeners, and creates views
 * inside the stage's native layer. The recording classes go through the same announcement but only
 * note the outcome, so listeners behave with them as with a real view.
 */
#include "platform/web/WebView.hpp"

#include "platform/core/EventListener.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/web/DesktopWebView.hpp"

namespace platform {

bool WebView::announce(const std::string& url) {
    // A listener may let go of the last other reference to the view; this one holds it until all
    // have been asked.
    const auto keepAlive = sharedFromThis();
    const auto event = gv::Table::of({{"name", kRequestEvent}, {"url", url}});
    event->set("target", gv::Value(keepAlive));
    bool allowed = true;
    // Every listener hears it; one explicit false is enough to stop the load.
    for (const auto& kind : {functionListeners(kRequestEvent), objectListeners(kRequestEvent)}) {
        for (const auto& listener : kind) {
            if (gv::callListener(listener, event) == gv::Value(false)) allowed = false;
        }
    }
    return allowed;
}

void WebView::announceFailure(const std::string& url, int code, const std::string& message) {
    const auto event = gv::Table::of(
        {{"name", kRequestEvent}, {"url", url}, {"errorCode", code}, {"errorMessage", message}});
    // The answer is ignored, unlike in announce(): the load has already failed.
    dispatchEvent(event);
}

std::shared_ptr<WebViews> WebViews::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopWebViews>(runtime);
}

WebViewPtr WebViews::newWebView(const Bounds& frame) {
    auto view = create(frame.width(), frame.height());
    view->setPosition(frame.xMin, frame.yMin);
    Runtime::current().service<Stage>().nativeLayer()->insert(view);
    return view;
}

void RecordingWebView::request(const std::string& url) {
    requests_.push_back(url);
    if (announce(url)) loaded_.push_back(url);
}

bool RecordingWebView::tapLink(const std::string& url) {
    const bool loads = announce(url);
    // A tapped link is not added to requests_, which holds only what request() was given.
    if (loads) loaded_.push_back(url);
    return loads;
}

void RecordingWebView::fail(const std::string& url, int code, const std::string& message) {
    announceFailure(url, code, message);
}

WebViewPtr RecordingWebViews::create(double width, double height) {
    auto view = std::make_shared<RecordingWebView>(width, height);
    // Kept weakly, so the record does not prolong a view's life.
    made_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<RecordingWebView>> RecordingWebViews::views() const {
    std::vector<std::shared_ptr<RecordingWebView>> out;
    // Views that are gone stay as null entries, so positions still match the order of creation.
    for (const auto& view : made_) out.push_back(view.lock());
    return out;
}

std::shared_ptr<RecordingWebView> RecordingWebViews::openView() const {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        auto view = it->lock();
        if (view && !view->isRemoved()) return view;
    }
    return nullptr;
}

}  // namespace platform
