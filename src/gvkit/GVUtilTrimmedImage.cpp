/*
 * Answers size queries for an image of a trimmed frame from its source size fields and its current
 * placement. The hook holds no data of its own: each answer is worked out from the image passed
 * in, so moving, scaling or turning the image needs no update here. Property reads of the content
 * size and the bounds query share one calculation, which keeps them in agreement.
 */
#include "gvkit/GVUtilTrimmedImage.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gvkit/GVMath.hpp"
#include "platform/core/Console.hpp"

namespace gv {

namespace {

// Empty for any other name and also when the field holds no number, so callers use it to test both
// at once.
std::optional<double> sourceSize(const platform::Image& image, std::string_view name) {
    if (name == "width") return image.property("sourceWidth").toNumber();
    if (name == "height") return image.property("sourceHeight").toNumber();
    return std::nullopt;
}

}  // namespace

void TrimmedImage::install(platform::Image& image) {
    image.setAccessHook(std::make_shared<TrimmedImage>());
}

platform::Bounds TrimmedImage::trimmedBounds(const platform::Image& image) {
    const double w = image.width();
    const double h = image.height();
    // The reference point as an offset from the image's centre, in its own units.
    const platform::Point r = image.referenceOffset();
    const double theta = image.rotation() * M_PI / 180.0;
    platform::Bounds box;
    for (const auto& corner : {platform::Point{-w / 2, -h / 2}, platform::Point{w / 2, -h / 2},
                               platform::Point{-w / 2, h / 2}, platform::Point{w / 2, h / 2}}) {
        // Subtracting the reference point makes it the origin, so scaling and turning leave it in
        // place at the image's x and y. With a width of 100 and a reference offset of -50, the
        // corners run from 0 to 100. Scaling comes before the turn because it acts along the
        // image's own axes.
        Vector2 v{image.xScale() * (corner.x - r.x), image.yScale() * (corner.y - r.y)};
        GVMath::rotateVector(v, theta);
        // The box stays parallel to the parent's axes: an unscaled 100 by 50 image turned by 90
        // degrees gives one 50 wide and 100 high.
        box.include(platform::Point{image.x() + v.x, image.y() + v.y});
    }
    return box;
}

std::optional<Value> TrimmedImage::read(const platform::Image& image, std::string_view name) const {
    if (name == "width" || name == "height") {
        if (auto source = sourceSize(image, name)) return Value(*source);
        return std::nullopt;
    }
    if (name == "trimWidth") return Value(image.ownWidth());
    if (name == "trimHeight") return Value(image.ownHeight());
    if (name == "contentWidth") return Value(trimmedBounds(image).width());
    if (name == "contentHeight") return Value(trimmedBounds(image).height());
    return std::nullopt;
}

bool TrimmedImage::write(platform::Image& image, std::string_view name, const Value&) {
    // Without a numeric source size for that name there is no warning.
    if (sourceSize(image, name)) {
        platform::print("WARNING: Setting " + std::string(name) + " on a trimmed image.");
    }
    return false;  // the write goes on to the image
}

std::optional<platform::Bounds> TrimmedImage::contentBounds(const platform::Image& image) const {
    return trimmedBounds(image);
}

}  // namespace gv
