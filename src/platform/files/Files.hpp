#pragma once

#include <cstddef>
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
    // What reading a whole file found.
    struct Contents {
        enum class Status {
            Read,        // `text` holds the whole content
            Missing,     // nothing is there
            Unreadable,  // a file is there, but it cannot be opened or read (`reason` says why)
            NotRegular,  // a folder, a named pipe, a device ... is there: it is never opened
            TooLarge,    // the file holds more than the bytes allowed
        };
        Status status = Status::Missing;
        std::string text;
        std::string reason;
        bool read() const { return status == Status::Read; }
    };
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // Reads a regular file whole. Anything else in its place is reported without being opened,
    // so a named pipe never blocks.
    static Contents read(const std::filesystem::path& path, std::size_t maxBytes = kNoLimit);
    // The whole content, or nothing when the file cannot be read (see `read`).
    static std::optional<std::string> readText(const std::filesystem::path& path);

    // Replaces the file's content. Returns nothing on success, else the reason it failed; the
    // file is then unchanged. Temporary files that earlier writes of this file left behind (their
    // process died during the write) are removed first.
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
