#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Function.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/web/HtmlPage.hpp"

namespace platform {

class Runtime;
class Timer;

// A web page shown in a rectangle of the screen, the renderer under the web popup: it loads
// addresses (file names in its base folder, "file://" addresses inside that folder, http and
// https through the platform's HTTP client), lays the page out at its width (one CSS pixel is one
// content unit) and paints the part in view into a picture that is made again only when
// something changed. Dragging and the mouse wheel scroll it; a tap on a link goes to the link
// listener, which decides whether the link loads. It is placed by its top-left corner.
class HtmlView : public DisplayObject, public PageImages {
public:
    static constexpr double kWheelStep = 48;
    // The height of the strips the page is painted in, and how many strips beyond those in view
    // are kept on either side.
    static constexpr int kTileHeight = 128;
    static constexpr int kTilesKeptAround = 3;
    // Pictures larger than this (in bytes, or pixels on a side) are not shown.
    static constexpr std::size_t kMaxPictureBytes = 8u << 20;
    static constexpr int kMaxPictureSide = 4096;

    struct Settings {
        double width = 320;
        double height = 50;
        bool background = true;
        std::optional<std::filesystem::path> baseDirectory;
        PageLimits limits;
    };
    using LinkListener = std::function<void(const std::string& url)>;

    // How a load ended: the page is shown, or why it is not.
    struct LoadOutcome {
        enum class Kind {
            Shown,
            NoAnswer,   // the server could not be reached, or its host is not set
            Cancelled,  // a later load replaced it before it arrived
            Refused,    // an answer outside 2xx, a page beyond the limits, a missing file
        };
        Kind kind = Kind::Shown;
        std::string address;
        std::string message;
    };
    using LoadListener = std::function<void(const LoadOutcome&)>;

    static std::shared_ptr<HtmlView> create(Settings settings);
    ~HtmlView() override;

    // Opens an address; the page shown so far stays until the new one has arrived. A page that
    // cannot be had, or is refused, leaves the view empty and says why on the console.
    void load(const std::string& address);
    // Shows a page's text as if it had been loaded from the address.
    void showPage(std::string_view html, const std::string& address);
    // Taps on links go here; without a listener a tapped link loads.
    void setLinkListener(LinkListener listener) { linkListener_ = std::move(listener); }
    // Hears how every load ends.
    void setLoadListener(LoadListener listener) { loadListener_ = std::move(listener); }

    // The address of the page shown, empty while there is none.
    const std::string& address() const;
    bool hasPage() const { return static_cast<bool>(page_); }
    const HtmlPage* page() const { return page_.get(); }
    double scrollY() const { return scrollY_; }
    // Scrolls by a distance in content units, within the page.
    void scrollBy(double dy);
    // Whether a page load or picture is still on its way.
    bool isLoading() const;
    // How many strips of the page have been painted: a view at rest paints nothing, and a
    // scroll paints only the strips that come into view for the first time.
    int paintCount() const { return paintCount_; }

    // The view's rectangle: from its origin to its width and height.
    Bounds localBounds() const override;
    double width() const override { return settings_.width; }
    double height() const override { return settings_.height; }

    // Pictures of the page.
    void request(const std::string& url) override;
    BitmapPtr picture(const std::string& url) const override;

protected:
    explicit HtmlView(Settings settings);
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;

private:
    struct Picture {
        BitmapPtr bitmap;
        std::optional<std::uint64_t> pendingRequest;
    };
    // The load on its way: an HTTP request, or the failure of one that was never sent.
    struct PendingLoad {
        std::string address;
        std::optional<std::uint64_t> request;
        std::shared_ptr<Timer> failure;
    };

    void listen();
    bool onTouch(const gv::TablePtr& event);
    void onWheel(const gv::TablePtr& event);
    void tap(Point local);
    void loadFile(const std::string& address);
    void loadRemote(const std::string& address);
    void failLater(const std::string& address, const std::string& reason);
    void cancelPending();
    void refuse(const std::string& address, const std::string& reason,
                LoadOutcome::Kind kind = LoadOutcome::Kind::Refused);
    void report(LoadOutcome::Kind kind, const std::string& address, const std::string& message);
    void pictureArrived(const std::string& url, BitmapPtr bitmap);
    void dropPictures();
    std::optional<std::filesystem::path> confinedFile(const std::string& address) const;
    void changed() { dirty_ = true; }

    Settings settings_;
    std::unique_ptr<HtmlPage> page_;
    std::optional<PendingLoad> pending_;
    std::map<std::string, Picture> pictures_;
    LinkListener linkListener_;
    LoadListener loadListener_;
    double scrollY_ = 0;

    // The touch being followed: where it began and whether it has become a drag.
    struct Drag {
        int id = 0;
        double startY = 0;
        double startScroll = 0;
        bool dragging = false;
    };
    std::optional<Drag> drag_;
    gv::FunctionPtr touchListener_;
    gv::FunctionPtr wheelListener_;

    // The page is painted in strips of kTileHeight content units, kept while they stay near the
    // part in view, so scrolling only moves pictures that are already painted.
    const BitmapPtr& tile(int index, double scale, int widthPixels) const;
    void dropFarTiles(int first, int last) const;

    mutable bool dirty_ = true;
    mutable std::map<int, BitmapPtr> tiles_;
    mutable double tileScale_ = 0;
    mutable int tileWidth_ = 0;
    mutable int paintCount_ = 0;
};

}  // namespace platform
