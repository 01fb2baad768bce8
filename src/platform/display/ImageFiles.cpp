/*
 * Finds the image file variant that suits a device scale and loads it through a cache of weak
 * references. Variants are tried from the highest threshold down, then the base file. The cache
 * does not keep bitmaps alive, so a file is read again once its last holder has let go.
 */
#include "platform/display/ImageFiles.hpp"

#include <algorithm>

#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

ImageFiles::ImageFiles(Runtime& runtime)
    : runtime_(runtime), suffixes_{{"-ipadhd", 4.0, 4.0}, {"-ipad", 1.5, 2.0}} {}

void ImageFiles::setSuffixes(std::vector<ImageSuffix> suffixes) {
    // load takes the first variant that fits, so it depends on this descending order.
    std::sort(suffixes.begin(), suffixes.end(),
              [](const auto& a, const auto& b) { return a.fromScale > b.fromScale; });
    suffixes_ = std::move(suffixes);
}

std::string withSuffix(const std::string& name, const std::string& suffix) {
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" with "-ipad" becomes "a.b/c-ipad".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + suffix;
    }
    return name.substr(0, dot) + suffix + name.substr(dot);
}

BitmapPtr ImageFiles::read(const std::filesystem::path& path) {
    if (auto it = cache_.find(path); it != cache_.end()) {
        if (auto bitmap = it->second.lock()) return bitmap;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::string error;
    BitmapPtr bitmap = Bitmap::load(path, &error);
    // Failures are not cached, so a file that appears later can still be loaded.
    if (bitmap) cache_[path] = bitmap;
    return bitmap;
}

LoadedImage ImageFiles::load(const std::string& name, Folders::Base base, double deviceScale) {
    const auto& folders = runtime_.service<Folders>();
    if (deviceScale > 0) {
        // Suffixes are kept from the largest threshold down: the first one reached wins.
        for (const auto& s : suffixes_) {
            // The tolerance absorbs rounding just below a threshold. With the default suffixes,
            // scale 2 skips "-ipadhd" (4) and tries "-ipad" (1.5); if that file cannot be read,
            // the base file follows.
            if (deviceScale + 1e-9 < s.fromScale) continue;
            const auto path = folders.pathForFile(withSuffix(name, s.suffix), base);
            if (auto bitmap = read(path)) return LoadedImage{bitmap, path, s.variantScale};
        }
    }
    const auto path = folders.pathForFile(name, base);
    auto bitmap = read(path);
    if (!bitmap) gv::warn("display", "image", "could not read the image file \"" + name + "\"");
    return LoadedImage{bitmap, path, 1};
}

}  // namespace platform
