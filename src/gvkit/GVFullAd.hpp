#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "gvkit/HouseBannerDocument.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Image.hpp"

namespace gv {

// The studio's house banner: a 320 x 320 picture over a dimmed screen, rising from below, with a
// close image. Which banner shows comes from a remote document listing the studio's banners and
// the applications that show each (the one for `androidBundle` of `configGV`); its picture is
// kept in the temporary folder for an hour. Without a remote banner the default of
// `configGVFullAd` shows.
class GVFullAd : public Module {
public:
    static constexpr const char* kDocumentFile = "fullbanner-info.json";
    static constexpr double kCacheSeconds = 3600;
    static constexpr double kBannerSize = 320;
    static constexpr double kCloseSize = 44;
    static constexpr double kRiseMs = 250;

    // The banner chosen: its picture (a file of the temporary folder, or of the application's
    // resources for a default) and the address a tap opens.
    struct Banner {
        std::string img;
        std::optional<std::string> url;
    };

    // Starts choosing the banner from the document at the address; without one the default.
    void init(const std::optional<std::string>& documentUrl);
    // Shows the chosen banner; before one is chosen only a warning.
    void showFullAd();

    bool isInitialised() const { return banner_.has_value(); }
    bool usingDefault() const { return usingDefault_; }
    const std::optional<Banner>& banner() const { return banner_; }
    // The shown banner's group (screen, close image, picture) and picture, or null.
    const platform::GroupPtr& layer() const { return layer_; }
    const std::shared_ptr<platform::Image>& picture() const { return picture_; }

private:
    void documentArrived(bool downloaded);
    void chooseFrom(const HouseBanner& banner);
    void choose(Banner banner, bool fromDefault);
    void useDefault();
    void close();
    std::filesystem::path temporaryFile(const std::string& name) const;

    std::optional<Banner> banner_;
    bool usingDefault_ = false;
    // Counts init calls: an answer for an earlier one is dropped.
    int choosing_ = 0;
    platform::GroupPtr layer_;
    std::shared_ptr<platform::Image> picture_;
    std::shared_ptr<platform::Image> closeImage_;
    FunctionPtr closeTouch_;
    FunctionPtr pictureTouch_;
};

}  // namespace gv
