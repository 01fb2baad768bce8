/*
 * Picks one banner and shows it on request. The choice runs from init through the downloaded
 * document (documentArrived) and, where needed, a picture download (chooseFrom) to choose, which
 * stores the result; failures along the way turn to useDefault. showFullAd reads that stored
 * choice, so it needs init to have settled first, and close takes the display down but keeps the
 * choice for another show. The download answers arrive later, so they carry the value of choosing_
 * they were started under and a weak reference to the module.
 */
#include "gvkit/GVFullAd.hpp"

#include <system_error>

#include "gvkit/CloseButton.hpp"
#include "gvkit/GVAnalytics.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/tween/TweenService.hpp"

namespace gv {

namespace {

constexpr const char* kNotInitiated = "WARNING: GVFullAd not initiated yet, call init first";
constexpr const char* kNoDocument = "WARNING: No json url specified, using default";
constexpr const char* kDocumentFailed = "WARNING: Fullbanner Info Download failed, using default";
constexpr const char* kNoBanner = "WARNING: No fullbanner for this app, using default";
constexpr const char* kImageFailed = "WARNING: Fullbanner Img Download failed, using default";

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The text of the downloaded document, nothing when it is missing or too large to read.
std::optional<std::string> documentText(const std::filesystem::path& file) {
    // With an error code the size query reports a missing file through ec instead of throwing. A
    // file of exactly the maximum size is still read.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxHouseBannerDocumentBytes) return std::nullopt;
    return platform::Files::readText(file);
}

}  // namespace

std::filesystem::path GVFullAd::temporaryFile(const std::string& name) const {
    const auto& folders = platform::Runtime::current().service<platform::Folders>();
    return platform::Files::pathIn(folders, name, platform::Folders::Base::Temporary);
}

// Choosing ---------------------------------------------------------------------------------------

void GVFullAd::init(const std::optional<std::string>& documentUrl) {
    // Raised before the early return as well, so an answer still on its way from an earlier init
    // cannot replace the default chosen here.
    const int choosing = ++choosing_;
    if (!documentUrl) {
        platform::print(kNoDocument);
        useDefault();
        return;
    }
    platform::HttpRequest request;
    request.url = *documentUrl;
    request.downloadTo = temporaryFile(kDocumentFile);
    const std::weak_ptr<GVFullAd> weak = std::static_pointer_cast<GVFullAd>(shared_from_this());
    platform::Runtime::current().service<platform::HttpClient>().request(
        request, [weak, choosing](const platform::HttpResponse& response) {
            auto self = weak.lock();
            // With two quick calls to init, the first answer carries 1 while choosing_ is already
            // 2, so it is dropped and the second decides.
            if (self && self->choosing_ == choosing) self->documentArrived(!response.isError);
        });
}

// Takes the first banner in document order whose apps hold this application's bundle, so the order
// matters when several list it. A failed download never reaches the reader, even if an older
// document still lies in the temporary folder.
void GVFullAd::documentArrived(bool downloaded) {
    const auto text = downloaded ? documentText(temporaryFile(kDocumentFile)) : std::nullopt;
    const auto reading = text ? readHouseBanners(*text) : HouseBannerReading{};
    // Printed before the check below, so the reader's messages come out even when it yields no
    // banners.
    for (const auto& line : reading.messages) platform::print(line);
    // A document that cannot be read counts as one that did not arrive.
    if (!reading.banners) {
        platform::print(kDocumentFailed);
        useDefault();
        return;
    }
    const auto config = globalTable("configGV");
    const std::string bundle = config ? config->stringOr("androidBundle", "") : "";
    for (const auto& banner : *reading.banners) {
        if (holds(banner.apps, bundle)) return chooseFrom(banner);
    }
    platform::print(kNoBanner);
    useDefault();
}

// Uses the picture already in the temporary folder when it is recent enough and the entry does not
// ask for a purge; otherwise downloads it to the same path. The entry's name decides the file, so
// two entries with one name share a picture.
void GVFullAd::chooseFrom(const HouseBanner& entry) {
    const std::string file = entry.name + ".jpg";
    const auto path = temporaryFile(file);
    const auto modified = platform::Files::modificationTime(path);
    const auto now = platform::Runtime::current().epochSeconds();
    // A picture changed 3600 seconds ago still counts as fresh, one of 3601 seconds is fetched
    // again. A missing modification time counts as not fresh.
    const bool fresh = modified && static_cast<double>(now - *modified) <= kCacheSeconds;
    Banner banner{file, entry.url};
    if (fresh && !entry.purge) {
        choose(std::move(banner), false);
        return;
    }
    platform::HttpRequest request;
    request.url = entry.img;
    request.downloadTo = path;
    const std::weak_ptr<GVFullAd> weak = std::static_pointer_cast<GVFullAd>(shared_from_this());
    platform::Runtime::current().service<platform::HttpClient>().request(
        request, [weak, choosing = choosing_,
                  banner = std::move(banner)](const platform::HttpResponse& response) mutable {
            auto self = weak.lock();
            if (!self || self->choosing_ != choosing) return;
            if (response.isError) {
                platform::print(kImageFailed);
                self->useDefault();
                return;
            }
            self->choose(std::move(banner), false);
        });
}

// Both fields change together because showFullAd uses usingDefault_ to decide which folder
// banner_->img is looked up in.
void GVFullAd::choose(Banner banner, bool fromDefault) {
    banner_ = std::move(banner);
    usingDefault_ = fromDefault;
}

void GVFullAd::useDefault() {
    const auto config = globalTable("configGVFullAd");
    if (!config) return;
    const auto device = globalTable("platform");
    TablePtr fallback;
    // Android falls through to iosDefault when androidDefault is absent; an androidDefault without
    // an img does not, and then no default is chosen.
    if (device && device->truthy("android")) fallback = config->table("androidDefault");
    if (!fallback) fallback = config->table("iosDefault");
    const auto img = fallback ? fallback->string("img") : std::nullopt;
    // Without a usable default the earlier choice, if any, stays.
    if (!img) return;
    choose(Banner{*img, fallback->string("url")}, true);
}

// Showing ----------------------------------------------------------------------------------------

void GVFullAd::showFullAd() {
    if (!banner_) {
        platform::print(kNotInitiated);
        return;
    }
    // Takes down a banner still showing, so a second call replaces it instead of leaving its layer
    // behind without a reference.
    close();
    const double left = globalNumber("screenLeft", 0);
    const double top = globalNumber("screenTop", 0);
    const double width = globalNumber("screenWidth", 480);
    const double height = globalNumber("screenHeight", 320);
    const double right = globalNumber("screenRight", left + width);
    const double bottom = globalNumber("screenBottom", top + height);

    layer_ = platform::display::newGroup();
    auto screen = platform::display::newRect(layer_, left, top, width, height);
    screen->setFillColour(255, 255, 255, 255);
    screen->setAlpha(0.5);
    // Keeps touches on the dimmed area from reaching what lies beneath.
    swallowTouches(screen);

    // The touch functions are kept in fields of this object, so a strong reference inside them
    // would form a cycle and keep the module alive.
    const std::weak_ptr<GVFullAd> weak = std::static_pointer_cast<GVFullAd>(shared_from_this());
    closeImage_ = platform::display::newImageRect(layer_, libraryAsset("GVClose_button.png"),
                                                  kCloseSize, kCloseSize);
    if (closeImage_) {
        // Half the size in from each edge puts the image in the top right corner: with right 480
        // and top 0 its position is 458, 22.
        closeImage_->setPosition(right - kCloseSize / 2, top + kCloseSize / 2);
        closeTouch_ = makeFunction([weak](const Args& args) {
            const auto event = arg(args, 0).toTable();
            auto self = weak.lock();
            if (self && event && event->stringOr("phase", "") == "began") self->close();
            return Value(true);
        });
        closeImage_->addEventListener("touch", Value(closeTouch_));
    }

    const auto base =
        usingDefault_ ? platform::Folders::Base::Resource : platform::Folders::Base::Temporary;
    picture_ =
        platform::display::newImageRect(layer_, banner_->img, kBannerSize, kBannerSize, base);
    if (picture_) {
        pictureTouch_ = makeFunction([weak](const Args& args) {
            const auto event = arg(args, 0).toTable();
            auto self = weak.lock();
            if (!self || !event || event->stringOr("phase", "") != "began") return Value(true);
            // Copied before close runs. A banner without an address just closes when tapped.
            const auto url = self->banner_ ? self->banner_->url : std::nullopt;
            if (url) platform::Runtime::current().service<platform::SystemServices>().openURL(*url);
            self->close();
            return Value(true);
        });
        picture_->addEventListener("touch", Value(pictureTouch_));
        // Starts just below the screen: with a bottom of 320 the position is y = 480, so the upper
        // edge of the 320-high picture sits at 320. The tween below then raises it to centerY, 160
        // on a screen of that height.
        picture_->setPosition(globalNumber("centerX", left + width / 2), bottom + kBannerSize / 2);
    }

    GVAnalytics::logEvent("fullbanner-impression");

    if (picture_) {
        platform::TweenParams rise;
        rise.properties = {{"y", globalNumber("centerY", top + height / 2)}};
        rise.time = kRiseMs;
        platform::Runtime::current().service<platform::TweenService>().to(picture_,
                                                                          std::move(rise));
    }
}

// Does nothing when no banner is shown, since each field is checked first. The listeners are
// removed with the same function objects that were added, which is why the fields hold them until
// the end.
void GVFullAd::close() {
    if (closeImage_ && closeTouch_) closeImage_->removeEventListener("touch", Value(closeTouch_));
    if (picture_ && pictureTouch_) picture_->removeEventListener("touch", Value(pictureTouch_));
    if (picture_) picture_->removeSelf();
    if (layer_) layer_->removeSelf();
    layer_.reset();
    picture_.reset();
    closeImage_.reset();
    closeTouch_.reset();
    pictureTouch_.reset();
}

}  // namespace gv
