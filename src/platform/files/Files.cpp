/*
 * Reads, replaces, appends to and moves whole files through POSIX calls, reporting failures as
 * values. Reading checks the file's type before and after opening, then collects blocks up to a
 * limit. Replacing first clears abandoned temporaries, then writes a new one beside the target,
 * syncs it and renames it into place. The temporary's name carries the process id, which is how a
 * later write tells abandoned files from those in use.
 */
#include "platform/files/Files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Reads errno, so it must run before any other call that could change it.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Writes every byte to the descriptor, retrying short writes.
bool writeAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Temporary files of a target are named ".<name>.tmp-<pid>-<n>".
std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// The process id keeps running processes apart and the atomic counter keeps the writes of one
// process apart. The file must share the target's folder, because rename() cannot cross file
// systems.
std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    const auto name =
        temporaryPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(counter++);
    return path.parent_path() / name;
}

// The process that wrote a temporary file, from its name.
std::optional<pid_t> writerOf(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    // For the prefix ".a.txt.tmp-", the name ".a.txt.tmp-4242-0" gives "4242", the part up to the
    // next dash.
    const auto digits = name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
    // At most nine digits pass, so the number is no more than 999999999 and fits a 32-bit pid_t.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(digits));
}

// Removes the temporary files of the target whose writer is gone: a write that was killed half
// way never reached its rename. Files of live processes (another instance writing) stay.
void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    // An error while opening or advancing ends the loop quietly: the clean-up is a courtesy and
    // does not make the write fail.
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto writer = writerOf(it->path().filename().string(), prefix);
        if (!writer || *writer == getpid()) continue;
        // Signal 0 sends nothing and only checks that the process exists. Only ESRCH proves it
        // gone; EPERM, for instance, means it lives under another user.
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

Files::Contents failed(Files::Contents::Status status, std::string reason) {
    Files::Contents contents;
    contents.status = status;
    contents.reason = std::move(reason);
    return contents;
}

}  // namespace

Files::Contents Files::read(const std::filesystem::path& path, std::size_t maxBytes) {
    using Status = Contents::Status;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return failed(Status::Missing, "no such file");
        return failed(Status::Unreadable, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) return failed(Status::NotRegular, "not a regular file");
    // Non-blocking, in case a pipe took the file's place since the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failed(Status::Unreadable, std::strerror(errno));
    // Closes the descriptor on every return below, including the failures inside the loop.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The path may have come to name something else since the first check, so the type is checked
    // again on the descriptor that will be read.
    if (::fstat(fd, &info) != 0) return failed(Status::Unreadable, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return failed(Status::NotRegular, "not a regular file");

    Contents contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(Status::Unreadable, std::strerror(errno));
        if (got == 0) break;
        // Checked before appending, so the text never grows past the limit. With a limit of
        // 100000, blocks of 65536 and 34464 bytes pass, and one byte more is too large.
        if (contents.text.size() + static_cast<std::size_t>(got) > maxBytes) {
            return failed(Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        contents.text.append(buffer, static_cast<std::size_t>(got));
    }
    contents.status = Status::Read;
    return contents;
}

std::optional<std::string> Files::readText(const std::filesystem::path& path) {
    auto contents = read(path);
    if (!contents.read()) return std::nullopt;
    // The move is spelled out because a member of a local variable is not moved implicitly on
    // return.
    return std::move(contents.text);
}

std::optional<std::string> Files::writeText(const std::filesystem::path& path,
                                            std::string_view text) {
    removeStaleTemporaries(path);
    const auto temporary = temporarySibling(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create " + temporary.string());
    // The data is synced before the rename, so that the target's name does not come to point at
    // content that has not reached the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // The reason is built before close() and unlink(), which may overwrite errno.
    const std::string reason =
        written ? std::string() : systemError("cannot write " + path.string());
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        return reason;
    }
    // rename() swaps the file in one step: other processes opening the path get either the old
    // content or the new.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const auto failure = systemError("cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

std::optional<std::string> Files::appendText(const std::filesystem::path& path,
                                             std::string_view text) {
    // Appends straight to the target without a temporary file, so the all-or-nothing replacement
    // of writeText does not apply. O_APPEND puts each write at the current end of the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot open " + path.string());
    const bool written = writeAll(fd, text);
    const std::string reason =
        written ? std::string() : systemError("cannot write " + path.string());
    ::close(fd);
    if (!written) return reason;
    return std::nullopt;
}

bool Files::exists(const std::filesystem::path& path) {
    std::error_code ec;
    // The error code overload does not throw for a failed lookup; such a path counts as absent.
    return std::filesystem::exists(path, ec);
}

std::optional<std::int64_t> Files::modificationTime(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

std::optional<std::string> Files::rename(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return systemError("cannot move " + from.string() + " to " + to.string());
    }
    return std::nullopt;
}

std::filesystem::path Files::pathIn(const Folders& folders, const std::string& name,
                                    Folders::Base base) {
    // pathForFile creates the documents and temporary folders and throws when it cannot. The
    // handler then joins the same folder and name without creating anything.
    try {
        return folders.pathForFile(name, base);
    } catch (const std::filesystem::filesystem_error&) {
        switch (base) {
            case Folders::Base::Documents:
                return folders.documentsDirectory() / name;
            case Folders::Base::Temporary:
                return folders.temporaryDirectory() / name;
            case Folders::Base::Resource:
                break;
        }
        return folders.resourceDirectory() / name;
    }
}

bool Files::remove(const std::filesystem::path& path) {
    std::error_code ec;
    // False both when nothing was there and when the removal failed.
    return std::filesystem::remove(path, ec);
}

}  // namespace platform
