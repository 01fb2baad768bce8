#include "platform/files/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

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
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    auto name = path.filename().string();
    name = "." + name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    return path.parent_path() / name;
}

}  // namespace

std::optional<std::string> Files::readText(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::optional<std::string> Files::writeText(const std::filesystem::path& path,
                                            std::string_view text) {
    const auto temporary = temporarySibling(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create " + temporary.string());
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const std::string reason =
        written ? std::string() : systemError("cannot write " + path.string());
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        return reason;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const auto failure = systemError("cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

std::optional<std::string> Files::appendText(const std::filesystem::path& path,
                                             std::string_view text) {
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
    return std::filesystem::remove(path, ec);
}

}  // namespace platform
