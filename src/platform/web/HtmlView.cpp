/*
 * Shows one HTML page in a scrolling view. A load settles the address into a local file or a web
 * request and ends in showPage or refuse, which both report the outcome to the load listener.
 * While a page is read it asks this view for its pictures; a web picture that arrives later has
 * the page laid out again. Drawing goes through painted horizontal strips kept in tiles_, so
 * scrolling just changes which part of them is shown. Callbacks given to the network, timers and
 * events hold the view weakly, so it must be owned by a shared pointer before it listens or loads.
 */
#include "platform/web/HtmlView.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Console.hpp"
#include "platform/display/DrawContext.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ReservedHosts.hpp"
#include "platform/net/Url.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/web/PageCanvas.hpp"

namespace platform {

namespace {

constexpr const char* kWheelEvent = "mouseWheel";

// The scheme may be absent, and an absent one equals neither text, so a bare file name gives
// false.
bool isWebAddress(const UrlParts& parts) {
    return parts.scheme == "http" || parts.scheme == "https";
}

// The whole file when it is a regular file of at most `limit` bytes.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit,
                                         std::string* problem) {
    // The error code form keeps a missing or unreachable path from throwing; it simply counts as
    // no regular file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        *problem = "no such file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // The size is checked before anything is read, so an oversized file costs no memory. A file of
    // exactly `limit` bytes passes.
    if (ec || size > limit) {
        *problem = "larger than " + std::to_string(limit / 1024) + " KiB";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, which pictures need and which keeps line ends
    // unchanged on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *problem = "the file cannot be read";
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Null stands for every kind of unusable picture. The encoded size is checked before decoding, to
// spare that work; the sides are known only afterwards. A picture exactly at a limit is accepted.
BitmapPtr usablePicture(std::string_view bytes) {
    if (bytes.size() > HtmlView::kMaxPictureBytes) return nullptr;
    auto bitmap = Bitmap::decode(bytes, nullptr);
    if (!bitmap || bitmap->width() > HtmlView::kMaxPictureSide ||
        bitmap->height() > HtmlView::kMaxPictureSide) {
        return nullptr;
    }
    return bitmap;
}

}  // namespace

// Listening is a second step because listen() calls sharedFromThis(), which needs a shared pointer
// that already owns the view. The constructor is too early for that.
std::shared_ptr<HtmlView> HtmlView::create(Settings settings) {
    auto view = std::shared_ptr<HtmlView>(new HtmlView(std::move(settings)));
    view->listen();
    return view;
}

HtmlView::HtmlView(Settings settings) : settings_(std::move(settings)) {
    setHitTestable(true);
}

// The view may outlive the runtime, in which case there is nothing left to unhook. Unlike
// cancelPending, this stops the running load without a report: the listener is not told.
HtmlView::~HtmlView() {
    auto* runtime = Runtime::currentOrNull();
    if (!runtime) return;
    if (wheelListener_)
        runtime->events().removeEventListener(kWheelEvent, gv::Value(wheelListener_));
    if (pending_ && pending_->failure) runtime->timers().cancel(pending_->failure);
    if (auto http = runtime->findService<HttpClient>()) {
        if (pending_ && pending_->request) http->cancel(*pending_->request);
        for (const auto& [url, picture] : pictures_) {
            if (picture.pendingRequest) http->cancel(*picture.pendingRequest);
        }
    }
}

// Both listeners capture a weak pointer. The view stores the touch listener itself, so a strong
// one would be a cycle, and the runtime's event list would keep the view alive through the wheel
// listener.
void HtmlView::listen() {
    const std::weak_ptr<HtmlView> weak = std::static_pointer_cast<HtmlView>(sharedFromThis());
    touchListener_ = gv::makeFunction([weak](const gv::Args& args) {
        auto self = weak.lock();
        const auto event = gv::arg(args, 0).toTable();
        return gv::Value(self && event && self->onTouch(event));
    });
    addEventListener("touch", gv::Value(touchListener_));
    // Wheel events come from the runtime and not from this view, so onWheel has to check the
    // position itself. The function is kept because the destructor removes the listener by the
    // same value.
    wheelListener_ = gv::makeProcedure([weak](const gv::Args& args) {
        auto self = weak.lock();
        const auto event = gv::arg(args, 0).toTable();
        if (self && event) self->onWheel(event);
    });
    Runtime::current().events().addEventListener(kWheelEvent, gv::Value(wheelListener_));
}

Bounds HtmlView::localBounds() const {
    return Bounds::of(0, 0, settings_.width, settings_.height);
}

const std::string& HtmlView::address() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    return page_ ? page_->address() : none;
}

// A page that is already shown still counts as loading while one of its web pictures is on the
// way.
bool HtmlView::isLoading() const {
    if (pending_) return true;
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [](const auto& entry) { return entry.second.pendingRequest.has_value(); });
}

// Loading pages ---------------------------------------------------------------------------------

void HtmlView::load(const std::string& address) {
    // The old load is stopped first, so its late answer cannot replace the page asked for now.
    cancelPending();
    const UrlParts parts = UrlParts::parse(address);
    if (!parts.scheme) {
        // A file name of the base folder, with its query kept for the page's address.
        if (!settings_.baseDirectory) return refuse(address, "no folder for the file name");
        // A name such as "a%20b.html" is decoded to "a b.html" before it is joined to the folder.
        // Joining alone does not keep the result inside: "../x" or an absolute path leads
        // elsewhere, and loadFile refuses those through confinedFile.
        UrlParts file =
            UrlParts::parse(fileUrlOf(*settings_.baseDirectory / percentDecode(parts.path)));
        file.query = parts.query;
        file.fragment = parts.fragment;
        return loadFile(file.text());
    }
    if (parts.scheme == "file") return loadFile(address);
    if (isWebAddress(parts)) return loadRemote(address);
    refuse(address, "not a web address");
}

void HtmlView::cancelPending() {
    if (!pending_) return;
    // The address is copied because the report needs it after the reset. The reset comes before
    // the report so that a listener which calls load() finds no pending load and does not cancel
    // this one again.
    const std::string replaced = pending_->address;
    auto& runtime = Runtime::current();
    if (pending_->request) runtime.service<HttpClient>().cancel(*pending_->request);
    if (pending_->failure) runtime.timers().cancel(pending_->failure);
    pending_.reset();
    report(LoadOutcome::Kind::Cancelled, replaced, "the load was replaced by another");
}

// Gives nothing for an address that is no file address, for a view without a base folder and for a
// path outside it. Pages and pictures both pass through here.
std::optional<std::filesystem::path> HtmlView::confinedFile(const std::string& address) const {
    const auto path = filePathOfUrl(address);
    if (!path || !settings_.baseDirectory) return std::nullopt;
    if (!isInsideFolder(*path, *settings_.baseDirectory)) return std::nullopt;
    return path;
}

// Runs to its end at once: the load listener is called before load() returns, while remote loads
// report later.
void HtmlView::loadFile(const std::string& address) {
    const auto path = confinedFile(address);
    if (!path) return refuse(address, "the file is outside the page's folder");
    std::string problem;
    const auto html = readSmallFile(*path, settings_.limits.maxBytes, &problem);
    if (!html) return refuse(address, problem);
    showPage(*html, address);
}

void HtmlView::loadRemote(const std::string& address) {
    // The studio's pages whose host was never set point at a reserved name: nothing is asked.
    if (isReservedInvalidHost(SystemServices::hostOf(address))) {
        return failLater(address, "no address is set for this host");
    }
    auto& http = Runtime::current().service<HttpClient>();
    HttpRequest request;
    request.url = address;
    const std::weak_ptr<HtmlView> weak = std::static_pointer_cast<HtmlView>(sharedFromThis());
    const auto id = http.request(request, [weak, address](const HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        // The load is over before its outcome is reported, so a load() started by the listener
        // does not cancel a finished request.
        self->pending_.reset();
        // Status 0 is tested before isError so that silence is reported as NoAnswer and not as an
        // answer with status 0.
        if (response.status == 0) {
            return self->refuse(address, "no answer from the server", LoadOutcome::Kind::NoAnswer);
        }
        if (response.isError) {
            return self->refuse(
                address, "the server answered with status " + std::to_string(response.status));
        }
        self->showPage(response.body, address);
    });
    // The id exists only once request() has returned, so this relies on the callback running
    // later. Run inside the call, its reset would come first and this line would leave the view
    // loading.
    pending_ = PendingLoad{address, id, nullptr};
}

// A load that fails without asking anyone still ends on a later frame, as any answer does.
void HtmlView::failLater(const std::string& address, const std::string& reason) {
    const std::weak_ptr<HtmlView> weak = std::static_pointer_cast<HtmlView>(sharedFromThis());
    // The timer is kept in pending_, where cancelPending and the destructor can stop it like a
    // request.
    auto timer = Runtime::current().timers().performWithDelay(
        0, gv::Value(gv::makeProcedure([weak, address, reason](const gv::Args&) {
            auto self = weak.lock();
            if (!self) return;
            self->pending_.reset();
            self->refuse(address, reason, LoadOutcome::Kind::NoAnswer);
        })));
    pending_ = PendingLoad{address, std::nullopt, std::move(timer)};
}

void HtmlView::showPage(std::string_view html, const std::string& address) {
    // This must come before create(), which calls request() on this view: dropping afterwards
    // would throw away the new page's own pictures.
    dropPictures();
    std::string refusal;
    auto& engine = Runtime::current().service<PageEngine>();
    auto page = HtmlPage::create(engine, html, address, *this, &refusal, settings_.limits);
    if (!page) return refuse(address, refusal);
    page_ = std::move(page);
    // Rounded down so the layout is no wider than the view: 320.7 is laid out at 320.
    page_->layout(static_cast<int>(std::floor(settings_.width)),
                  static_cast<int>(std::floor(settings_.height)));
    scrollY_ = 0;
    changed();
    report(LoadOutcome::Kind::Shown, address, "");
}

void HtmlView::refuse(const std::string& address, const std::string& reason,
                      LoadOutcome::Kind kind) {
    print("Web page refused: " + reason);
    // A failed load also takes away the page shown before, so address() is empty when the listener
    // hears of it.
    page_.reset();
    scrollY_ = 0;
    changed();
    report(kind, address, reason);
}

void HtmlView::report(LoadOutcome::Kind kind, const std::string& address,
                      const std::string& message) {
    if (!loadListener_) return;
    // The listener may remove the view or load another page.
    const auto keepAlive = sharedFromThis();
    // The copy keeps the function alive while it runs, even if the call puts another listener in
    // its place.
    const auto listener = loadListener_;
    listener(LoadOutcome{kind, address, message});
}

// Pictures ----------------------------------------------------------------------------------------

void HtmlView::request(const std::string& url) {
    // One attempt per address for each page. The entry stays with a null picture after a failure
    // or an unsupported scheme, so asking again in a later layout starts nothing.
    if (pictures_.count(url)) return;
    Picture& entry = pictures_[url];
    const UrlParts parts = UrlParts::parse(url);
    if (parts.scheme == "file") {
        const auto path = confinedFile(url);
        std::string problem;
        // A local picture is ready when this returns, with no second layout. The problem text is
        // not reported; the picture just stays null.
        const auto bytes = path ? readSmallFile(*path, kMaxPictureBytes, &problem) : std::nullopt;
        if (bytes) entry.bitmap = usablePicture(*bytes);
        return;
    }
    if (!isWebAddress(parts)) return;
    HttpRequest request;
    request.url = url;
    const std::weak_ptr<HtmlView> weak = std::static_pointer_cast<HtmlView>(sharedFromThis());
    entry.pendingRequest = Runtime::current().service<HttpClient>().request(
        request, [weak, url](const HttpResponse& response) {
            auto self = weak.lock();
            if (!self) return;
            // A failure is passed on as null too, because pictureArrived also has to clear the
            // pending request.
            self->pictureArrived(url, response.isError ? nullptr : usablePicture(response.body));
        });
}

void HtmlView::dropPictures() {
    if (auto http = Runtime::current().findService<HttpClient>()) {
        for (const auto& [url, picture] : pictures_) {
            // Cancelled before the entries go, or an old answer could land in the next page's
            // entry for the same address.
            if (picture.pendingRequest) http->cancel(*picture.pendingRequest);
        }
    }
    pictures_.clear();
}

BitmapPtr HtmlView::picture(const std::string& url) const {
    const auto it = pictures_.find(url);
    return it == pictures_.end() ? nullptr : it->second.bitmap;
}

void HtmlView::pictureArrived(const std::string& url, BitmapPtr bitmap) {
    auto it = pictures_.find(url);
    if (it == pictures_.end()) return;
    // Cleared even when no picture came, otherwise isLoading() would stay true.
    it->second.pendingRequest.reset();
    it->second.bitmap = std::move(bitmap);
    if (!it->second.bitmap || !page_) return;
    // The picture's size can move everything after it.
    page_->layout(static_cast<int>(std::floor(settings_.width)),
                  static_cast<int>(std::floor(settings_.height)));
    // Moves by nothing but applies the limit again. With a view 400 high and a page that shrank
    // from 1000 to 700, a scroll of 600 becomes 300.
    scrollBy(0);
    changed();
}

// Touches -----------------------------------------------------------------------------------------

void HtmlView::scrollBy(double dy) {
    const double pageHeight = page_ ? page_->height() : 0;
    // A page shorter than the view gives 0 and not a negative limit, which std::clamp does not
    // allow. A page of 1000 in a view of 400 scrolls to 600 at most.
    const double limit = std::max(0.0, pageHeight - settings_.height);
    const double scrolled = std::clamp(scrollY_ + dy, 0.0, limit);
    if (scrolled == scrollY_) return;
    // The painted strips stay: only the part of them in view moves.
    scrollY_ = scrolled;
}

bool HtmlView::onTouch(const gv::TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    const int id = static_cast<int>(event->numberOr("id", 1));
    const Point content{event->numberOr("x", 0), event->numberOr("y", 0)};
    auto& touches = Runtime::current().service<Stage>().touches();
    if (phase == "began") {
        // A second finger makes it a gesture, never a tap; the first finger keeps scrolling.
        if (drag_ && drag_->id != id) {
            drag_->dragging = true;
            return true;
        }
        // Start position and start scroll are kept so that each move is measured from the
        // beginning. The focus taken here is given back when the touch ends.
        drag_ = Drag{id, content.y, scrollY_, false};
        touches.setFocus(sharedFromThis(), id);
        return true;
    }
    // Further fingers, and touches that did not begin here, are consumed without effect.
    if (!drag_ || drag_->id != id) return true;
    if (phase == "moved") {
        const double dy = content.y - drag_->startY;
        // Stays set once the finger has gone too far, so returning to the start does not make a
        // tap.
        if (std::abs(dy) > TouchInput::kTapMaxDistance) drag_->dragging = true;
        // scrollBy takes a difference, so the current scroll is subtracted from the target. Begun
        // at y 300 with scroll 100, a finger at 260 gives dy -40 and the target 140.
        if (drag_->dragging) scrollBy(drag_->startScroll - dy - scrollY_);
        return true;
    }
    // Phases other than began, moved and ended also finish the drag here, but without a tap. The
    // result is taken before the reset clears drag_, and the tap comes last because it can start a
    // load.
    const bool tapped = phase == "ended" && !drag_->dragging;
    drag_.reset();
    touches.setFocus(nullptr, id);
    if (tapped) {
        if (const auto local = contentToLocal(content)) tap(*local);
    }
    return true;
}

void HtmlView::tap(Point local) {
    if (!page_) return;
    // linkAt wants page coordinates: a tap at 50 in a view scrolled by 600 asks for 650.
    const auto link = page_->linkAt(local.x, local.y + scrollY_);
    if (!link) return;
    // The listener or the load may remove the view while this method is still running.
    const auto keepAlive = sharedFromThis();
    // A link listener takes the place of loading: with one set, following the link is left to it.
    if (linkListener_) {
        linkListener_(*link);
    } else {
        load(*link);
    }
}

void HtmlView::onWheel(const gv::TablePtr& event) {
    if (isRemoved() || !isVisible() || !parent()) return;
    const Point content{event->numberOr("x", 0), event->numberOr("y", 0)};
    if (!contentBounds().contains(content)) return;
    // The sign is turned because scrollBy counts downwards as positive.
    scrollBy(-event->numberOr("scrollY", 0) * kWheelStep);
}

// Drawing -----------------------------------------------------------------------------------------

const BitmapPtr& HtmlView::tile(int index, double scale, int widthPixels) const {
    auto& painted = tiles_[index];
    // A strip is painted once and then reused until it is dropped. A null result is not remembered
    // as done, so the next draw tries again.
    if (painted) return painted;
    // Rounded up so that a fractional scale does not cut off the last row of the strip.
    const int heightPixels = std::max(1, static_cast<int>(std::ceil(kTileHeight * scale)));
    PageCanvas canvas(widthPixels, heightPixels);
    if (settings_.background) canvas.clear(Colour{255, 255, 255, 255});
    if (page_) page_->paint(canvas, scale, static_cast<double>(index) * kTileHeight);
    painted = canvas.toBitmap();
    ++paintCount_;
    return painted;
}

void HtmlView::dropFarTiles(int first, int last) const {
    // Strips just outside the view are kept for scrolling back. If kTilesKeptAround were 1, strips
    // 3 to 5 in view would keep 2 to 6.
    std::erase_if(tiles_, [&](const auto& entry) {
        return entry.first < first - kTilesKeptAround || entry.first > last + kTilesKeptAround;
    });
}

void HtmlView::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    // Strips are painted at the size they are shown. The absolute value is needed because a
    // mirrored view has a negative scale.
    const double scale = context.pixelScale() * std::abs(xScale());
    const int width = std::max(1, static_cast<int>(std::lround(settings_.width * scale)));
    // Strips of another scale or width do not fit, so all go at once. Scrolling is not among the
    // reasons.
    if (dirty_ || scale != tileScale_ || width != tileWidth_) {
        tiles_.clear();
        tileScale_ = scale;
        tileWidth_ = width;
        dirty_ = false;
    }
    const double top = scrollY_;
    const double bottom = scrollY_ + settings_.height;
    const int first = static_cast<int>(std::floor(top / kTileHeight));
    // If strips were 100 high, a view from 150 to 350 would need strips 1 to 3. Ending at exactly
    // 300 the last is 2, as strip 3 would only touch the edge.
    const int last = static_cast<int>(std::ceil(bottom / kTileHeight)) - 1;
    for (int index = first; index <= last; ++index) {
        const BitmapPtr& strip = tile(index, scale, width);
        if (!strip) continue;
        // The part of the strip in view, in page units.
        const double stripTop = static_cast<double>(index) * kTileHeight;
        const double from = std::max(top, stripTop);
        const double to = std::min(bottom, stripTop + kTileHeight);
        if (to <= from) continue;
        const double pixels = static_cast<double>(strip->height());
        // Texture coordinates are fractions of the bitmap's real height, which was rounded up. A
        // strip of 100 units at scale 1.255 has 126 rows but fills 125.5, so its end lies at 125.5
        // / 126 and not at 1.
        const TextureRegion region{0, (from - stripTop) * scale / pixels, 1,
                                   (to - stripTop) * scale / pixels};
        context.drawBitmap(toPixels, strip, Bounds::of(0, from - top, settings_.width, to - top),
                           region, Colour{}, alpha);
    }
    // Done after the loop, since `strip` refers to an entry of tiles_.
    dropFarTiles(first, last);
}

}  // namespace platform
