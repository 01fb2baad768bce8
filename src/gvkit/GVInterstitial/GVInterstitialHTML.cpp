/*
 * Fetches one web page, stores it as a file in the temporary directory and opens it in the
 * platform's web popup. There are two separate ways to show it: an interstitial with its own layer
 * and close button, tracked by layer_, and a full ad at a given frame, tracked by fullShown_. Both
 * use send and writePage, the same page file and the cached_ flag, and init must run first because
 * it sets the address and the file path. Links to other addresses leave the popup through a short
 * timer and the system's openURL.
 */
#include "gvkit/GVInterstitial/GVInterstitialHTML.hpp"

#include "gvkit/CloseButton.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVQuorvex/FormRequest.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

void GVInterstitialHTML::init(const Value& networkParams, AdCallback onClick, AdCallback onClose) {
    const auto params = networkParams.toTable();
    const auto url = params ? params->string("requestUrl") : std::nullopt;
    // The dereference of url below relies on this check not letting a missing address through.
    checkMessage(url.has_value(), "GVAds :: Error :: GVInterstitialHTML requires a requestUrl");
    url_ = *url;
    method_ = params->stringOr("requestType", "GET");
    params_ = params->table("requestParams");
    // An absent table becomes an empty one, so request() always has parameters to pass on.
    if (!params_) params_ = Table::make();
    const auto& folders = platform::Runtime::current().service<platform::Folders>();
    pageFile_ = platform::Files::pathIn(folders, kPageFile, platform::Folders::Base::Temporary);
    onClick_ = std::move(onClick);
    onClose_ = std::move(onClose);
}

platform::HttpRequest GVInterstitialHTML::request() const {
    return formRequest(url_, method_, params_);
}

// Hands done the page, or null when the request failed or the body was empty. The pointer refers
// to the response's own body and is good only during the call. If the module is gone by the time
// of the answer, done is not called at all.
void GVInterstitialHTML::send(std::function<void(const std::string* page)> done) {
    const std::weak_ptr<GVInterstitialHTML> weak =
        std::static_pointer_cast<GVInterstitialHTML>(shared_from_this());
    platform::Runtime::current().service<platform::HttpClient>().request(
        request(), [weak, done = std::move(done)](const platform::HttpResponse& response) {
            if (!weak.lock()) return;
            const bool good = !response.isError && !response.body.empty();
            done(good ? &response.body : nullptr);
        });
}

bool GVInterstitialHTML::writePage(const std::string& page) {
    if (const auto problem = platform::Files::writeText(pageFile_, page)) {
        platform::print("GVAds :: Warning :: The interstitial page could not be written: " +
                        *problem);
        return false;
    }
    return true;
}

void GVInterstitialHTML::showInterstitial(const std::string&, InterstitialResult result) {
    if (cached_) {
        platform::print("Loading from cache");
        // The result is reported before anything is displayed, in the same call, so the caller
        // hears it before showInterstitial returns.
        if (result) result(true);
        display();
        return;
    }
    platform::print("Requesting new ad");
    const std::weak_ptr<GVInterstitialHTML> weak =
        std::static_pointer_cast<GVInterstitialHTML>(shared_from_this());
    // The answer arrives later, so the closure holds the module weakly and keeps its own copy of
    // result.
    send([weak, result](const std::string* page) {
        auto self = weak.lock();
        if (!page) {
            if (result) result(false);
            return;
        }
        if (result) result(true);
        if (self && self->writePage(*page)) self->display();
    });
}

// The screen name plays no part: all screens share one page and one flag. Each call fetches anew,
// and a failed fetch or write sets cached_ back to false, so the next interstitial requests a
// fresh page.
void GVInterstitialHTML::cacheScreen(const std::string&) {
    const std::weak_ptr<GVInterstitialHTML> weak =
        std::static_pointer_cast<GVInterstitialHTML>(shared_from_this());
    send([weak](const std::string* page) {
        if (auto self = weak.lock()) self->cached_ = page && self->writePage(*page);
    });
}

void GVInterstitialHTML::display() {
    platform::print("---- Displaying ----");
    // A second interstitial replaces the first one's layer (and the popup) without a close.
    if (layer_) layer_->removeSelf();
    // These globals are read at each display, so a changed screen size takes effect at the next
    // one; the numbers given here stand in when a global is missing.
    const double left = globalNumber("screenLeft", 0);
    const double top = globalNumber("screenTop", 0);
    const double width = globalNumber("screenWidth", 480);
    const double height = globalNumber("screenHeight", 320);

    layer_ = platform::display::newGroup();
    auto screen = platform::display::newRect(layer_, left, top, width, height);
    screen->setFillColour(45, 45, 45, 255);
    swallowTouches(screen);

    const std::weak_ptr<GVInterstitialHTML> weak =
        std::static_pointer_cast<GVInterstitialHTML>(shared_from_this());
    auto button = newCloseButton([weak] {
        if (auto self = weak.lock()) self->close(false);
    });
    layer_->insert(button);
    // On a 480 by 320 screen at the origin the button goes to (458, 22). That is also the popup's
    // top right corner, since the popup starts at (22, 22) and is 436 wide and 276 high.
    button->setPosition(left + width - kCloseButtonSize / 2, top + kCloseButtonSize / 2);

    const auto& folders = platform::Runtime::current().service<platform::Folders>();
    // The base address must be the directory writePage wrote to, because the popup receives just
    // the bare file name.
    auto popupOptions =
        Table::of({{"baseUrl", folders.temporaryDirectory().string()}, {"hasBackground", true}});
    popupOptions->set("urlRequest", makeFunction([weak](const Args& args) {
                          auto self = weak.lock();
                          const auto event = arg(args, 0).toTable();
                          return Value(self && event && self->onLink(event->stringOr("url", "")));
                      }));
    const double inset = kCloseButtonSize / 2;
    platform::nativeGlobal()
        ->get("showWebPopup")
        .call({left + inset, top + inset, width - 2 * inset, height - 2 * inset, kPageFile,
               popupOptions});
}

// Answers true for file addresses, which include the stored page itself, and false for others,
// which are opened outside the popup after the delay.
bool GVInterstitialHTML::onLink(const std::string& url) {
    if (url.starts_with("file://")) return true;
    const auto timers = platform::requireAs<GVTimer>(libraryModulePath("GVTimer"));
    const std::weak_ptr<GVInterstitialHTML> weak =
        std::static_pointer_cast<GVInterstitialHTML>(shared_from_this());
    const auto later = makeProcedure([weak, url](const Args&) {
        auto self = weak.lock();
        // The layer is checked again when the timer fires: an interstitial closed in the meantime
        // opens no link, and of two links followed within the delay only the first is opened,
        // since it closes the layer.
        if (!self || !self->layer_) return;
        self->close(true);
        platform::Runtime::current().service<platform::SystemServices>().openURL(url);
    });
    if (timers) timers->performWithDelay(kLinkDelayMs, Value(later));
    return false;
}

// Exactly one callback is chosen, so a click is not reported as a close as well. The state is
// cleared and the popup cancelled before the callback runs, so it may start another interstitial,
// and a repeated close returns at the first line.
void GVInterstitialHTML::close(bool clicked) {
    if (!layer_) return;
    layer_->removeSelf();
    layer_.reset();
    platform::nativeGlobal()->get("cancelWebPopup").call();
    const auto& callback = clicked ? onClick_ : onClose_;
    if (callback) callback();
}

}  // namespace gv

namespace gv {

void GVInterstitialHTML::showFull(const platform::Bounds& frame) {
    hideFull();
    if (cached_) {
        openFull(frame);
        return;
    }
    // Read after hideFull has raised the counter. If showFull runs twice, taking numbers 1 and 2,
    // the answer to 1 finds fullRequest_ at 2 and is dropped before it can overwrite the page
    // file.
    const int request = fullRequest_;
    const std::weak_ptr<GVInterstitialHTML> weak =
        std::static_pointer_cast<GVInterstitialHTML>(shared_from_this());
    send([weak, request, frame](const std::string* page) {
        auto self = weak.lock();
        if (!self || self->fullRequest_ != request || !page) return;
        if (self->writePage(*page)) self->openFull(frame);
    });
}

void GVInterstitialHTML::openFull(const platform::Bounds& frame) {
    const auto& folders = platform::Runtime::current().service<platform::Folders>();
    auto options =
        Table::of({{"baseUrl", folders.temporaryDirectory().string()}, {"hasBackground", true}});
    // Unlike the interstitial's handler, this one captures no module, leaves the popup's state
    // alone and does not run onClick_.
    options->set(
        "urlRequest", makeFunction([](const Args& args) {
            const auto event = arg(args, 0).toTable();
            const std::string url = event ? event->stringOr("url", "") : "";
            if (url.starts_with("file://")) return Value(true);
            const auto timers = platform::requireAs<GVTimer>(libraryModulePath("GVTimer"));
            if (timers) {
                timers->performWithDelay(
                    kLinkDelayMs, Value(makeProcedure([url](const Args&) {
                        platform::Runtime::current().service<platform::SystemServices>().openURL(
                            url);
                    })));
            }
            return Value(false);
        }));
    platform::nativeGlobal()
        ->get("showWebPopup")
        .call({frame.xMin, frame.yMin, frame.width(), frame.height(), kPageFile, options});
    fullShown_ = true;
}

void GVInterstitialHTML::hideFull() {
    // Raised even when nothing is shown, which is what cancels a page still being fetched.
    ++fullRequest_;
    // Without this test, hiding a full ad that never opened would cancel a popup belonging to an
    // interstitial.
    if (!fullShown_) return;
    fullShown_ = false;
    platform::nativeGlobal()->get("cancelWebPopup").call();
}

}  // namespace gv
