/*
 * Turns loosely typed widget options into checked values and loads the images and masks that
 * widgets draw. The option readers build on each other: a required reference point is first tested
 * for presence, then for its type and name. Nothing here keeps state between calls.
 */
#include "gvkit/WidgetParts.hpp"

#include <cmath>
#include <filesystem>

#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

int orientationSign(const TablePtr& orientation, const char* axis) {
    const double component = orientation ? orientation->numberOr(axis, 0) : 0;
    // The difference of the two comparisons is the sign: -0.5 gives 0 - 1 = -1, and 0 gives 0 - 0
    // = 0.
    return (component > 0) - (component < 0);
}

void requireOption(const TablePtr& options, const char* key, std::string_view module,
                   std::string_view operation) {
    check(options->has(key), module, operation, std::string("the option ") + key + " is required");
}

platform::ReferencePoint requiredReferencePoint(const TablePtr& options, const char* key,
                                                std::string_view module,
                                                std::string_view operation) {
    requireOption(options, key, module, operation);
    const Value name = options->get(key);
    // A value that is not a string becomes an empty result here, so it fails the same check as an
    // unknown name.
    const auto point = name.isString() ? platform::referencePointNamed(name.asString())
                                       : std::optional<platform::ReferencePoint>();
    check(point.has_value(), module, operation,
          std::string("the option ") + key + " names no reference point: " +
              GVUtil::injectiveToString(name));
    return *point;
}

platform::MaskPtr loadBitmapMask(const std::string& file) {
    // Only the last path component counts: "masks.v2/bar" gets ".png" added, while "bar.v2"
    // already has an extension and stays as it is.
    const bool hasExtension = std::filesystem::path(file).has_extension();
    return platform::display::newMask(hasExtension ? file : file + ".png");
}

platform::DisplayObjectPtr requiredImage(GVStyle& style, const ImageDescriptor& descriptor,
                                         std::string_view module, std::string_view operation,
                                         const std::string& what) {
    auto image = style.newImage(descriptor);
    check(image != nullptr, module, operation, what + " makes no image");
    return image;
}

double distanceBetween(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace gv
