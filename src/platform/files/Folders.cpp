/*
 * Picks the folders for resources, documents and temporary files and turns file names into paths
 * inside them. The default constructor works the three out from the environment with fallbacks;
 * constructing creates no folder, as that waits until pathForFile is asked for a path.
 */
#include "platform/files/Folders.hpp"

#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the callers go on to their fallback.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path defaultResources() {
    if (auto dir = environmentPath("ZORVANE_RESOURCE_DIR"); !dir.empty()) return dir;
#ifdef ZORVANE_SOURCE_DIR
    return std::filesystem::path(ZORVANE_SOURCE_DIR);
#else
    return std::filesystem::current_path();
#endif
}

std::filesystem::path defaultDocuments() {
    if (auto dir = environmentPath("XDG_DATA_HOME"); !dir.empty()) return dir / "zorvane";
    if (auto home = environmentPath("HOME"); !home.empty()) {
        return home / ".local" / "share" / "zorvane";
    }
    return std::filesystem::temp_directory_path() / "zorvane-documents";
}

std::filesystem::path defaultTemporary() {
    // The user id keeps users of one shared temporary folder apart: id 1000 gets "zorvane-1000".
    return std::filesystem::temp_directory_path() / ("zorvane-" + std::to_string(getuid()));
}

}  // namespace

Folders::Folders() : Folders(defaultResources(), defaultDocuments(), defaultTemporary()) {}

Folders::Folders(std::filesystem::path resources, std::filesystem::path documents,
                 std::filesystem::path temporary)
    : resources_(std::move(resources)),
      documents_(std::move(documents)),
      temporary_(std::move(temporary)) {}

std::filesystem::path Folders::pathForFile(const std::string& name, Base base) const {
    switch (base) {
        case Base::Resource:
            // The library's own images ("gvkit/GVAssets/...") lie beside its sources.
            if (name.starts_with("gvkit/")) return resources_ / "src" / name;
            return resources_ / name;
        case Base::Documents:
            // An existing folder is no error here, but one that cannot be created throws
            // filesystem_error, which Files::pathIn catches.
            std::filesystem::create_directories(documents_);
            return documents_ / name;
        case Base::Temporary:
            std::filesystem::create_directories(temporary_);
            return temporary_ / name;
    }
    return resources_ / name;
}

}  // namespace platform
