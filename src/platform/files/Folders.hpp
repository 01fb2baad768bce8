#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The application's folders: read-only resources (assets/ and the library's own images), the
// per-user documents folder and the per-user temporary folder.
class Folders {
public:
    enum class Base { Resource, Documents, Temporary };

    // Resources from ZORVANE_RESOURCE_DIR or the source tree; documents in the XDG data home
    // under "zorvane"; temporary files in the system's temporary folder under "zorvane-<user>".
    Folders();
    Folders(std::filesystem::path resources, std::filesystem::path documents,
            std::filesystem::path temporary);

    const std::filesystem::path& resourceDirectory() const { return resources_; }
    const std::filesystem::path& documentsDirectory() const { return documents_; }
    const std::filesystem::path& temporaryDirectory() const { return temporary_; }

    void setDocumentsDirectory(std::filesystem::path dir) { documents_ = std::move(dir); }
    void setTemporaryDirectory(std::filesystem::path dir) { temporary_ = std::move(dir); }
    void setResourceDirectory(std::filesystem::path dir) { resources_ = std::move(dir); }

    // The full path of a file name in a base folder. The documents and temporary folders are
    // created on first use. Resource names under "gvkit/" are the library's own files, kept with
    // its sources under "src/gvkit/".
    std::filesystem::path pathForFile(const std::string& name, Base base = Base::Resource) const;

private:
    std::filesystem::path resources_;
    std::filesystem::path documents_;
    std::filesystem::path temporary_;
};

}  // namespace platform
