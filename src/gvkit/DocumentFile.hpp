#pragma once

#include <memory>
#include <string>

#include "gvkit/GVTableToFile.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// One JSON document of the documents folder held in memory as a record: loaded at the first use,
// written whole on save, and saved again when the application is suspended or exits. A file that
// holds no record is kept aside (renamed with ".corrupt") rather than overwritten.
class DocumentFile {
public:
    // `module` names the owner in warnings.
    DocumentFile(std::string module, std::string fileName);
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // The live record, loaded when it is not in memory yet.
    const TablePtr& record();
    // Writes the record; false (with a warning) when the file could not be written.
    bool save();
    // Fills the record's missing keys from the defaults (nested records key by key) and saves.
    void mergeDefaults(const TablePtr& defaults);

private:
    struct State {
        std::string module;
        std::string fileName;
        std::shared_ptr<GVTableToFile> files;
        TablePtr record;
        const TablePtr& load();
        bool save() { return files->write(load(), fileName); }
    };
    // Shared with the suspend listener, which holds it weakly.
    std::shared_ptr<State> state_;
    FunctionPtr saveOnSuspend_;
};

}  // namespace gv
