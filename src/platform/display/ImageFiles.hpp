#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Folders.hpp"
#include "platform/render/Bitmap.hpp"

namespace platform {

class Runtime;

// An image file read from a folder, with the scale of the variant picked for it (2 for a
// double-resolution twin when the base file is meant at 1).
struct LoadedImage {
    BitmapPtr bitmap;
    std::filesystem::path path;
    double variantScale = 1;
};

// An image file variant: the suffix put before the extension and the device scale from which on
// it replaces the base file ("-ipad" from 1.5, "-ipadhd" from 4).
struct ImageSuffix {
    std::string suffix;
    double fromScale;
    double variantScale;
};

// Reads image files once: every caller of one file shares one bitmap while any holds it.
class ImageFiles {
public:
    explicit ImageFiles(Runtime& runtime);

    // Reads the file; nothing (with a warning naming the file) when it cannot be read. With a
    // device scale, the largest variant whose threshold it reaches is taken when it exists.
    LoadedImage load(const std::string& name, Folders::Base base = Folders::Base::Resource,
                     double deviceScale = 0);

    void setSuffixes(std::vector<ImageSuffix> suffixes);
    const std::vector<ImageSuffix>& suffixes() const { return suffixes_; }

private:
    BitmapPtr read(const std::filesystem::path& path);

    Runtime& runtime_;
    std::vector<ImageSuffix> suffixes_;
    std::map<std::filesystem::path, std::weak_ptr<const Bitmap>> cache_;
};

// The file name with the suffix before its extension ("a/b.png" + "-ipad" = "a/b-ipad.png").
std::string withSuffix(const std::string& name, const std::string& suffix);

}  // namespace platform
