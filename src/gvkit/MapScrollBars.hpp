#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Table.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"

namespace gv {

// An image of a view's bars: a track {file, width, height, xOffset, yOffset} or the arrow laid on
// each slider {file, width, height}.
struct BarImage {
    std::string file;
    double width = 0;
    double height = 0;
    double xOffset = 0;
    double yOffset = 0;

    // Nothing without a file name.
    static std::optional<BarImage> from(const TablePtr& record);
};

// The working values of a scroll view's bars.
struct BarOptions {
    double thickness = 10;  // of the sliders and of drawn tracks
    double xOffset = 0;     // moves a drawn side track to the right
    double yOffset = 0;     // moves a drawn bottom track down
    platform::Colour sliderColour = platform::Colour::grey(75);
    bool fade = false;
    std::optional<BarImage> arrow;
    std::optional<BarImage> bottomTrack;
    std::optional<BarImage> sideTrack;

    // The options of a caller's table (width, customSliderRGB, xOffset, yOffset, fade,
    // customArrow, bottomBarBG, sideBarBG); a key it lacks takes the value of `missing`.
    static BarOptions read(const TablePtr& options, const BarOptions& missing);
};

enum class BarAxis { Bottom, Side };

// A track: the image the options name for that axis, else a rounded rectangle along the window's
// edge (radius half the thickness), filled white until the view styles it. Placed in `parent` at
// the window's numbers. Null `isImage` may be left out.
platform::DisplayObjectPtr makeTrack(const platform::GroupPtr& parent, BarAxis axis,
                                     const BarOptions& options, const platform::Bounds& window,
                                     bool* isImage = nullptr);

// A slider on its track: as long as the track times the proportion (window over map size on that
// axis), where the window's centre lies on the map (its bounds on screen) along the track.
std::shared_ptr<platform::RoundedRect> makeSlider(const platform::GroupPtr& parent, BarAxis axis,
                                                  const BarOptions& options,
                                                  const platform::DisplayObject& track,
                                                  double proportion, const platform::Bounds& window,
                                                  const platform::Bounds& map);

// The arrow image of an axis (the bottom one turned by 90 degrees), or null without an arrow or
// when its file cannot be read.
platform::DisplayObjectPtr makeArrow(const platform::GroupPtr& parent, BarAxis axis,
                                     const BarOptions& options);

// The length of a track along its axis.
double trackLength(const platform::DisplayObject& track, BarAxis axis);

}  // namespace gv
