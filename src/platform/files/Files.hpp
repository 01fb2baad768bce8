#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/Folders.hpp"

namespace platform {

// Whole-file reading and writing. Writes go to a temporary file beside the target, which is then
// renamed over it, so a crash never leaves half a file behind.
class Files {
public:
    // The whole content, or nothing when the file cannot be opened.
    static std::optional<std::string> readText(const std::filesystem::path& path);

    // Replaces the file's content. Returns nothing on success, else the reason it failed; the
    // file is then unchanged.
    static std::optional<std::string> writeText(const std::filesystem::path& path,
                                                std::string_view text);

    // Adds text at the end of the file, creating it when absent. Returns the reason on failure.
    static std::optional<std::string> appendText(const std::filesystem::path& path,
                                                 std::string_view text);

    static bool exists(const std::filesystem::path& path);
    // Last modification in whole seconds since the epoch, nothing for a missing file.
    static std::optional<std::int64_t> modificationTime(const std::filesystem::path& path);
    // Moves a file, replacing the target. Returns the reason on failure.
    static std::optional<std::string> rename(const std::filesystem::path& from,
                                             const std::filesystem::path& to);
    static bool remove(const std::filesystem::path& path);

    // The path of a file in one of the folders. When the folder cannot be made, the path it would
    // have: opening fails there and the caller reports it like any other failure.
    static std::filesystem::path pathIn(const Folders& folders, const std::string& name,
                                        Folders::Base base);
};

}  // namespace platform
