#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/display/Geometry.hpp"
#include "platform/display/Image.hpp"

namespace gv {

// Makes an image of a trimmed sheet frame report the untrimmed picture's size: width and height
// read the image's `sourceWidth` and `sourceHeight` fields, `trimWidth` and `trimHeight` the
// image's own size, and the content bounds (width, height) are the trimmed bounds: the untrimmed
// box turned about the reference point, in the coordinates of the image's parent. Writing width
// or height warns and then sets the image's own (shown) size.
class TrimmedImage : public platform::ImageAccessHook {
public:
    // Turns the image into a TrimmedImage.
    static void install(platform::Image& image);
    // The trimmed bounds of an image, as TrimmedImage reports them.
    static platform::Bounds trimmedBounds(const platform::Image& image);

    std::optional<Value> read(const platform::Image& image, std::string_view name) const override;
    bool write(platform::Image& image, std::string_view name, const Value& value) override;
    std::optional<platform::Bounds> contentBounds(const platform::Image& image) const override;
};

}  // namespace gv
