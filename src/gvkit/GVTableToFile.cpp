#include "gvkit/GVTableToFile.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVTableToFile";

std::filesystem::path pathOf(const std::string& fileName, GVTableToFile::Folder folder) {
    return platform::Files::pathIn(platform::Runtime::current().service<platform::Folders>(),
                                   fileName, folder);
}

Value decoded(const std::string& fileName, const std::string& text) {
    std::string error;
    if (auto value = json::decode(text, &error)) return *value;
    warn(kModule, "read", "File " + fileName + " could not be decoded (" + error + ").");
    return {};
}

}  // namespace

std::shared_ptr<GVTableToFile> GVTableToFile::load() {
    auto module = std::make_shared<GVTableToFile>();
    setGlobal("GVTableToFile", module);
    return module;
}

std::optional<std::string> GVTableToFile::text(const std::string& fileName, Folder folder) const {
    return platform::Files::readText(pathOf(fileName, folder));
}

Value GVTableToFile::read(const std::optional<std::string>& fileName, std::optional<Folder> folder,
                          const std::optional<Seed>& seed) const {
    const std::string name = fileName.value_or(kDefaultFileName);
    const Folder base = folder.value_or(Folder::Documents);
    if (auto content = text(name, base); content && !content->empty()) {
        return decoded(name, *content);
    }
    if (seed) {
        if (auto content = text(seed->fileName, seed->directory); content && !content->empty()) {
            if (auto failure = platform::Files::writeText(pathOf(name, base), *content)) {
                warn(kModule, "read", "File " + name + " could not be written (" + *failure + ").");
            }
            return decoded(name, *content);
        }
    }
    warn(kModule, "read", "File " + name + " does not exist.");
    return false;
}

bool GVTableToFile::write(const Value& record, const std::optional<std::string>& fileName,
                          std::optional<Folder> folder) const {
    check(!record.isNil(), kModule, "write", "table to write is nil!");
    const std::string name = fileName.value_or(kDefaultFileName);
    const std::string content = json::encode(record);
    if (auto failure =
            platform::Files::writeText(pathOf(name, folder.value_or(Folder::Documents)), content)) {
        warn(kModule, "write", "File " + name + " could not be written (" + *failure + ").");
        return false;
    }
    return true;
}

std::optional<std::string> GVTableToFile::keepAside(const std::string& fileName,
                                                    Folder folder) const {
    const auto path = pathOf(fileName, folder);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string aside =
            fileName + ".corrupt" + (attempt == 1 ? "" : std::to_string(attempt));
        const auto target = pathOf(aside, folder);
        if (platform::Files::exists(target)) continue;
        if (platform::Files::rename(path, target)) return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

}  // namespace gv
