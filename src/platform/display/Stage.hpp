#pragma once

#include <memory>
#include <vector>

#include "platform/display/Colour.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/ImageFiles.hpp"

namespace platform {

class Runtime;
class Renderer;
class Sprite;
class TouchInput;

// The content settings the platform starts with: a landscape content area of 480 x 320 units,
// letterboxed and centred, the full-screen background size and the image variants.
struct ContentSettings {
    double width = 480;
    double height = 320;
    double bgWidth = 512;
    double bgHeight = 384;
    std::vector<ImageSuffix> imageSuffixes{{"-ipad", 1.5, 2.0}, {"-ipadhd", 4.0, 4.0}};

    // Reads {width, height, bgWidth, bgHeight, imageSuffix = {["-ipad"] = 1.5, ...}} over the
    // defaults; width and height are given in portrait terms and turned to landscape.
    static ContentSettings fromTable(const gv::TablePtr& content);
};

// Where the content area lies in the output: the letterbox.
struct DisplayMetrics {
    int pixelWidth = 960;
    int pixelHeight = 640;
    double contentWidth = 480;  // the declared content area
    double contentHeight = 320;
    double pixelScale = 2;  // output pixels per content unit
    double offsetX = 0;     // output pixels left of and above the content area
    double offsetY = 0;
    double screenOriginX = 0;  // content coordinates of the output's top-left corner
    double screenOriginY = 0;
    double actualContentWidth = 480;  // the visible area in content units, margins included
    double actualContentHeight = 320;

    static DisplayMetrics letterbox(int pixelWidth, int pixelHeight, double contentWidth,
                                    double contentHeight);
    double contentCenterX() const { return contentWidth / 2; }
    double contentCenterY() const { return contentHeight / 2; }
    Affine contentToPixels() const;
    Point pixelToContent(double px, double py) const;
};

// The stage: the root group every object without another parent goes into, the letterbox of the
// content area in the output, the sprites' frame clock and touch delivery. A runtime service.
//
// Above the root lies the native layer: what a phone draws natively over the app (alerts, web
// popups and views, the text box, ad panels). It is drawn after everything on the stage, so no
// scene or overlay ever covers it, and the objects in it take the touches inside them first.
class Stage {
public:
    explicit Stage(Runtime& runtime);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const GroupPtr& root() const { return root_; }
    const GroupPtr& nativeLayer() const { return nativeLayer_; }

    // Takes the content settings (the application's `application.content` record).
    void configure(const ContentSettings& settings);
    const ContentSettings& settings() const { return settings_; }
    // The output's size in pixels (window or offscreen surface).
    void setOutputSize(int pixelWidth, int pixelHeight);
    const DisplayMetrics& metrics() const { return metrics_; }

    // The content size the display reports; the declared one until replaced.
    double contentWidth() const { return reportedWidth_; }
    double contentHeight() const { return reportedHeight_; }
    void setReportedContentSize(double width, double height);

    // The colour of the output around and behind everything.
    void setBackground(const Colour& colour) { background_ = colour; }

    void draw(Renderer& renderer) const;
    TouchInput& touches() { return *touches_; }

    // Runs the sprite on the frame clock while it plays.
    void animate(const std::shared_ptr<Sprite>& sprite);

private:
    void updateSprites();

    Runtime& runtime_;
    GroupPtr root_;
    GroupPtr nativeLayer_;
    ContentSettings settings_;
    DisplayMetrics metrics_;
    double reportedWidth_ = 480;
    double reportedHeight_ = 320;
    bool reportedReplaced_ = false;
    Colour background_ = Colour{0, 0, 0, 255};
    std::unique_ptr<TouchInput> touches_;
    std::vector<std::weak_ptr<Sprite>> sprites_;
    int spriteStep_ = 0;
};

}  // namespace platform
