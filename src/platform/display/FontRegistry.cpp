/*
 * Turns a font name into an open SDL_ttf font: the name gives a file, the file is searched for on
 * disk, and the opened font is cached by path and pixel size. Opened fonts belong to the registry,
 * so callers must not close them or use them after it is gone. The library is started before any
 * font is opened.
 */
#include "platform/display/FontRegistry.hpp"

#include <SDL_ttf.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {
constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
}  // namespace

FontRegistry::FontRegistry(Runtime& runtime) : runtime_(runtime) {
    if (TTF_Init() != 0) gv::warn("display", "font", std::string("no text: ") + TTF_GetError());
    registerFont(kSystemFont, kRegular);
    registerFont(kSystemFontBold, kBold);
    registerFont("Helvetica", kRegular);
    registerFont("Helvetica-Bold", kBold);
    registerFont("cartonsix", "cartonsix.ttf");
    registerFont("cartwheel", "cartwheel.ttf");
}

FontRegistry::~FontRegistry() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
    if (TTF_WasInit()) TTF_Quit();
}

void FontRegistry::registerFont(const std::string& name, const std::filesystem::path& file) {
    names_[name] = file;
}

std::filesystem::path FontRegistry::folder() const {
    return runtime_.service<Folders>().resourceDirectory() / "assets" / "fonts";
}

std::filesystem::path FontRegistry::locate(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.is_absolute()) {
        return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
    }
    const auto resources = runtime_.service<Folders>().resourceDirectory();
    // Order matters: the first existing file wins, so the fonts folder comes before the resource
    // root.
    std::vector<std::filesystem::path> candidates{folder() / file, resources / file};
    // The fonts shipped with the program, when the resource folder is elsewhere (tests).
    if (const char* dir = std::getenv("ZORVANE_RESOURCE_DIR"); dir && *dir) {
        candidates.push_back(std::filesystem::path(dir) / "assets" / "fonts" / file);
    }
#ifdef ZORVANE_SOURCE_DIR
    candidates.push_back(std::filesystem::path(ZORVANE_SOURCE_DIR) / "assets" / "fonts" / file);
#endif
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::filesystem::path FontRegistry::resolve(const std::string& name) {
    std::filesystem::path found;
    std::string problem;
    if (auto it = names_.find(name); it != names_.end()) {
        found = locate(it->second);
        if (found.empty()) problem = "the file of font \"" + name + "\" is missing";
    } else {
        // An unregistered name is tried as a file, so "cartwheel.ttf" or an absolute path works
        // too.
        found = locate(name);
        if (found.empty()) problem = "unknown font \"" + name + "\"";
    }
    if (!found.empty()) return found;
    if (warned_.insert(name).second) {
        gv::warn("display", "font", problem + ", using the system font");
    }
    // Goes to the file directly instead of calling resolve again, so a missing system font ends in
    // an empty path, not endless recursion.
    return locate(kRegular);
}

TTF_Font* FontRegistry::open(const std::string& name, int pixelSize) {
    const auto file = resolve(name);
    if (file.empty()) return nullptr;
    // Keyed by file rather than name, so two names mapped to one file share a font at equal size.
    // Sizes below 1 count as 1.
    const auto key = std::make_pair(file, std::max(1, pixelSize));
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), key.second);
    if (!font) return nullptr;
    open_.emplace(key, font);
    return font;
}

}  // namespace platform
