/*
 * Turns a caller's option table into bar settings and builds the display objects of a scroll
 * view's bars from them. BarOptions::read lays the table over a set of defaults, and the make
 * functions work from the result. A track has to exist before its slider, because makeSlider takes
 * its length and position from the track object, whether that is an image or a drawn bar. Nothing
 * is kept here between calls: the caller holds the returned objects and places the arrows itself.
 */
#include "gvkit/MapScrollBars.hpp"

#include "platform/display/Display.hpp"

namespace gv {

namespace {

double numberOr(const TablePtr& table, const char* key, double fallback) {
    return table ? table->numberOr(key, fallback) : fallback;
}

// Takes the left and top edges but positions the bar by its centre: left 0 and width 100 give x
// 50.
std::shared_ptr<platform::RoundedRect> roundedBar(const platform::GroupPtr& parent, double left,
                                                  double top, double width, double height,
                                                  double radius) {
    auto bar = platform::RoundedRect::create(width, height, radius);
    bar->setPosition(left + width / 2, top + height / 2);
    if (parent) parent->insert(bar);
    return bar;
}

}  // namespace

std::optional<BarImage> BarImage::from(const TablePtr& record) {
    if (!record) return std::nullopt;
    const auto file = record->string("file");
    if (!file) return std::nullopt;
    return BarImage{*file, record->numberOr("width", 0), record->numberOr("height", 0),
                    record->numberOr("xOffset", 0), record->numberOr("yOffset", 0)};
}

// Starts from a full copy of `missing`, so a null table gives the defaults unchanged. The table's
// "width" key sets the thickness of the bars, not their length.
BarOptions BarOptions::read(const TablePtr& options, const BarOptions& missing) {
    BarOptions out = missing;
    if (!options) return out;
    out.thickness = numberOr(options, "width", missing.thickness);
    out.xOffset = numberOr(options, "xOffset", missing.xOffset);
    out.yOffset = numberOr(options, "yOffset", missing.yOffset);
    if (const auto colour = platform::Colour::fromList(options->table("customSliderRGB"))) {
        out.sliderColour = *colour;
    }
    if (options->has("fade")) out.fade = options->truthy("fade");
    // The image keys are tested with has() first: a record without a file name clears the default
    // image, while an absent key keeps it.
    if (options->has("customArrow")) out.arrow = BarImage::from(options->table("customArrow"));
    if (options->has("bottomBarBG"))
        out.bottomTrack = BarImage::from(options->table("bottomBarBG"));
    if (options->has("sideBarBG")) out.sideTrack = BarImage::from(options->table("sideBarBG"));
    return out;
}

// Both kinds of track lie just outside the window, with a gap of half their own thickness. At
// thickness 10 and no offset, a drawn bottom track starts 5 below yMax and has its centre 10 below
// it. An image track goes by its own size and offsets, not by those of the options.
platform::DisplayObjectPtr makeTrack(const platform::GroupPtr& parent, BarAxis axis,
                                     const BarOptions& options, const platform::Bounds& window,
                                     bool* isImage) {
    const bool bottom = axis == BarAxis::Bottom;
    const auto& image = bottom ? options.bottomTrack : options.sideTrack;
    if (image) {
        if (auto track =
                platform::display::newImageRect(parent, image->file, image->width, image->height)) {
            if (bottom) {
                track->setPosition(window.xMin + image->width / 2 + image->xOffset,
                                   window.yMax + image->height + image->yOffset);
            } else {
                track->setPosition(window.xMax + image->width + image->xOffset,
                                   window.yMin + image->height / 2 + image->yOffset);
            }
            if (isImage) *isImage = true;
            return track;
        }
        // The platform has warned about the file; the track is drawn instead.
    }
    if (isImage) *isImage = false;
    const double t = options.thickness;
    if (bottom) {
        return roundedBar(parent, window.xMin, window.yMax + t / 2 + options.yOffset,
                          window.width(), t, t / 2);
    }
    return roundedBar(parent, window.xMax + t / 2 + options.xOffset, window.yMin, t,
                      window.height(), t / 2);
}

double trackLength(const platform::DisplayObject& track, BarAxis axis) {
    return axis == BarAxis::Bottom ? track.width() : track.height();
}

// With a window from 0 to 100, a map from 0 to 400, a track from 0 to 100 and a proportion of
// 0.25, the slider is 25 long. Its centre lies (50 - 200) / 400 * 100 = -37.5 from the track's
// centre, so it covers 0 to 25, the start of the track. A map without size leaves it in the
// middle.
std::shared_ptr<platform::RoundedRect> makeSlider(const platform::GroupPtr& parent, BarAxis axis,
                                                  const BarOptions& options,
                                                  const platform::DisplayObject& track,
                                                  double proportion, const platform::Bounds& window,
                                                  const platform::Bounds& map) {
    const double t = options.thickness;
    const double length = proportion * trackLength(track, axis);
    std::shared_ptr<platform::RoundedRect> slider;
    if (axis == BarAxis::Bottom) {
        slider = platform::RoundedRect::create(length, t, t / 2);
        const double along =
            map.width() > 0 ? (window.centre().x - map.centre().x) / map.width() * track.width()
                            : 0;
        slider->setPosition(track.x() + along, track.y());
    } else {
        slider = platform::RoundedRect::create(t, length, t / 2);
        const double along =
            map.height() > 0 ? (window.centre().y - map.centre().y) / map.height() * track.height()
                             : 0;
        slider->setPosition(track.x(), track.y() + along);
    }
    const auto& c = options.sliderColour;
    slider->setFillColour(c.r, c.g, c.b, c.a);
    if (parent) parent->insert(slider);
    return slider;
}

// The arrow is returned unplaced, since it belongs on a slider that is not known here.
platform::DisplayObjectPtr makeArrow(const platform::GroupPtr& parent, BarAxis axis,
                                     const BarOptions& options) {
    if (!options.arrow) return nullptr;
    auto arrow = platform::display::newImageRect(parent, options.arrow->file, options.arrow->width,
                                                 options.arrow->height);
    if (arrow && axis == BarAxis::Bottom) arrow->setRotation(90);
    return arrow;
}

}  // namespace gv
