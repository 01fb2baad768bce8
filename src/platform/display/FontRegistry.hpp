#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class Runtime;

// The name of the platform's system font and its bold face.
inline constexpr const char* kSystemFont = "native.systemFont";
inline constexpr const char* kSystemFontBold = "native.systemFontBold";

// Fonts by name over the TTF files under assets/fonts/. An unknown name, or a font whose file is
// missing, falls back to the system font with a warning (once per name).
class FontRegistry {
public:
    explicit FontRegistry(Runtime& runtime);
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Maps a name to a file of the fonts folder (or a path of its own).
    void registerFont(const std::string& name, const std::filesystem::path& file);
    // The file a name is drawn with after fall-backs.
    std::filesystem::path resolve(const std::string& name);
    // The font at a pixel size, opened once and kept; null when even the system font is missing.
    TTF_Font* open(const std::string& name, int pixelSize);

    // assets/fonts of the resource folder.
    std::filesystem::path folder() const;

private:
    std::filesystem::path locate(const std::filesystem::path& file) const;

    Runtime& runtime_;
    std::map<std::string, std::filesystem::path> names_;
    std::set<std::string> warned_;
    std::map<std::pair<std::filesystem::path, int>, TTF_Font*> open_;
};

}  // namespace platform
